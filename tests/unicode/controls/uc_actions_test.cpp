/*
 * Exercises actions that carry wide captions, hints and a checked state to the controls linked to
 * them. Setting an action on a control gives it a link object, and later changes to the action
 * travel through that link to the control. The tests follow this path from both ends: texts set on
 * the action are read back from its clients, and clicks on clients run the action, whose new state
 * must return to the whole group. They also cover the rule that protects a text typed by hand,
 * copying into an action with Assign, and an action destroyed while a control is still linked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/rtl/utf.h"
#include "platform/ui/input.h"
#include "support/grab_pixels.h"
#include "unicode/controls/uc_buttons.h"
#include "unicode/controls/uc_control_text.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_list_view.h"
#include "unicode/controls/uc_tool_bar.h"

namespace {

// A wide action with two buttons, a label and an edit linked to it.
struct Linked {
    // The body runs after the members below are built, so the loop meets finished controls. The
    // action has its texts before the first link is made, so linking alone must fill the clients.
    Linked() {
        Action.SetCaption(u"Ouvrir");
        Action.SetHint(u"Ouvrir|Ouvre un modèle");
        for (TControl* control : Clients) {
            control->SetParent(&Form);
            control->SetAction(&Action);
        }
    }
    // Members are destroyed in reverse order, so the controls go first, then the action, and the
    // form that parents them last.
    TUcForm Form{nullptr};
    TUcAction Action{nullptr};
    TUcButton First{nullptr};
    TUcButton Second{nullptr};
    TUcLabel Label{nullptr};
    TUcEdit Edit{nullptr};
    TControl* const Clients[4] = {&First, &Second, &Label, &Edit};
};

TEST(UcActions, ANewCaptionReachesEveryClientStillShowingTheOldOne) {
    Linked f;
    for (TControl* control : f.Clients) {
        EXPECT_EQ(UcControl_GetText(*control), u"Ouvrir") << rtl::Utf16ToUtf8(control->ClassName());
        EXPECT_FALSE(UcControl_IsCaptionStored(*control)) << "the action supplies it";
        EXPECT_FALSE(UcControl_IsHintStored(*control));
    }
    EXPECT_EQ(f.Edit.Text(), u"Ouvrir") << "an edit's caption is its text";
    // The button and the edit get links of different classes; the label is no button, so the cast
    // on its link must give null.
    EXPECT_EQ(dynamic_cast<TUcButtonActionLink*>(f.First.ActionLink()) != nullptr, true);
    EXPECT_EQ(dynamic_cast<TUcWinControlActionLink*>(f.Edit.ActionLink()) != nullptr, true);
    EXPECT_EQ(dynamic_cast<TUcButtonActionLink*>(f.Label.ActionLink()), nullptr);

    // From here Second's caption differs from the action's old one, which marks it as the
    // control's own. The next caption change therefore skips it, while the other three still match
    // "Ouvrir" and are updated.
    UcControl_SetText(f.Second, u"Charger"); // by hand
    UcAction_SetCaption(f.Action, u"Открыть файл");
    UcAction_SetHint(f.Action, u"Открыть|Файл");
    EXPECT_EQ(f.First.Caption(), u"Открыть файл");
    EXPECT_EQ(f.Label.Caption(), u"Открыть файл");
    EXPECT_EQ(f.Edit.Text(), u"Открыть файл");
    EXPECT_EQ(f.Second.Caption(), u"Charger");
    EXPECT_TRUE(UcControl_IsCaptionStored(f.Second));
    EXPECT_EQ(UcControl_GetHint(f.First), u"Открыть|Файл");
    EXPECT_EQ(UcAction_GetCaption(f.Action), u"Открыть файл");
}

// With CheckDefaults true, a caption gives way only when it is empty or equal to the control's
// name: "BtnOpen" becomes "Ouvrir", but "Mine" stays. With false, "Mine" and "Sienne" are both
// overwritten by the action's texts.
TEST(UcActions, CheckingDefaultsKeepsTheControlsOwnTextsButItsName) {
    const struct {
        const char16_t* Text;
        const char16_t* Hint;
        bool CheckDefaults;
        const char16_t* TextAfter;
        const char16_t* HintAfter;
    } cases[] = {
        {u"", u"", true, u"Ouvrir", u"Ouvre"},
        {u"BtnOpen", u"", true, u"Ouvrir", u"Ouvre"}, // its own name
        {u"Mine", u"Sienne", true, u"Mine", u"Sienne"},
        {u"Mine", u"Sienne", false, u"Ouvrir", u"Ouvre"},
    };
    TUcAction action(nullptr);
    action.SetCaption(u"Ouvrir");
    action.SetHint(u"Ouvre");
    for (const auto& c : cases) {
        TUcButton button(nullptr);
        button.SetName(u"BtnOpen");
        // Set after the name, so the row's caption is what the call below finds, whatever naming
        // the button does to its text.
        button.SetCaption(c.Text);
        button.Hint = c.Hint;
        // Called directly, without SetAction, so the result comes from this step alone and no link
        // takes part.
        UcControl_BeforeInherited_ActionChange(button, action, c.CheckDefaults);
        EXPECT_EQ(button.Caption(), c.TextAfter) << rtl::Utf16ToUtf8(c.Text);
        EXPECT_EQ(button.Hint, c.HintAfter) << rtl::Utf16ToUtf8(c.Text);
    }
    TAction plain(nullptr); // not a wide action: nothing before the platform's own
    plain.SetCaption(u"Plain");
    TUcButton button(nullptr);
    // False is the value that overwrote "Mine" in the last row, so the caption staying empty is
    // due to the kind of action, not to the check of defaults.
    UcControl_BeforeInherited_ActionChange(button, plain, false);
    EXPECT_EQ(button.Caption(), u"");
}

TEST(UcActions, AssignTakesTheWideTextsOfAnActionOrAControl) {
    TUcAction source(nullptr);
    source.SetCaption(u"Копировать");
    source.SetHint(u"Копия|Строка");
    TUcAction copy(nullptr);
    copy.Assign(&source);
    EXPECT_EQ(copy.Caption(), u"Копировать");
    EXPECT_EQ(copy.Hint(), u"Копия|Строка");
    TUcEdit edit(nullptr);
    edit.SetText(u"Zoë 中");
    edit.Hint = u"Édition";
    // The copy still holds the first source's texts, so this also shows that a second Assign
    // replaces them.
    copy.Assign(&edit);
    EXPECT_EQ(copy.Caption(), u"Zoë 中") << "an edit gives its text";
    EXPECT_EQ(copy.Hint(), u"Édition");
}

TEST(UcActions, AFreedActionLeavesTheTextsStored) {
    Linked f;
    // Held on the heap so that it can be destroyed in mid-test, while First is still linked to it.
    auto action = std::make_unique<TUcAction>(nullptr);
    f.First.SetAction(action.get());
    EXPECT_FALSE(UcControl_IsCaptionStored(f.First));
    action.reset();
    // With the action gone nothing supplies the caption, so the control has to store it again,
    // even though it is empty.
    EXPECT_TRUE(UcControl_IsCaptionStored(f.First));
    EXPECT_EQ(f.First.Caption(), u"");
}

} // namespace

namespace {

// Each kind of client gets the link of its kind.
TEST(UcActions, EachKindOfClientTakesTheLinkOfItsKind) {
    // Declared first and so destroyed last, after the controls that name it as their owner.
    TUcForm form(nullptr);
    TUcAction action(nullptr);
    TUcToolBar bar(&form);
    TUcToolButton toolButton(&form);
    TUcSpeedButton speedButton(&form);
    TUcListView listView(&form);
    TUcCheckBox checkBox(&form);
    TUcRadioButton radioButton(&form);
    TUcButton button(&form);
    TUcEdit edit(&form);
    TUcLabel label(&form);
    // Takes a pointer to whichever link class the cast names and reduces it to a bool.
    const auto is = [](auto* link) { return link != nullptr; };
    const struct {
        TControl* Client;
        std::function<bool(TActionLink*)> Kind;
    } cases[] = {
        {&toolButton,
         [&](TActionLink* l) { return is(dynamic_cast<TUcToolButtonActionLink*>(l)); }},
        {&speedButton,
         [&](TActionLink* l) { return is(dynamic_cast<TUcSpeedButtonActionLink*>(l)); }},
        {&listView, [&](TActionLink* l) { return is(dynamic_cast<TUcListViewActionLink*>(l)); }},
        {&checkBox, [&](TActionLink* l) { return is(dynamic_cast<TUcButtonActionLink*>(l)); }},
        {&radioButton, [&](TActionLink* l) { return is(dynamic_cast<TUcButtonActionLink*>(l)); }},
        {&button, [&](TActionLink* l) { return is(dynamic_cast<TUcButtonActionLink*>(l)); }},
        {&edit,
         [&](TActionLink* l) {
             // A dynamic_cast also succeeds for a derived class, so matching the general link is
             // not enough; the second half rules out the list view's link.
             return is(dynamic_cast<TUcWinControlActionLink*>(l)) &&
                    !is(dynamic_cast<TUcListViewActionLink*>(l));
         }},
        {&label,
         [&](TActionLink* l) {
             // The same exclusion one level down: a label must have the plain control link and not
             // the one for windowed controls.
             return is(dynamic_cast<TUcControlActionLink*>(l)) &&
                    !is(dynamic_cast<TUcWinControlActionLink*>(l));
         }},
    };
    toolButton.SetParent(&bar);
    for (const auto& c : cases) {
        // The tool button already sits in the bar and must stay there; only clients still without
        // a parent go on the form.
        if (!c.Client->Parent()) c.Client->SetParent(&form);
        c.Client->SetAction(&action);
        EXPECT_TRUE(c.Kind(c.Client->ActionLink())) << rtl::Utf16ToUtf8(c.Client->ClassName());
    }
}

// A person's click on a tool button, then on a check box, runs an action
// that turns its Checked over: every button linked to it follows, once,
// and the tool button is drawn pressed in while it is down.
TEST(UcActions, ButtonsFollowTheCheckedStateOfTheirActionThroughClicks) {
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    TUcAction action(nullptr);
    action.SetCaption(u"Gras");
    int runs = 0;
    // The handler itself turns Checked over, so the number of runs and the state are tied: odd
    // runs leave it true, even runs false.
    action.OnExecute = [&](TObject*) {
        ++runs;
        action.SetChecked(!action.Checked());
    };
    TUcToolBar bar(&form);
    bar.SetParent(&form);
    TUcToolButton toolButton(&form);
    toolButton.SetParent(&bar);
    TUcSpeedButton speedButton(&form);
    // Alone in its group, the button must go down on the first click and up on the second;
    // AllowAllUp permits a group with no button down.
    speedButton.SetGroupIndex(1);
    speedButton.AllowAllUp = true;
    TUcCheckBox checkBox(&form);
    TUcRadioButton radioButton(&form);
    int y = 40;
    for (TControl* control :
         std::initializer_list<TControl*>{&speedButton, &checkBox, &radioButton}) {
        control->SetParent(&form);
        control->SetBounds(10, y, 100, 22);
        y += 30;
    }
    for (TControl* control :
         std::initializer_list<TControl*>{&toolButton, &speedButton, &checkBox, &radioButton})
        control->SetAction(&action);
    form.Show();
    const auto states = [&] {
        return std::vector<bool>{toolButton.Down(), speedButton.Down(), checkBox.Checked(),
                                 radioButton.Checked()};
    };
    ASSERT_EQ(states(), std::vector<bool>(4, false));
    // Taken before the first click, as the reference for both the pressed and the released look.
    const std::vector<uint32_t> upLook = testsupport::GrabPixels(toolButton);

    ui::SimulateClick(toolButton, 5, 5);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(action.Checked());
    EXPECT_EQ(states(), std::vector<bool>(4, true));
    EXPECT_NE(testsupport::GrabPixels(toolButton), upLook) << "drawn pressed in";

    ui::SimulateClick(checkBox, 5, 5);
    // The click and the action both change the box's state. If that change ran the action again,
    // runs would be 3 and Checked would be back to true.
    EXPECT_EQ(runs, 2) << "the check box's new state does not run the action again";
    EXPECT_FALSE(action.Checked());
    EXPECT_EQ(states(), std::vector<bool>(4, false));
    EXPECT_EQ(testsupport::GrabPixels(toolButton), upLook);
}

} // namespace
