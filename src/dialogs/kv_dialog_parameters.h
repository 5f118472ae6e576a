#pragma once
// TKVDialogParameters: a TKVDialog that carries the parameters object a
// derived dialog edits (none for every dialog of the display), and three
// empty extension points.
#include "dialogs/kv_dialog.h"

class TKVDialogParameters : public TKVDialog {
public:
    TKVDialogParameters(TComponent* owner, void* parameters, bool fitWidth, bool fitHeight)
        : TKVDialog(owner, fitWidth, fitHeight), FParameters(parameters) {}
    WideString ClassName() const override { return u"TKVDialogParameters"; }

    void* Parameters() const { return FParameters; }
    virtual void ParametersHook1() {}
    virtual void ParametersHook2() {}
    virtual bool ParametersHook3() { return false; }

private:
    void* FParameters;
};
