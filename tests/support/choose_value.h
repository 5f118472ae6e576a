#pragma once
// A choice in a value list as a person makes it: through the key path, so
// it fires what a person's choice fires.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/kv_combo_box.h"
#include "platform/ui/input.h"

namespace testsupport {

// The item of that value chosen with the arrow keys from its neighbour.
inline void ChooseValue(TKVComboBox& combo, int32_t value) {
    const auto& values = combo.Values();
    const auto found = std::find(values.begin(), values.end(), value);
    ASSERT_NE(found, values.end()) << "no item of value " << value;
    const int index = static_cast<int>(found - values.begin());
    if (index == 0 && values.size() > 1) {
        combo.SetItemIndex(1);
        ui::SimulateKey(combo, VK_UP);
    } else {
        combo.SetItemIndex(index - 1);
        ui::SimulateKey(combo, VK_DOWN);
    }
    ASSERT_EQ(combo.GetValue(), value);
}

} // namespace testsupport
