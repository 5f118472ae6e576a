#pragma once
// Internal: the order of n keys of `width` integers compared
// lexicographically (the sort keys of a ranking). Each word is taken less
// the smallest of its column, so that it needs only the bits of its
// column's spread; when a key packs into 128 bits this way (a heat of
// thousands of bibs with a few intermediates does), the packed keys are
// sorted by a stable radix sort of 11-bit digits, the digits that every key
// shares skipped. Wider keys are sorted by comparison, their first three
// words moving with the index.
#include <cstddef>
#include <cstdint>
#include <vector>

// The indices 0 .. n - 1 of the keys in key order; keys[i * width + k] is
// word k of key i. Equal keys keep their order.
std::vector<uint32_t> OrderByKeys(const std::vector<int64_t>& keys, std::size_t width);
