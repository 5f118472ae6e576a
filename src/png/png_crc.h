#pragma once
// The PNG checksum (CRC-32 of the PNG standard), the zlib stream's Adler-32
// and big-endian helpers. A chunk's checksum is ~update_crc(0xFFFFFFFF, type
// and data).
#include <cstddef>
#include <cstdint>

// Runs of 64 bytes and more are folded sixteen bytes a step with carry-less
// multiplication where the processor has it and it is allowed; shorter ones
// go eight bytes a step through tables.
uint32_t update_crc(uint32_t crc, const uint8_t* buffer, size_t length);

// The Adler-32 of a zlib stream's data, carried on from adler (1 at the
// start); sixteen bytes a step with SSSE3 where the byte shuffle is allowed.
uint32_t PngAdler32(uint32_t adler, const uint8_t* data, size_t length);

// Reverses the bytes of a 32-bit value.
inline uint32_t ByteSwap(uint32_t value) { return __builtin_bswap32(value); }

inline uint32_t ReadBigEndian32(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) |
           bytes[3];
}
