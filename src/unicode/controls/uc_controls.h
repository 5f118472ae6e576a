#pragma once
// The wide controls: the platform's controls already keep wide texts, so
// these first cuts are the platform classes under the names the forms use,
// with the wide action wiring (TUcActionClient).
#include "platform/ui/draw_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/graphic_controls.h"
#include "platform/ui/std_controls.h"
#include "unicode/controls/uc_actions.h"
#include "unicode/controls/uc_list_control.h"

// A form with a wide caption; base of the dialogs.
class TUcForm : public TUcActionClient<TForm> {
public:
    using TUcActionClient<TForm>::TUcActionClient;
    WideString ClassName() const override { return u"TUcForm"; }
};

// A label with a wide caption, alignment, transparency, font and colour.
class TUcLabel : public TUcActionClient<TLabel> {
public:
    using TUcActionClient<TLabel>::TUcActionClient;
    WideString ClassName() const override { return u"TUcLabel"; }
};

// A push button with a wide caption.
class TUcButton : public TUcActionClient<TButton> {
public:
    using TUcActionClient<TButton>::TUcActionClient;
    WideString ClassName() const override { return u"TUcButton"; }
};

class TUcEdit : public TUcActionClient<TEdit> {
public:
    using TUcActionClient<TEdit>::TUcActionClient;
    WideString ClassName() const override { return u"TUcEdit"; }
};

// A combo box with wide items, each with an object beside it.
class TUcComboBox : public TUcActionClient<TComboBox>, public IWideCustomListControl {
public:
    using TUcActionClient<TComboBox>::TUcActionClient;
    WideString ClassName() const override { return u"TUcComboBox"; }
    using TComboBox::AddItem;
    void AddItem(const WideString& item, TObject* object) override {
        TComboBox::AddItem(item, object);
    }
};

class TUcCustomDrawGrid : public TUcActionClient<TCustomDrawGrid> {
public:
    using TUcActionClient<TCustomDrawGrid>::TUcActionClient;
    WideString ClassName() const override { return u"TUcCustomDrawGrid"; }
};
