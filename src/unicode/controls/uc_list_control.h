#pragma once
// IWideCustomListControl: a list control whose items are wide texts, each
// with an object of the caller's beside it. WideListControl_AddItem adds an
// item to any list control: through the interface when the control has it,
// else through the platform's combo box; every platform list control keeps
// wide items, so no text is narrowed on either way.
#include "platform/rtl/object.h"
#include "platform/rtl/string_types.h"

class TControl;

class IWideCustomListControl {
public:
    virtual void AddItem(const WideString& item, TObject* object) = 0;

protected:
    ~IWideCustomListControl() = default;
};

// A control that is no list control takes nothing.
void WideListControl_AddItem(TControl& listControl, const WideString& item, TObject* object);
