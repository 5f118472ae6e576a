// Message and input boxes with texts far larger than a screen: the box
// stays within the screen and the text scrolls inside it.
#include <gtest/gtest.h>

#include <string>

#include "dialog_grabs.h"
#include "dialogs/kv_dialog_edit.h"
#include "dialogs/kv_dialog_msg.h"
#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "support/modal_script.h"

namespace {

// Joins numbered lines with CR LF and puts none after the last, so a count of 2 gives "ligne
// 1\r\nligne 2" and a count of 0 an empty text.
WideString ManyLines(int count) {
    WideString text;
    for (int line = 1; line <= count; ++line)
        text += (line > 1 ? u"\r\n" : u"") + rtl::Utf8ToUtf16("ligne " + std::to_string(line));
    return text;
}

// These are non-fatal expectations: when one fails, the calling handler still goes on to close its
// box.
void ExpectWithinScreen(const TForm& box) {
    EXPECT_LE(box.Width(), Screen->Width());
    EXPECT_LE(box.Height(), Screen->Height());
    EXPECT_GE(box.Left(), 0);
    EXPECT_GE(box.Top(), 0);
}

TEST(BoxBounds, AMessageTooLongForTheScreenScrollsInsideTheBox) {
    const struct {
        const char* Name;
        WideString Text;
        bool Scrolls;
    } cases[] = {
        {"three lines", ManyLines(3), false},
        {"ten lines", ManyLines(10), false},
        {"10,001 lines", ManyLines(10001), true},
        {"one line of 3,000 characters", WideString(3000, u'x'), true},
        {"3,000 characters in words",
         [] {
             // 600 times the five characters of "mot, " makes 3,000, the same length as the case
             // above but with spaces where a line can break.
             WideString words;
             for (int i = 0; i < 600; ++i)
                 words += u"mot, ";
             return words;
         }(),
         true},
    };
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        // The handler is set before ShowInformation opens the box, and must end by closing it.
        script.Form([&](TForm& form) {
            auto& box = dynamic_cast<TKVDialogMsg&>(form);
            ExpectWithinScreen(box);
            // The width is the same for all five texts: a long text does not widen the box.
            EXPECT_EQ(box.Width(), 361) << c.Name;
            // Exactly one of the two text controls shows, chosen by whether the text has to
            // scroll.
            EXPECT_EQ(box.ScrollText->Visible(), c.Scrolls) << c.Name;
            EXPECT_EQ(box.StaticText->Visible(), !c.Scrolls) << c.Name;
            EXPECT_LE(box.Button0->Top() + box.Button0->Height(), box.Height()) << c.Name;
            if (c.Scrolls) {
                // Only the 10,001 lines exceed 30,000 characters, so the picture is written once
                // and no other case overwrites it.
                if (c.Text.size() > 30000) testsupport::KeepGrab(box, "message_10001_lines.png");
                // The whole text is held, line ends included, not cut to what fits.
                EXPECT_EQ(box.ScrollText->Text(), c.Text) << c.Name;
                EXPECT_LT(box.ScrollText->Top() + box.ScrollText->Height(), box.Button0->Top());
                // A negative wheel delta moves the text down, so the scroll position must leave 0.
                ui::SimulateWheel(*box.ScrollText, -360, 100, 20);
                EXPECT_GT(box.ScrollText->ScrollTop(), 0) << c.Name;
            }
            box.Button0->Click();
        });
        ShowInformation(c.Text);
    }
}

TEST(BoxBounds, APromptWiderThanTheScreenScrollsAndTheBoxStaysUsable) {
    const WideString prompt = WideString(3000, u'N') + u" ?";
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        auto& box = dynamic_cast<TKVDialogEdit&>(form);
        ExpectWithinScreen(box);
        // Unlike the message box, the input box widens for its text, up to the full screen width.
        EXPECT_EQ(box.Width(), Screen->Width());
        EXPECT_TRUE(box.PromptView->Visible());
        EXPECT_FALSE(box.Label->Visible());
        EXPECT_EQ(box.PromptView->Text(), prompt);
        // The editor and the buttons below the prompt, inside the box.
        EXPECT_GE(box.EditNum->Top(), box.PromptView->Top() + box.PromptView->Height());
        EXPECT_LE(box.BtnOk->Left() + box.BtnOk->Width(), box.Width());
        EXPECT_LE(box.BtnOk->Top() + box.BtnOk->Height(), box.Height());
        testsupport::KeepGrab(box, "input_prompt_3000_characters.png");
        ui::SimulateWheel(*box.PromptView, -360, 100, 20);
        EXPECT_GT(box.PromptView->ScrollTop(), 0);
        // 12 differs from both the initial 1 and the 0 in value, so the final check proves that
        // the edited text was returned.
        box.EditNum->SetText(u"12");
        ui::SimulateKey(*box.EditNum, VK_RETURN);
    });
    int32_t value = 0;
    EXPECT_TRUE(InputInteger(value, prompt, 1));
    EXPECT_EQ(value, 12);
}

// The box placed at a point (beside what it asks about) by a dialog near the
// screen's edge, or at a point off the screen: it is moved inside the
// screen, where its editor and buttons can be seen; a point inside keeps it.
TEST(BoxBounds, AnInputBoxAtAPointStaysOnTheScreen) {
    const int right = Screen->Width();
    const int bottom = Screen->Height();
    // The expected corners follow from a box 250 wide and 91 high: a left of right - 10 becomes
    // right - 250, which puts its right side on the screen's edge. Each axis is corrected alone,
    // so the third case keeps its left of 30.
    const struct {
        int32_t Left, Top;
        int ExpectedLeft, ExpectedTop;
    } cases[] = {{right - 10, bottom - 10, right - 250, bottom - 91},
                 {-400, -5000, 0, 0},
                 {30, bottom + 200, 30, bottom - 91},
                 {30, 40, 30, 40}};
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            auto& box = dynamic_cast<TKVDialogEdit&>(form);
            ExpectWithinScreen(box);
            EXPECT_EQ(box.Left(), c.ExpectedLeft) << c.Left << ", " << c.Top;
            EXPECT_EQ(box.Top(), c.ExpectedTop) << c.Left << ", " << c.Top;
            // Return accepts the untouched initial value, hence the 7 expected below.
            ui::SimulateKey(*box.EditNum, VK_RETURN);
        });
        int32_t value = 0;
        EXPECT_TRUE(InputInteger(value, u"N° :", 7, c.Left, c.Top));
        EXPECT_EQ(value, 7);
    }
}

} // namespace
