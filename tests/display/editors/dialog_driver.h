#pragma once
// Drives the display's dialogs as a person would: a choice in a value list
// (the key path, so it fires what a person's choice fires), a click on the
// OK button, a look for it.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/controls/std_controls.h"
#include "platform/ui/input.h"
#include "support/choose_value.h"

namespace testsupport {

// The first button of the control's tree whose modal result is OK.
inline TButton* FindOkButton(TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        if (auto* button = dynamic_cast<TButton*>(parent.Controls(i));
            button && button->ModalResult == mrOk)
            return button;
        if (auto* child = dynamic_cast<TWinControl*>(parent.Controls(i)))
            if (TButton* found = FindOkButton(*child)) return found;
    }
    return nullptr;
}

inline void ClickOk(TWinControl& form) {
    TButton* ok = FindOkButton(form);
    ASSERT_NE(ok, nullptr);
    ui::SimulateClick(*ok, ok->Width() / 2, ok->Height() / 2);
}

} // namespace testsupport
