#pragma once
// The wide controls: the platform's controls already keep wide texts, so
// these first cuts are the platform classes under the names the forms use.
#include "platform/ui/actions.h"
#include "platform/ui/draw_grid.h"
#include "platform/ui/form.h"
#include "platform/ui/graphic_controls.h"
#include "platform/ui/std_controls.h"
#include "unicode/controls/uc_list_control.h"

// A form with a wide caption; base of the dialogs.
class TUcForm : public TForm {
public:
    using TForm::TForm;
    WideString ClassName() const override { return u"TUcForm"; }
};

// A label with a wide caption, alignment, transparency, font and colour.
class TUcLabel : public TLabel {
public:
    using TLabel::TLabel;
    WideString ClassName() const override { return u"TUcLabel"; }
};

class TUcEdit : public TEdit {
public:
    using TEdit::TEdit;
    WideString ClassName() const override { return u"TUcEdit"; }
};

// A combo box with wide items, each with an object beside it.
class TUcComboBox : public TComboBox, public IWideCustomListControl {
public:
    using TComboBox::TComboBox;
    WideString ClassName() const override { return u"TUcComboBox"; }
    using TComboBox::AddItem;
    void AddItem(const WideString& item, TObject* object) override {
        TComboBox::AddItem(item, object);
    }
};

// An action with a wide caption, its shortcut and its execute handler.
class TUcAction : public TAction {
public:
    using TAction::TAction;
    WideString ClassName() const override { return u"TUcAction"; }
};

class TUcActionList : public TActionList {
public:
    using TActionList::TActionList;
    WideString ClassName() const override { return u"TUcActionList"; }
};

class TUcCustomDrawGrid : public TCustomDrawGrid {
public:
    using TCustomDrawGrid::TCustomDrawGrid;
    WideString ClassName() const override { return u"TUcCustomDrawGrid"; }
};
