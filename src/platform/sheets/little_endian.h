#pragma once
// Numbers as the binary spreadsheet formats store them: little-endian, read
// from bytes the caller has checked are there.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sheets {

inline uint16_t Le16(std::string_view bytes, size_t at) {
    return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
}

inline uint32_t Le32(std::string_view bytes, size_t at) {
    return uint32_t(Le16(bytes, at)) | uint32_t(Le16(bytes, at + 2)) << 16;
}

} // namespace sheets
