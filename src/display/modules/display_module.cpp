/*
 * Holds what the module kinds share: finding a kind's name, opening its dialog, and the arithmetic
 * that places and scales its control. Name and dialog both hang on the virtual type code, the
 * first through the table of kinds, the second through the host's table of editors. Positions,
 * sizes and font sizes all pass through one scaling function, so they share its rounding and
 * limits.
 */
#include "display/modules/display_module.h"

#include <cstdint>
#include <limits>

#include "display/modules/display_host.h"
#include "display/modules/module_factory.h"
#include "platform/ui/control.h"
#include "racedb/kvdb_parameters.h"

WideString TDisplayModule::GetTypeName() const {
    const TDisplayModuleKind* kind = FindDisplayModuleKind(GetTypeCode());
    return kind ? WideString(kind->Name) : WideString();
}

// A kind without an editor in the host's table opens nothing; the call then just returns.
void TDisplayModule::Edit() { FHost.GetModuleEditors().Edit(*this); }

void LoadModuleBounds(TKVDbParameters& parameters, TControl& control) {
    const int left = parameters.GetIntValue("LEFT", 0);
    const int top = parameters.GetIntValue("TOP", 0);
    const int width = parameters.GetIntValue("WIDTH", 0);
    const int height = parameters.GetIntValue("HEIGHT", 0);
    control.SetBounds(left, top, width, height);
}

void SaveModuleBounds(TKVDbParameters& parameters, const TControl& control) {
    parameters.SetIntValue("LEFT", control.Left());
    parameters.SetIntValue("TOP", control.Top());
    parameters.SetIntValue("WIDTH", control.Width());
    parameters.SetIntValue("HEIGHT", control.Height());
}

void MoveModuleControl(TControl& control, int dx, int dy) {
    control.SetBounds(control.Left() + dx, control.Top() + dy, control.Width(), control.Height());
}

// Multiplying first keeps the fraction: 150 taken from 800 to 1024 is 153600 / 800 = 192, while
// 1024 / 800 in integers would be 1 and leave 150.
int ScaleModuleValue(int value, int newSize, int oldSize) {
    if (oldSize == 0) return value;
    // The product in 64 bits: a large board times a large coordinate must not
    // overflow before the division brings it back.
    const int64_t scaled = int64_t{value} * newSize / oldSize;
    // A small old size can still leave a quotient outside int, so it stops at the nearest limit
    // instead of being narrowed.
    if (scaled > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (scaled < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(scaled);
}

int ScaleModuleFontSize(int size, int oldWidth, int newWidth, int oldHeight, int newHeight) {
    // Added in 64 bits, because two values at the int limit would overflow. Size 20 on a board
    // going from 800x600 to 1600x600 gives 40 and 20, hence 30.
    const int64_t sum = int64_t{ScaleModuleValue(size, newWidth, oldWidth)} +
                        ScaleModuleValue(size, newHeight, oldHeight);
    return static_cast<int>(sum / 2);
}

void RescaleModuleControl(TControl& control, int oldWidth, int newWidth, int oldHeight,
                          int newHeight) {
    control.SetBounds(ScaleModuleValue(control.Left(), newWidth, oldWidth),
                      ScaleModuleValue(control.Top(), newHeight, oldHeight),
                      ScaleModuleValue(control.Width(), newWidth, oldWidth),
                      ScaleModuleValue(control.Height(), newHeight, oldHeight));
}
