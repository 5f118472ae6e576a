#pragma once
// The wide controls: the platform's controls already keep wide texts, so
// these first cuts are the platform classes under the names the forms use,
// with the wide action wiring (TUcWideControl).
#include "platform/ui/draw_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/graphic_controls.h"
#include "platform/ui/memo.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/std_controls.h"
#include "unicode/controls/uc_actions.h"
#include "unicode/controls/uc_application.h"
#include "unicode/controls/uc_hint_window.h"
#include "unicode/controls/uc_list_control.h"
#include "unicode/controls/uc_memo_strings.h"

// The wiring every wide control repeats over its platform class: the wide
// action link, the wide texts taken before the platform's action change,
// and the wide hint window for its hint.
template <class Base> class TUcWideControl : public Base {
public:
    using Base::Base;
    bool HintShow(THintInfo& info) override {
        ProcessCMHintShowMsg(info);
        return Base::HintShow(info);
    }

protected:
    void ActionChange(TAction* action, bool checkDefaults) override {
        UcControl_BeforeInherited_ActionChange(*this, *action, checkDefaults);
        Base::ActionChange(action, checkDefaults);
    }
    std::unique_ptr<TActionLink> CreateActionLink() override {
        return UcControl_GetActionLinkClass(*this);
    }
};

// A form with a wide caption; base of the dialogs.
class TUcForm : public TUcWideControl<TForm> {
public:
    using TUcWideControl<TForm>::TUcWideControl;
    WideString ClassName() const override { return u"TUcForm"; }
    // The platform's, then the application's idle work.
    void UpdateActions() override {
        TUcWideControl<TForm>::UpdateActions();
        UcApplication->DoIdle();
    }
};

// A label with a wide caption, alignment, transparency, font and colour.
class TUcLabel : public TUcWideControl<TLabel> {
public:
    using TUcWideControl<TLabel>::TUcWideControl;
    WideString ClassName() const override { return u"TUcLabel"; }
};

// A push button with a wide caption.
class TUcButton : public TUcWideControl<TButton> {
public:
    using TUcWideControl<TButton>::TUcWideControl;
    WideString ClassName() const override { return u"TUcButton"; }
};

// An edit of wide text; its selection counts UTF-16 units and its password
// character is wide.
class TUcEdit : public TUcWideControl<TEdit> {
public:
    using TUcWideControl<TEdit>::TUcWideControl;
    WideString ClassName() const override { return u"TUcEdit"; }
    // The password character's 8-bit view: itself below 256, else '*'.
    char AnsiPasswordChar() const {
        return PasswordChar() < 256 ? static_cast<char>(PasswordChar()) : '*';
    }
};

// A memo of wide lines: Lines reads and writes its text line by line.
class TUcMemo : public TUcWideControl<TMemo> {
public:
    explicit TUcMemo(TComponent* owner) : TUcWideControl<TMemo>(owner), FLines(*this) {}
    WideString ClassName() const override { return u"TUcMemo"; }
    TUcMemoStrings& Lines() { return FLines; }
    void SetLines(const TWideStrings& lines) { FLines.Assign(&lines); }

private:
    TUcMemoStrings FLines;
};

// A radio button with a wide caption.
class TUcRadioButton : public TUcWideControl<TRadioButton> {
public:
    using TUcWideControl<TRadioButton>::TUcWideControl;
    WideString ClassName() const override { return u"TUcRadioButton"; }
};

// A combo box with wide items, each with an object beside it.
class TUcComboBox : public TUcWideControl<TComboBox>, public IWideCustomListControl {
public:
    using TUcWideControl<TComboBox>::TUcWideControl;
    WideString ClassName() const override { return u"TUcComboBox"; }
    using TComboBox::AddItem;
    void AddItem(const WideString& item, TObject* object) override {
        TComboBox::AddItem(item, object);
    }
};

class TUcCustomDrawGrid : public TUcWideControl<TCustomDrawGrid> {
public:
    using TUcWideControl<TCustomDrawGrid>::TUcWideControl;
    WideString ClassName() const override { return u"TUcCustomDrawGrid"; }
};
