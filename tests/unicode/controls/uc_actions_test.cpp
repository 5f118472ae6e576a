#include <gtest/gtest.h>

#include <memory>

#include "platform/rtl/utf.h"
#include "unicode/controls/uc_control_text.h"
#include "unicode/controls/uc_controls.h"

namespace {

// A wide action with two buttons, a label and an edit linked to it.
struct Linked {
    Linked() {
        Action.SetCaption(u"Ouvrir");
        Action.SetHint(u"Ouvrir|Ouvre un modèle");
        for (TControl* control : Clients) {
            control->SetParent(&Form);
            control->SetAction(&Action);
        }
    }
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
    EXPECT_EQ(dynamic_cast<TUcButtonActionLink*>(f.First.ActionLink()) != nullptr, true);
    EXPECT_EQ(dynamic_cast<TUcWinControlActionLink*>(f.Edit.ActionLink()) != nullptr, true);
    EXPECT_EQ(dynamic_cast<TUcButtonActionLink*>(f.Label.ActionLink()), nullptr);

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
        button.SetCaption(c.Text);
        button.Hint = c.Hint;
        UcControl_BeforeInherited_ActionChange(button, action, c.CheckDefaults);
        EXPECT_EQ(button.Caption(), c.TextAfter) << rtl::Utf16ToUtf8(c.Text);
        EXPECT_EQ(button.Hint, c.HintAfter) << rtl::Utf16ToUtf8(c.Text);
    }
    TAction plain(nullptr); // not a wide action: nothing before the platform's own
    plain.SetCaption(u"Plain");
    TUcButton button(nullptr);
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
    copy.Assign(&edit);
    EXPECT_EQ(copy.Caption(), u"Zoë 中") << "an edit gives its text";
    EXPECT_EQ(copy.Hint(), u"Édition");
}

TEST(UcActions, AFreedActionLeavesTheTextsStored) {
    Linked f;
    auto action = std::make_unique<TUcAction>(nullptr);
    f.First.SetAction(action.get());
    EXPECT_FALSE(UcControl_IsCaptionStored(f.First));
    action.reset();
    EXPECT_TRUE(UcControl_IsCaptionStored(f.First));
    EXPECT_EQ(f.First.Caption(), u"");
}

} // namespace
