#pragma once
// The wide controls: the platform's controls already keep wide texts, so
// these first cuts are the platform classes under the names the forms use,
// with the wide action wiring (TUcWideControl).
#include "platform/ui/controls/draw_grid.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/memo.h"
#include "platform/ui/controls/radio_button.h"
#include "platform/ui/controls/scroll_bar.h"
#include "platform/ui/controls/static_text.h"
#include "platform/ui/controls/std_controls.h"
#include "platform/ui/form.h"
#include "unicode/controls/uc_actions.h"
#include "unicode/controls/uc_application.h"
#include "unicode/controls/uc_combo_box.h"
#include "unicode/controls/uc_grids.h"
#include "unicode/controls/uc_hint_window.h"
#include "unicode/controls/uc_list_box.h"
#include "unicode/controls/uc_list_control.h"
#include "unicode/controls/uc_list_view.h"
#include "unicode/controls/uc_memo_strings.h"
#include "unicode/controls/uc_tree_view.h"
#include "unicode/controls/uc_wide_control.h"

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

// A check box with a wide caption; its accelerator focuses and toggles it.
class TUcCheckBox : public TUcWideControl<TCheckBox> {
public:
    using TUcWideControl<TCheckBox>::TUcWideControl;
    WideString ClassName() const override { return u"TUcCheckBox"; }
};

// A group box with a wide caption.
class TUcGroupBox : public TUcWideControl<TGroupBox> {
public:
    using TUcWideControl<TGroupBox>::TUcWideControl;
    WideString ClassName() const override { return u"TUcGroupBox"; }
};

// A radio button with a wide caption.
class TUcRadioButton : public TUcWideControl<TRadioButton> {
public:
    using TUcWideControl<TRadioButton>::TUcWideControl;
    WideString ClassName() const override { return u"TUcRadioButton"; }
};

// A static text with a wide caption, sized to it while AutoSize is on; its
// accelerator gives the focus to its FocusControl.
class TUcStaticText : public TUcWideControl<TStaticText> {
public:
    using TUcWideControl<TStaticText>::TUcWideControl;
    WideString ClassName() const override { return u"TUcStaticText"; }
};

// A scroll bar with a wide hint (it shows no caption).
class TUcScrollBar : public TUcWideControl<TScrollBar> {
public:
    using TUcWideControl<TScrollBar>::TUcWideControl;
    WideString ClassName() const override { return u"TUcScrollBar"; }
};
