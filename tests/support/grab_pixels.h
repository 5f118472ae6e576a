#pragma once
// The pixels of a control's grab, row after row, to compare what two
// controls show.
#include <cstdint>
#include <vector>

#include "platform/ui/grab.h"

namespace testsupport {

inline std::vector<uint32_t> GrabPixels(TControl& control) {
    const auto shot = ui::GrabImage(control);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < shot->Height(); ++y)
        pixels.insert(pixels.end(), shot->ScanLine(y), shot->ScanLine(y) + shot->Width());
    return pixels;
}

} // namespace testsupport
