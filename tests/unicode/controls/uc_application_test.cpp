// The wide application companion, the wide hint window and accelerators.
#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/painter_canvas.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/utf.h"
#include "platform/ui/input.h"
#include "support/grab_pixels.h"
#include "unicode/controls/uc_application.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_hint_window.h"

namespace {

using testsupport::GrabPixels;

// Follows one hint along both its routes: the part before "|" goes to the hint window, with the
// shortcut added, and the part after it becomes the application's hint.
TEST(UcApplication, AWideControlsHintShowsItsShortPartWithTheActionsShortcut) {
    // Removes the wait before a hint appears. Application outlives the test, so the last line sets
    // the pause to 500.
    Application->HintPause = 0;
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TUcAction action(nullptr);
    action.SetCaption(u"Ouvrir");
    action.SetHint(u"Ouvrir|Ouvre un modèle du tableau");
    action.SetShortCut(ShortCut('O', TShiftState{false, true, false}));
    TUcButton button(&form);
    button.SetParent(&form);
    button.SetBounds(10, 10, 100, 30);
    button.SetShowHint(true);
    button.SetAction(&action);
    TUcLabel label(&form);
    label.SetParent(&form);
    label.SetBounds(10, 100, 100, 20);
    form.Show();
    ui::SimulateMouseMove(button, 5, 5);
    // The hint appears only while events are pumped. This is an ASSERT because the window is
    // dereferenced right after.
    ASSERT_TRUE(net::PumpUntil(
        [] { return Application->HintWindow() && Application->HintWindow()->Active(); }, 5000));
    THintWindow& window = *Application->HintWindow();
    EXPECT_NE(dynamic_cast<TUcCustomHintWindow*>(&window), nullptr) << "the wide window";
    EXPECT_EQ(window.Caption(), u"Ouvrir (Ctrl+O)");
    ASSERT_TRUE(net::PumpUntil([] { return UcApplication->GetHint() != u""; }, 5000));
    EXPECT_EQ(UcApplication->GetHint(), u"Ouvre un modèle du tableau");
    // On screen, the text the wide window was given directly.
    TUcHintWindow reference(nullptr);
    // The size is computed for the full text, shortcut included, so equal widths show that the
    // real window was measured with it too.
    const TRect size = reference.CalcHintRect(1000, u"Ouvrir (Ctrl+O)", nullptr);
    EXPECT_EQ(window.Width(), size.Width());
    reference.ActivateHint(TRect{300, 300, 300 + size.Width(), 300 + size.Height()},
                           u"Ouvrir (Ctrl+O)");
    EXPECT_EQ(GrabPixels(window), GrabPixels(reference));
    reference.ReleaseHandle();

    // A hint that is only "|" shows nothing; the application's hint follows the mouse.
    label.Hint = u"|";
    label.SetShowHint(true);
    ui::SimulateMouseMove(label, 5, 5);
    // There is no event to wait for when nothing is to appear, so the activation is called
    // directly and the window checked at once.
    Application->ActivateHint(TPoint{-1, -1});
    EXPECT_FALSE(window.Active());
    ASSERT_TRUE(net::PumpUntil([] { return UcApplication->GetHint() == u""; }, 5000));
    Application->HintPause = 500;
}

TEST(UcApplication, TheHintWindowSizesItselfToATextSetOutsideAnActivation) {
    TUcCustomHintWindow window(nullptr);
    window.SetCaption(u"Кириллица");
    TPainterCanvas canvas(nullptr);
    canvas.Font().Assign(&window.Font());
    const TSize text = canvas.TextExtent(u"Кириллица");
    // Setting the caption alone resizes the window to the text plus 6 each way: a text of 54 by 13
    // would give 60 by 19.
    EXPECT_EQ(window.Width(), text.cx + 6);
    EXPECT_EQ(window.Height(), text.cy + 6);
    // A record that is not marked shows the platform's text.
    THintInfo info;
    info.HintStr = u"Plain";
    // The rectangle is 60 wide, and the window must keep that width although its caption changes
    // in the same call.
    window.ActivateHintData(TRect{0, 0, 60, 20}, u"Plain", &info);
    EXPECT_EQ(window.Caption(), u"Plain");
    EXPECT_EQ(window.Width(), 60) << "no sizing while activating";
    window.ReleaseHandle();
}

TEST(UcApplication, IdleWorkOnAMainFormThatIsNotWide) {
    TForm main(nullptr);
    TButton button(&main);
    button.SetParent(&main);
    button.SetBounds(10, 10, 80, 25);
    button.Hint = u"Court|Le long texte";
    Application->MainForm = &main;
    main.Show();
    ui::SimulateMouseMove(button, 5, 5);
    // The control appears only once events have run, and its parent must be the main form even
    // though that is a plain TForm.
    ASSERT_TRUE(net::PumpUntil([] { return UcApplication->IdleEventControl() != nullptr; }, 5000));
    EXPECT_EQ(UcApplication->IdleEventControl()->Parent(), &main);
    // Clearing the hint first means the text read back can only have been put there by the Idle
    // call that follows.
    UcApplication->SetHint(u"");
    Application->Idle();
    EXPECT_EQ(UcApplication->GetHint(), u"Le long texte");
    // The form is a local, so the global pointer is cleared before it is destroyed.
    Application->MainForm = nullptr;

    UcApplication->SetTitle(u"Résultats – 結果");
    EXPECT_EQ(UcApplication->GetTitle(), u"Résultats – 結果");
    UcApplication->SetTitle(u"lumeno");
    EXPECT_FALSE(UcApplication->GetExeName().empty());
}

// The accelerator is the character after a single "&", compared without regard to case, Cyrillic
// included. "&&" is a literal ampersand and is consumed as a pair, so "Save && &Quit" answers to q
// and not to s, and "R&&D" has none. A trailing "&", as in "Fin&", marks nothing.
TEST(UcApplication, IsWideCharAccel) {
    const struct {
        char16_t Key;
        const char16_t* Caption;
        bool Accel;
    } cases[] = {
        {u'o', u"&Ouvrir", true},       {u'O', u"&ouvrir", true},        {u'ж', u"&Жёлтый", true},
        {u'q', u"Save && &Quit", true}, {u's', u"Save && &Quit", false}, {u'&', u"R&&D", false},
        {u'o', u"Ouvrir", false},       {u'n', u"Fin&", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsWideCharAccel(c.Key, c.Caption), c.Accel) << rtl::Utf16ToUtf8(c.Caption);
}

} // namespace
