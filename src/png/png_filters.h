#pragma once
// Undoing the PNG row filters: 0 None, 1 Sub, 2 Up, 3 Average, 4 Paeth.
// "Left" is the byte pixelStep earlier (0 before the row's start), "above"
// the same byte of the previous row; a filter byte above 4 leaves the row as
// it is. Whole pixels of 3, 4, 6 or 8 bytes go through SSE2.
#include <cstddef>
#include <cstdint>

// One row from in (its bytes after the filter byte) into out, which may be
// in itself.
void FilterRowInto(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* previous,
                   size_t length, size_t pixelStep);
void FilterRow(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t length,
               size_t pixelStep);

// Undoes the filters of count consecutive rows, each a filter byte and length
// bytes, rawStride bytes apart, into rows outStride bytes apart (negative for
// a bottom-up bitmap); the row above the first is previous. Rows of whole
// pixels go two at a time.
void FilterRowsInto(const uint8_t* raw, size_t rawStride, size_t count, const uint8_t* previous,
                    uint8_t* out, ptrdiff_t outStride, size_t length, size_t pixelStep);
// The same in place: the row above the first is at rows, the first at
// rows + stride.
void FilterRows(uint8_t* rows, size_t count, size_t stride, size_t length, size_t pixelStep);
