#pragma once
// Undoing the PNG row filters in place: 0 None, 1 Sub, 2 Up, 3 Average,
// 4 Paeth. "Left" is the byte pixelStep earlier (0 before the row's start),
// "above" the same byte of the previous row; a filter byte above 4 leaves the
// row as it is. Whole pixels of 3 or 4 bytes go through SSE2.
#include <cstddef>
#include <cstdint>

void FilterRow(uint8_t filter, uint8_t* row, const uint8_t* previous, size_t length,
               size_t pixelStep);

// Undoes the filters of count consecutive rows, each a filter byte and length
// bytes, stride bytes apart; the row above the first is at rows, the first
// at rows + stride. Rows of whole pixels go two at a time.
void FilterRows(uint8_t* rows, size_t count, size_t stride, size_t length, size_t pixelStep);
