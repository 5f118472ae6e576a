#pragma once
// TKVRadioButton: the wide radio button with the library's font, the
// binding key, and DBValue, the value the bound key takes while this button
// is the checked one of its group (stored for the dialogs, never read here).
#include <cstdint>

#include "controls/kv_edit.h"

class TKVRadioButton : public TUcRadioButton, public TKVBinding {
public:
    explicit TKVRadioButton(TComponent* owner);
    WideString ClassName() const override { return u"TKVRadioButton"; }
    int32_t DBValue = 0;
    bool AutoLoadMessage = false;
};
