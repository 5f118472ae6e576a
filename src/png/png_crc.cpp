#include "png/png_crc.h"

#include <zlib.h>

// zlib's crc32 is the same polynomial with the running value complemented on
// entry and exit; it works on slices and is far faster than a byte table.
uint32_t update_crc(uint32_t crc, const uint8_t* buffer, size_t length) {
    uLong value = ~crc & 0xFFFFFFFFu;
    while (length > 0) {
        const uInt part = length > 0x40000000u ? 0x40000000u : uInt(length);
        value = crc32(value, buffer, part);
        buffer += part;
        length -= part;
    }
    return ~uint32_t(value);
}
