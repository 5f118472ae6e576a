// The wide tool bar (its buttons made from a main menu, a click running the
// item) and the wide status bar (panels, simple text, the hint shown by
// AutoHint, owner-drawn panels).
#include <gtest/gtest.h>

#include "platform/graphics/recording_canvas.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "support/canvas_lines.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_menus.h"
#include "unicode/controls/uc_status_bar.h"
#include "unicode/controls/uc_std_actions.h"
#include "unicode/controls/uc_tool_bar.h"

namespace {

TUcMenuItem* AddItem(TMenu& menu, const WideString& caption, int* clicks = nullptr) {
    auto* item = new TUcMenuItem(&menu);
    item->SetCaption(caption);
    item->SetHint(caption + u" ?");
    if (clicks) item->OnClick = [clicks](TObject*) { ++*clicks; };
    menu.Items()->Add(item);
    return item;
}

struct BarForm {
    BarForm() {
        Form.SetBounds(0, 0, 400, 200);
        Bar = new TUcToolBar(&Form);
        Bar->SetParent(&Form);
        Form.Show();
    }
    TUcForm Form{nullptr};
    TUcToolBar* Bar;
};

// The buttons in the bar's order, and in the order they were made.
std::vector<WideString> Captions(const TToolBar& bar) {
    std::vector<WideString> captions;
    for (int i = 0; i < bar.ButtonCount(); ++i)
        captions.push_back(bar.Buttons(i)->Caption());
    return captions;
}
std::vector<WideString> MadeOrder(const TToolBar& bar) {
    std::vector<WideString> captions;
    for (int i = 0; i < bar.ComponentCount(); ++i)
        if (auto* button = dynamic_cast<TToolButton*>(bar.Components(i)))
            captions.push_back(button->Caption());
    return captions;
}

TEST(UcToolBar, AMenuGivesOneWideButtonPerItemMadeFromTheLast) {
    BarForm shown;
    int clicks = 0;
    TUcMainMenu menu(&shown.Form);
    AddItem(menu, u"&Fichier");
    AddItem(menu, u"Édition", &clicks);
    AddItem(menu, u"東京");
    auto* own = new TToolButton(&shown.Form); // a button put there before
    own->SetParent(shown.Bar);
    shown.Bar->SetMenu(&menu);

    const std::vector<WideString> items = {u"&Fichier", u"Édition", u"東京"};
    EXPECT_EQ(Captions(*shown.Bar), items);
    EXPECT_EQ(MadeOrder(*shown.Bar), (std::vector<WideString>{u"東京", u"Édition", u"&Fichier"}));
    int left = -1;
    for (int i = 0; i < shown.Bar->ButtonCount(); ++i) {
        auto* button = dynamic_cast<TUcToolButton*>(shown.Bar->Buttons(i));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->AutoSize() && button->Grouped);
        EXPECT_EQ(button->MenuItem(), menu.Items()->Items(i));
        EXPECT_EQ(button->Hint, items[i] + u" ?");
        EXPECT_GT(button->Left(), left);
        left = button->Left();
    }
    // A person's click on the second button runs its item.
    TToolButton* second = shown.Bar->Buttons(1);
    ui::SimulateClick(*second, 5, 5);
    EXPECT_EQ(clicks, 1);

    // The same menu again keeps the buttons; another replaces them all.
    shown.Bar->SetMenu(&menu);
    EXPECT_EQ(shown.Bar->Buttons(1), second);
    TUcMainMenu other(&shown.Form);
    AddItem(other, u"Aide");
    shown.Bar->SetMenu(&other);
    EXPECT_EQ(Captions(*shown.Bar), std::vector<WideString>{u"Aide"});
    // An item that goes leaves its button without item.
    delete other.Items()->Items(0);
    EXPECT_EQ(shown.Bar->Buttons(0)->MenuItem(), nullptr);
}

TEST(UcToolBar, AButtonGivenAPlatformItemKeepsItsOwnTexts) {
    BarForm shown;
    TMainMenu platformMenu(&shown.Form);
    auto* plain = new TMenuItem(&platformMenu);
    plain->SetCaption(u"plain");
    plain->SetHint(u"plain hint");
    TUcMainMenu wideMenu(&shown.Form);
    TUcMenuItem* wide = AddItem(wideMenu, u"Zoë");
    TUcToolButton button(&shown.Form);
    button.SetCaption(u"東京");
    button.Hint = u"駅";
    button.SetMenuItem(plain);
    EXPECT_EQ(button.MenuItem(), plain);
    EXPECT_EQ(button.Caption(), u"東京");
    EXPECT_EQ(button.Hint, u"駅");
    button.SetMenuItem(wide);
    EXPECT_EQ(button.Caption(), u"Zoë");
    EXPECT_EQ(button.Hint, u"Zoë ?");
    // A platform button takes the item's texts.
    TToolButton platformButton(&shown.Form);
    platformButton.SetMenuItem(plain);
    EXPECT_EQ(platformButton.Caption(), u"plain");
}

struct StatusForm {
    StatusForm() {
        Form.SetBounds(0, 0, 400, 200);
        Bar = new TUcStatusBar(&Form);
        Bar->SetParent(&Form);
        Bar->AutoHint = true;
        Form.Show();
        Application->MainForm = &Form;
    }
    ~StatusForm() {
        Application->MainForm = nullptr;
        Application->SetHint(u"");
    }
    TUcForm Form{nullptr};
    TUcStatusBar* Bar;
};

TEST(UcStatusBar, AutoHintShowsTheHintInTheFirstPanelOrTheSimpleText) {
    const struct {
        bool Simple;
        int Panels;
        bool OnHint;
        bool AutoHint;
        WideString Panel, SimpleText;
    } cases[] = {
        {false, 2, false, true, u"東京 ✓", u""},
        {true, 2, false, true, u"", u"東京 ✓"},  // simple: the simple text
        {false, 0, false, true, u"", u"東京 ✓"}, // no panels: the simple text
        {false, 2, true, true, u"", u""},        // OnHint takes it
        {false, 2, false, false, u"", u""},      // without AutoHint
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Panels * 100 + c.Simple * 10 + c.OnHint);
        StatusForm shown;
        shown.Bar->AutoHint = c.AutoHint;
        shown.Bar->SetSimplePanel(c.Simple);
        for (int i = 0; i < c.Panels; ++i)
            shown.Bar->Panels().Add();
        int taken = 0;
        if (c.OnHint) shown.Bar->OnHint = [&](TObject*) { ++taken; };
        TUcHintAction action(nullptr);
        action.SetHint(u"東京 ✓");
        EXPECT_EQ(shown.Bar->ExecuteAction(action), c.AutoHint && !c.OnHint);
        if (c.Panels) {
            EXPECT_EQ(shown.Bar->Panels().Items(0)->Text(), c.Panel);
            EXPECT_EQ(shown.Bar->Panels().Items(1)->Text(), u"");
        }
        EXPECT_EQ(shown.Bar->SimpleText(), c.SimpleText);
        EXPECT_EQ(taken, c.OnHint ? 1 : 0);
        // Another action is not the bar's.
        TUcEditCut cut(nullptr);
        EXPECT_FALSE(shown.Bar->ExecuteAction(cut));
    }
}

// The application's hint, when nobody takes its OnHint, reaches the bar
// through a hint action.
TEST(UcStatusBar, TheApplicationHintReachesTheBar) {
    StatusForm shown;
    shown.Bar->Panels().Add();
    Application->SetHint(u"Départ à 10:00");
    EXPECT_EQ(shown.Bar->Panels().Items(0)->Text(), u"Départ à 10:00");
}

// The mouse over a control shows its long hint in the bar, as a person sees it.
TEST(UcStatusBar, TheMouseOverAControlShowsItsLongHint) {
    StatusForm shown;
    shown.Bar->Panels().Add();
    auto* button = new TUcButton(&shown.Form);
    button->SetParent(&shown.Form);
    button->SetBounds(10, 10, 100, 30);
    button->Hint = u"Départ|Le départ à 10:00";
    ui::SimulateMouseMove(*button, 5, 5);
    EXPECT_TRUE(net::PumpUntil(
        [&] { return shown.Bar->Panels().Items(0)->Text() == u"Le départ à 10:00"; }, 5000));
}

TEST(UcStatusBar, PanelsDrawTheirTextsAndOwnerDrawnOnesCallOnDrawPanel) {
    StatusForm shown;
    TUcStatusBar& bar = *shown.Bar;
    bar.SetAlign(TAlign::alNone);
    bar.SetBounds(0, 0, 300, 20);
    bar.Panels().Add()->SetText(u"été");
    TUcStatusPanel* drawn = bar.Panels().Add();
    drawn->SetStyle(TStatusPanelStyle::psOwnerDraw);
    drawn->SetWidth(80);
    TUcStatusPanel* last = bar.Panels().AddItem(bar.Panels().Items(0), -1);
    last->SetText(u"東京");
    last->SetAlignment(TAlignment::taRightJustify);
    std::vector<TRect> rects;
    bar.OnDrawPanel = [&](TStatusBar* sender, TStatusPanel* panel, const TRect& rect) {
        EXPECT_EQ(sender, &bar);
        EXPECT_EQ(panel, drawn);
        rects.push_back(rect);
    };
    TRecordingCanvas canvas(FixedTextMetric(6, 13));
    bar.PaintTo(canvas, 0, 0);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], (TRect{51, 1, 127, 19}));
    EXPECT_TRUE(testsupport::HasLineWith(canvas.Lines(), "(4,1,44,19) \"été\" flags=824"));
    // The last panel reaches the right end, its text right-aligned.
    EXPECT_EQ(bar.PanelRect(2), (TRect{130, 0, 300, 20}));
    EXPECT_TRUE(testsupport::HasLineWith(canvas.Lines(), "(134,1,294,19) \"東京\" flags=826"));
    EXPECT_THROW(bar.Panels().Items(3), EListError);
    EXPECT_THROW(bar.Panels().Insert(5), EListError);
    // A simple text's one leading tab centres it.
    bar.SetSimplePanel(true);
    bar.SetSimpleText(u"\tmilieu");
    canvas.Clear();
    bar.PaintTo(canvas, 0, 0);
    EXPECT_TRUE(testsupport::HasLineWith(canvas.Lines(), "(3,0,297,20) \"milieu\" flags=825"));
}

TEST(UcStatusBar, LeadingTabsFollowThe8BitText) {
    const struct {
        WideString Wide, Ansi, Synced;
    } cases[] = {
        {u"\t\t\tx", u"\tx", u"\tx"}, // the surplus goes from the front
        {u"x", u"\t\tx", u"\t\tx"},   {u"\tÉ", u"\t?", u"\tÉ"},
        {u"", u"\t", u"\t"},          {u"\t\t", u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SyncLeadingTabs(c.Wide, c.Ansi), c.Synced);
    EXPECT_EQ(CountLeadingTabs(u"\t\ta\t"), 2);
}

} // namespace
