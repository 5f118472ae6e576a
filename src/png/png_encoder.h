#pragma once
// Writing the image data: the bitmap and alpha plane turned back into PNG
// rows (inverse gamma on colours, 16-bit samples as (v, 0), packed indices
// as stored, so 2-bit images go out at 4 bits), each row filtered by the
// image's filter choice and deflated at its level into IDAT chunks of at
// most its largest IDAT size.
#include <cstddef>
#include <cstdint>

#include "platform/rtl/streams.h"

class TPNGObject;

// Writes every IDAT chunk of the image's data, colours through the inverse
// gamma table given.
void EncodeImageData(const TPNGObject& image, TStream& stream, const uint8_t* inverse);

// Writes one chunk: length, type, data and the checksum.
void WriteChunk(TStream& stream, const char* type, const uint8_t* data, size_t length);

// The bit depth the file gets: the stored depth (2 bits are stored as 4).
uint8_t WrittenBitDepth(uint8_t colorType, uint8_t bitDepth);

// The filter type for a row (0 to 4) among the allowed ones (bits 0 to 4 of
// filters); its filtered bytes are left in out. previous is the row above
// (zeros for the first).
uint8_t ChooseFilter(uint8_t filters, const uint8_t* row, const uint8_t* previous, size_t length,
                     size_t pixelStep, uint8_t* const out[5]);
