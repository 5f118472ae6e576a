#pragma once
// Takes typed values from the front of a fuzzer's input, so that one input
// drives a sequence of calls. Once the bytes run out every value is zero or
// empty, so a target never reads past its input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rtl/string_types.h"

namespace fuzz {

class TFuzzInput {
public:
    TFuzzInput(const uint8_t* data, size_t size) : FData(data), FSize(size) {}

    bool Empty() const { return FSize == 0; }
    uint8_t Byte();
    bool Bool() { return Byte() & 1; }
    // 0 to count - 1 (count > 0).
    uint32_t Below(uint32_t count) { return Word32() % count; }
    uint32_t Word32();
    int32_t Int32() { return static_cast<int32_t>(Word32()); }
    uint64_t Word64();
    // The next count bytes, or as many as are left.
    std::string Take(size_t count);
    // A length byte, then as many bytes (at most maxLength).
    std::string Bytes(size_t maxLength);
    // A length byte, then as many UTF-16 units (at most maxLength), low byte first.
    WideString Wide(size_t maxLength);
    // A length byte, then as many units taken from alphabet, one byte each.
    WideString WideFrom(const WideString& alphabet, size_t maxLength);
    std::string Rest();

private:
    const uint8_t* FData;
    size_t FSize;
};

} // namespace fuzz
