// Hints: the mouse resting on a control shows the short part in the hint
// window and makes the long part the application's hint; the idle time
// asks the actions of what shows.
#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/utf.h"
#include "platform/ui/action_links.h"
#include "platform/ui/actions.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "support/grab_pixels.h"

namespace {

using testsupport::GrabPixels;

struct HintedForm {
    HintedForm() {
        Application->HintPause = 0;
        Form.SetBounds(0, 0, 300, 200);
        Button.SetParent(&Form);
        Button.SetBounds(10, 10, 100, 30);
        Button.SetShowHint(true);
        Other.SetParent(&Form);
        Other.SetBounds(10, 100, 100, 30);
        Form.Show();
    }
    ~HintedForm() {
        Application->CancelHint();
        Application->HintPause = 500;
    }
    // The mouse comes onto the button and its hint's pause ends: true when
    // the hint window shows.
    bool HoverButton() {
        ui::SimulateMouseMove(Other, 5, 5);
        ui::SimulateMouseMove(Button, 5, 5);
        EXPECT_EQ(Application->MouseControl(), &Button);
        Application->ActivateHint(TPoint{-1, -1});
        return Shown();
    }
    static bool Shown() { return Application->HintWindow() && Application->HintWindow()->Active(); }
    TForm Form{nullptr};
    TButton Button{nullptr};
    TButton Other{nullptr};
};

TEST(Hints, TheShortPartShowsAndTheLongPartIsTheApplicationsHint) {
    HintedForm f;
    f.Button.Hint = u"Ouvrir|Ouvre un modèle du tableau";
    ui::SimulateMouseMove(f.Button, 5, 5); // the pause (none here) runs out in the event loop
    ASSERT_TRUE(net::PumpUntil([] { return HintedForm::Shown(); }, 5000));
    THintWindow& window = *Application->HintWindow();
    EXPECT_EQ(window.Caption(), u"Ouvrir");
    ASSERT_TRUE(net::PumpUntil([] { return Application->Hint() != u""; }, 5000));
    EXPECT_EQ(Application->Hint(), u"Ouvre un modèle du tableau");
    // On screen: the same picture as a hint window given the short part.
    const TRect size = window.CalcHintRect(1000, u"Ouvrir", nullptr);
    EXPECT_EQ(window.Width(), size.Width());
    EXPECT_EQ(window.Height(), size.Height());
    THintWindow reference(nullptr);
    reference.ActivateHint(TRect{400, 400, 400 + size.Width(), 400 + size.Height()}, u"Ouvrir");
    const std::vector<uint32_t> shown = GrabPixels(window);
    EXPECT_EQ(shown, GrabPixels(reference));
    reference.ActivateHint(TRect{400, 400, 400 + size.Width(), 400 + size.Height()}, u"Ouvre");
    EXPECT_NE(shown, GrabPixels(reference)) << "the grab tells texts apart";
    reference.ReleaseHandle();

    // A press hides it; the mouse on a control without hint clears the application's.
    ui::SimulateMouseDown(f.Button, TMouseButton::mbLeft, 5, 5);
    ui::SimulateMouseUp(f.Button, TMouseButton::mbLeft, 5, 5);
    EXPECT_FALSE(HintedForm::Shown());
    ui::SimulateMouseMove(f.Other, 5, 5);
    ASSERT_TRUE(net::PumpUntil([] { return Application->Hint() == u""; }, 5000));
}

TEST(Hints, WhatShowsForEachKindOfHint) {
    const struct {
        const char16_t* Hint;
        bool WithAction;
        bool Shows;
        const char16_t* Shown;
    } cases[] = {
        {u"Ouvrir|Ouvre un modèle", true, true, u"Ouvrir (Ctrl+O)"},
        {u"Открыть", false, true, u"Открыть"},
        {u"|", false, false, u""}, // nothing before the bar: nothing shows
        {u"|Seulement long", false, false, u""},
        {u"", false, false, u""},
    };
    for (const auto& c : cases) {
        HintedForm f;
        TAction action(nullptr);
        if (c.WithAction) {
            action.SetShortCut(ShortCut('O', TShiftState{false, true, false}));
            f.Button.SetAction(&action);
        }
        f.Button.Hint = c.Hint;
        EXPECT_EQ(f.HoverButton(), c.Shows) << rtl::Utf16ToUtf8(c.Hint);
        if (c.Shows) {
            EXPECT_EQ(Application->HintWindow()->Caption(), c.Shown);
        }
        f.Button.SetAction(nullptr);
    }
    // Without the application's shortcuts in hints, and an action that refuses.
    HintedForm f;
    TAction action(nullptr);
    action.SetShortCut(ShortCut('O', TShiftState{false, true, false}));
    f.Button.SetAction(&action);
    f.Button.Hint = u"Ouvrir";
    Application->HintShortCuts = false;
    EXPECT_TRUE(f.HoverButton());
    EXPECT_EQ(Application->HintWindow()->Caption(), u"Ouvrir");
    Application->HintShortCuts = true;
    action.OnHint = [](WideString&, bool& canShow) { canShow = false; };
    EXPECT_FALSE(f.HoverButton());
}

TEST(Hints, TheIdleTimeAsksTheActionsOfTheControlsThatShow) {
    HintedForm f;
    TAction action(nullptr);
    int updates = 0;
    action.OnUpdate = [&](TObject*) {
        ++updates;
        action.SetEnabled(false);
    };
    f.Button.SetAction(&action);
    int idles = 0;
    Application->OnIdle = [&](TObject*, bool&) { ++idles; };
    ui::SimulateMouseMove(f.Other, 5, 5);
    ASSERT_TRUE(net::PumpUntil([&] { return idles > 0; }, 5000));
    Application->OnIdle = nullptr;
    EXPECT_GE(updates, 1);
    EXPECT_FALSE(f.Button.Enabled()) << "the action's state reached the button";
    f.Button.Hide();
    updates = 0;
    Application->Idle();
    EXPECT_EQ(updates, 0) << "a hidden control asks nothing";
}

} // namespace
