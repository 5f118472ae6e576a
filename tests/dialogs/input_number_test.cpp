/*
 * Drives InputNumber and InputInteger, which ask for a number in the modal TKVDialogEdit, and
 * checks the box's layout, painting and keys along the way. A step queued on a ModalScript runs
 * inside the call, works the editor or the buttons and ends the box; the assertions after the call
 * then see the result and the value written back. Numbers travel as scaled integers: with one
 * decimal, 125 is shown as 12,5 and a typed 13,4 comes back as 134.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "dialog_grabs.h"
#include "dialogs/kv_dialog_edit.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/surface.h"
#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "png/png_object.h"
#include "support/comma_locale.h"
#include "support/modal_script.h"

namespace {

TKVDialogEdit& DialogEdit(TForm& form) {
    auto* box = dynamic_cast<TKVDialogEdit*>(&form);
    EXPECT_NE(box, nullptr);
    return *box;
}

TEST(InputNumber, ReadsTheTypedNumberWithinItsBounds) {
    const struct {
        const char* Name;
        // Initial, Minimum and Maximum are in units of the last decimal, so with two decimals a
        // maximum of 100000 stands for 1000,00 and a typed 7.25 reads as 725. Comma and point are
        // both accepted as the separator.
        int32_t Initial, Decimals, Minimum, Maximum;
        std::u16string Shown; // what the editor shows first
        std::u16string Typed;
        // A number past a bound is replaced by that bound and still confirmed: 5000 with a maximum
        // of 2048 gives 2048. Text that is no number reads as 0, which lies inside the bounds of
        // that case.
        int32_t Expected;
    } cases[] = {
        {"integer", 7, 0, -9999999, 9999999, u"7", u"42", 42},
        {"zero shows empty", 0, 0, -10, 10, u"", u"-3", -3},
        {"one decimal, comma", 125, 1, 0, 1000, u"12,5", u"13,4", 134},
        {"two decimals, point", 0, 2, 0, 100000, u"", u"7.25", 725},
        {"above the maximum", 1000, 0, 600, 2048, u"1000", u"5000", 2048},
        {"below the minimum", 500, 0, 400, 1152, u"500", u"12", 400},
        {"not a number", 5, 0, -10, 10, u"5", u"abc", 0},
        {"initial out of bounds shows clamped", 5000, 0, 600, 2048, u"2048", u"2048", 2048},
    };
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        std::u16string shown;
        script.Form([&](TForm& form) {
            // Read before the text is replaced, as this is the only moment the initial value's
            // formatting can be seen. An initial 0 shows as an empty editor.
            shown = DialogEdit(form).EditNum->Text();
            DialogEdit(form).EditNum->SetText(c.Typed);
            ui::SimulateKey(*DialogEdit(form).EditNum, VK_RETURN);
        });
        // None of the cases expects -77, so a call that returns true without writing the value
        // fails the check below.
        int32_t value = -77;
        EXPECT_TRUE(InputNumber(value, u"Largeur :", c.Initial, c.Decimals, c.Minimum, c.Maximum))
            << c.Name;
        EXPECT_EQ(shown, c.Shown) << c.Name;
        EXPECT_EQ(value, c.Expected) << c.Name;
    }
}

// A German or French desktop's locale, whose C library writes a decimal
// comma, reads the typed number as the C locale does.
TEST(InputNumber, ACommaLocaleReadsTheSameNumber) {
    Application->Initialize(); // Qt's start sets the environment's locale: before, not after
    testsupport::CommaLocale comma;
    // Without a comma locale in force the test would only repeat the one-decimal case above, so it
    // is reported as skipped and not as passed.
    if (!comma.Active()) GTEST_SKIP() << testsupport::CommaLocale::kMissing;
    testsupport::ModalScript script;
    std::u16string shown;
    script.Form([&](TForm& form) {
        shown = DialogEdit(form).EditNum->Text();
        DialogEdit(form).EditNum->SetText(u"13,4");
        ui::SimulateKey(*DialogEdit(form).EditNum, VK_RETURN);
    });
    int32_t value = -77;
    EXPECT_TRUE(InputNumber(value, u"Largeur :", 125, 1, 0, 1000));
    EXPECT_EQ(shown, u"12,5");
    EXPECT_EQ(value, 134);
}

TEST(InputNumber, CancelLeavesTheValue) {
    // The unary plus turns each lambda into a plain function pointer. Two lambdas have different
    // types, and the braced list needs one common type to loop over.
    for (auto cancel : {+[](TKVDialogEdit& box) { ui::SimulateKey(*box.EditNum, VK_ESCAPE); },
                        +[](TKVDialogEdit& box) { box.BtnCancel->Click(); }}) {
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            DialogEdit(form).EditNum->SetText(u"12");
            cancel(DialogEdit(form));
        });
        // The old value 9, the initial 3 and the typed 12 all differ, so whichever of them leaked
        // out on cancel would be recognised.
        int32_t value = 9;
        EXPECT_FALSE(InputInteger(value, u"N° :", 3));
        EXPECT_EQ(value, 9);
    }
}

TEST(InputNumber, WidthFollowsThePromptAndThePointPlacesTheBox) {
    const std::u16string longPrompt(60, u'W');
    const struct {
        std::u16string Prompt;
        int32_t Left, Top;
        // Only a point with both coordinates 0 centres the box on the screen. The second case, 0
        // and 10, is therefore a real position at the left edge.
        bool Blink;
    } cases[] = {{u"N° :", 0, 0, false}, {u"N° :", 0, 10, true}, {longPrompt, 30, 40, false}};
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            TKVDialogEdit& box = DialogEdit(form);
            const int promptWidth = box.Label->Canvas().TextWidth(c.Prompt);
            // The width is measured with the label's own canvas, so the check holds for whatever
            // font is installed. A short prompt leaves the minimum of 250; a longer one gets its
            // text width plus 24.
            EXPECT_EQ(box.Width(), std::max(250, promptWidth + 24));
            EXPECT_EQ(box.Label->Caption(), c.Prompt);
            if (c.Left == 0 && c.Top == 0) {
                EXPECT_EQ(box.Left(), (Screen->Width() - box.Width()) / 2);
                EXPECT_EQ(box.Top(), (Screen->Height() - box.Height()) / 2);
            } else {
                EXPECT_EQ(box.Left(), c.Left);
                EXPECT_EQ(box.Top(), c.Top);
            }
            // The OK button keeps its place at the right edge.
            EXPECT_EQ(box.Width() - box.BtnOk->Left(), 242 - 69);
            EXPECT_EQ(box.Blinking(), c.Blink);
            // A blinking box gives up 30 pixels to the right of the editor. At a width of 250 the
            // editor ends at 208 when blinking and at 238 otherwise.
            EXPECT_EQ(box.EditNum->Left() + box.EditNum->Width() + (c.Blink ? 30 : 0),
                      box.Width() - 12);
            // The marker shows and hides only while blinking.
            box.TimerTimer(nullptr);
            EXPECT_EQ(box.Shape->Visible(), c.Blink);
            // The timer's handler is called by hand, so no real time has to pass. The first call
            // shows the marker of a blinking box and this second one hides it again; without
            // blinking it stays hidden through both.
            box.TimerTimer(nullptr);
            EXPECT_FALSE(box.Shape->Visible());
            box.BtnOk->Click();
        });
        int32_t value = 0;
        EXPECT_TRUE(InputInteger(value, c.Prompt, 1, c.Left, c.Top, c.Blink));
    }
}

} // namespace

namespace {

// The one editor a function shows takes the keys; the others stay hidden
// at the editors' place.
TEST(InputBox, OneEditorShowsAndTakesTheKeys) {
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        TKVDialogEdit& box = DialogEdit(form);
        EXPECT_TRUE(box.EditNum->Visible());
        EXPECT_TRUE(box.EditNum->Focused());
        EXPECT_EQ(box.ActiveControl(), box.EditNum);
        for (TControl* hidden : std::initializer_list<TControl*>{
                 box.Memo, box.EditDate, box.EditTime, box.EditAlpha, box.CB})
            EXPECT_FALSE(hidden->Visible()) << rtl::Utf16ToUtf8(hidden->ClassName());
        EXPECT_EQ(box.Memo->ClassName(), u"TKVMemo");
        EXPECT_EQ(box.EditDate->ClassName(), u"TKVEditDate");
        EXPECT_EQ(box.EditTime->TimeFormat(), "HHMMSSdcm");
        EXPECT_EQ(box.EditNum->ClassName(), u"TKVEditNum");
        // This goes with the empty editor that an initial value of 0 gives in the bounds test.
        EXPECT_FALSE(box.EditNum->DisplayZero());
        EXPECT_EQ(box.EditDate->Top(), box.EditNum->Top());
        EXPECT_FALSE(box.BtnOk->PngImage().Empty());
        EXPECT_FALSE(box.BtnCancel->PngImage().Empty());
        ui::SimulateKey(*box.EditNum, VK_ESCAPE);
    });
    int32_t value = 0;
    EXPECT_FALSE(InputInteger(value, u"N° :", 4));
}

// Typed past a bound the number shows red, on the screen too; what is read
// is the bound.
TEST(InputBox, ANumberOutOfItsBoundsShowsRed) {
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        TKVDialogEdit& box = DialogEdit(form);
        // Counts the pixels that are strongly red and weak in green and blue. The margins let the
        // smoothed edges of the digits count too, while black text on a light ground gives none.
        const auto redPixels = [&box] {
            const std::unique_ptr<TBitmap> grab = ui::GrabImage(*box.EditNum);
            int red = 0;
            for (int y = 0; y < grab->Height(); ++y)
                for (int x = 0; x < grab->Width(); ++x) {
                    const uint32_t p = grab->Surface().Pixel(x, y);
                    red += ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 90 && (p & 0xFF) < 90;
                }
            return red;
        };
        // The initial 0 left the editor empty, so this makes 9, within 0 to 2048. The 999 typed
        // later is appended and makes 9999, which is past the maximum.
        ui::SimulateText(*box.EditNum, u"9");
        EXPECT_EQ(box.EditNum->Font().Color(), clWindowText);
        EXPECT_EQ(redPixels(), 0);
        ui::SimulateText(*box.EditNum, u"999");
        // A TColor keeps red in its lowest byte, so 255 is pure red. The grabbed pixels hold red
        // in bits 16 to 23, which is why the counter above shifts.
        EXPECT_EQ(box.EditNum->Font().Color(), static_cast<TColor>(255));
        EXPECT_GT(redPixels(), 5);
        ui::SimulateKey(*box.EditNum, VK_RETURN);
    });
    int32_t value = 0;
    EXPECT_TRUE(InputNumber(value, u"Largeur :", 0, 0, 0, 2048));
    EXPECT_EQ(value, 2048);
}

// The box's face: a single line round it and a raised bevel inside, round
// the whole box, also when a long prompt made it taller.
TEST(InputBox, TheFaceIsFramedAndBevelled) {
    for (const WideString& prompt : {WideString(u"N° de dossard :"), WideString(3000, u'N')}) {
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            TKVDialogEdit& box = DialogEdit(form);
            const std::unique_ptr<TBitmap> grab = ui::GrabImage(box);
            // Drops the top byte, so that only the three colour channels are compared.
            const auto at = [&grab](int x, int y) {
                return grab->Surface().Pixel(x, y) & 0xFFFFFF;
            };
            const int right = box.Width() - 1, bottom = box.Height() - 1;
            // From the outside in: the frame on the outermost pixel, then the bevel, light at the
            // left and top and dark at the right and bottom, then the background at 3 pixels. The
            // points are derived from the box's current size, so a frame or bevel painted for a
            // smaller height would miss the bottom ones.
            for (const auto& [x, y, color] :
                 std::vector<std::tuple<int, int, TColor>>{{0, 0, clWindowFrame},
                                                           {right, bottom, clWindowFrame},
                                                           {right, 5, clWindowFrame},
                                                           {1, 1, clBtnHighlight},
                                                           {1, bottom / 2, clBtnHighlight},
                                                           {right - 1, bottom - 1, clBtnShadow},
                                                           {right / 2, bottom - 1, clBtnShadow},
                                                           {3, bottom / 2, clInfoBk}})
                EXPECT_EQ(at(x, y), ColorToPixel(color) & 0xFFFFFF) << x << "," << y;
            if (prompt.size() < 100) testsupport::KeepGrab(box, "input_box.png");
            box.BtnOk->Click();
        });
        int32_t value = 0;
        EXPECT_TRUE(InputInteger(value, prompt, 1));
    }
}

// Enter is the memo's new line while it shows; Esc still ends the box.
TEST(InputBox, EnterStaysInAVisibleMemo) {
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        TKVDialogEdit& box = DialogEdit(form);
        // InputInteger opens with the number editor, so the step swaps in the memo by hand. What
        // Enter does depends on the memo being visible.
        box.EditNum->SetVisible(false);
        box.Memo->SetVisible(true);
        box.Memo->SetFocus();
        ui::SimulateText(*box.Memo, u"a");
        ui::SimulateKey(*box.Memo, VK_RETURN);
        // A result of mrNone means the box is still open after Enter; the key went into the text
        // as CR LF instead.
        EXPECT_EQ(box.ModalResult(), mrNone);
        EXPECT_EQ(box.Memo->Text(), u"a\r\n");
        ui::SimulateKey(*box.Memo, VK_ESCAPE);
    });
    int32_t value = 0;
    EXPECT_FALSE(InputInteger(value, u"Texte :", 1));
}

} // namespace
