/*
 * Finds the order of integer keys without moving the keys themselves. OrderByKeys measures the
 * spread of each column; if the spreads together fit the packed width, the keys are packed and
 * radix sorted, otherwise OrderByComparison sorts them. Both ways carry the index of each key and
 * leave equal keys in input order, so the choice affects the speed and not the result.
 */
#include "rankings/key_order.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

constexpr int kDigitBits = 11;
constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
constexpr int kPackedBits = 128;

// A key packed into 128 bits, with the index of its key.
struct TPacked {
    uint64_t High = 0;
    uint64_t Low = 0;
    uint32_t Index = 0;
};

// Appends `bits` bits (1 to 64) holding `value` below the packed bits.
void ShiftIn(TPacked& packed, uint64_t value, int bits) {
    // Shifting a 64-bit word by 64 is undefined, so a full word moves Low up whole instead.
    if (bits == 64) {
        packed.High = packed.Low;
        packed.Low = value;
        return;
    }
    // The value must fit in its bits, or it would spill into the columns packed above it.
    packed.High = (packed.High << bits) | (packed.Low >> (64 - bits));
    packed.Low = (packed.Low << bits) | value;
}

uint64_t DigitAt(const TPacked& packed, int shift) {
    constexpr uint64_t mask = kBuckets - 1;
    if (shift >= 64) return (packed.High >> (shift - 64)) & mask;
    uint64_t digit = packed.Low >> shift;
    // The digit straddles both words. At shift 55, Low gives its top 9 bits and High, moved up by
    // 9, gives the other 2. The condition also keeps shift 0 out, where moving High by 64 would be
    // undefined.
    if (shift > 64 - kDigitBits) digit |= packed.High << (64 - shift);
    return digit & mask;
}

// The smallest word of each column and the bits of each column's spread.
struct TColumns {
    std::vector<int64_t> Least;
    std::vector<int> Bits;
    int TotalBits = 0;
};

TColumns MeasureColumns(const std::vector<int64_t>& keys, std::size_t width, std::size_t n) {
    TColumns columns;
    columns.Least.assign(width, 0);
    columns.Bits.assign(width, 0);
    for (std::size_t k = 0; k < width; ++k) {
        int64_t least = keys[k];
        int64_t most = keys[k];
        for (std::size_t i = 1; i < n; ++i) {
            const int64_t word = keys[i * width + k];
            least = std::min(least, word);
            most = std::max(most, word);
        }
        // The unsigned subtraction is exact even when a column spans the whole 64-bit range, where
        // a signed one would overflow.
        const uint64_t spread = static_cast<uint64_t>(most) - static_cast<uint64_t>(least);
        columns.Least[k] = least;
        // A constant column needs 0 bits and is left out of the packed key; 5, 9 and 12 spread by
        // 7 and need 3 bits.
        columns.Bits[k] = static_cast<int>(std::bit_width(spread));
        columns.TotalBits += columns.Bits[k];
    }
    return columns;
}

std::vector<TPacked> Pack(const std::vector<int64_t>& keys, std::size_t width, std::size_t n,
                          const TColumns& columns) {
    std::vector<TPacked> packed(n);
    for (std::size_t i = 0; i < n; ++i) {
        packed[i].Index = static_cast<uint32_t>(i);
        // Column 0 goes in first and ends up highest, so comparing packed numbers gives the same
        // order as comparing the keys word by word.
        for (std::size_t k = 0; k < width; ++k)
            if (columns.Bits[k] > 0)
                ShiftIn(packed[i],
                        static_cast<uint64_t>(keys[i * width + k]) -
                            static_cast<uint64_t>(columns.Least[k]),
                        columns.Bits[k]);
    }
    return packed;
}

// Least significant digit first; each pass is stable, and a digit that
// every key shares moves nothing.
void RadixSort(std::vector<TPacked>& packed, int bits) {
    std::vector<TPacked> spare(packed.size());
    std::array<std::size_t, kBuckets> counts{};
    for (int shift = 0; shift < bits; shift += kDigitBits) {
        counts.fill(0);
        for (const TPacked& one : packed)
            ++counts[DigitAt(one, shift)];
        if (std::find(counts.begin(), counts.end(), packed.size()) != counts.end()) continue;
        // The counts become the first output position of each bucket: 2, 0, 3 turn into 0, 2, 2.
        std::size_t start = 0;
        for (std::size_t& count : counts) {
            const std::size_t here = count;
            count = start;
            start += here;
        }
        // Reading in the current order keeps equal digits in that order, which preserves the work
        // of the passes on the lower digits.
        for (const TPacked& one : packed)
            spare[counts[DigitAt(one, shift)]++] = one;
        packed.swap(spare);
    }
}

std::vector<uint32_t> OrderByComparison(const std::vector<int64_t>& keys, std::size_t width,
                                        std::size_t n) {
    struct TItem {
        std::array<int64_t, 3> Head{};
        uint32_t Index = 0;
    };
    const std::size_t head = std::min(width, std::size_t{3});
    std::vector<TItem> items(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::copy_n(&keys[i * width], head, items[i].Head.begin());
        items[i].Index = static_cast<uint32_t>(i);
    }
    std::sort(items.begin(), items.end(), [&keys, width, head](const TItem& a, const TItem& b) {
        for (std::size_t k = 0; k < head; ++k)
            if (a.Head[k] != b.Head[k]) return a.Head[k] < b.Head[k];
        const int64_t* ka = &keys[a.Index * width];
        const int64_t* kb = &keys[b.Index * width];
        const auto [ia, ib] = std::mismatch(ka + head, ka + width, kb + head);
        if (ia != ka + width) return *ia < *ib;
        // std::sort is not stable, so the index is what keeps equal keys in input order.
        return a.Index < b.Index;
    });
    std::vector<uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = items[i].Index;
    return order;
}

} // namespace

std::vector<uint32_t> OrderByKeys(const std::vector<int64_t>& keys, std::size_t width) {
    const std::size_t n = width == 0 ? 0 : keys.size() / width;
    // A single key gives the index 0; no keys or a width of 0 gives an empty vector.
    if (n < 2) return std::vector<uint32_t>(n, 0);
    const TColumns columns = MeasureColumns(keys, width, n);
    if (columns.TotalBits > kPackedBits) return OrderByComparison(keys, width, n);
    std::vector<TPacked> packed = Pack(keys, width, n, columns);
    RadixSort(packed, columns.TotalBits);
    std::vector<uint32_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = packed[i].Index;
    return order;
}
