// Rows unfiltered in pairs (the second one pixel behind the first) give the
// same bytes as rows unfiltered one by one, for every pair of filter bytes
// (0 to 5), every pixel size and every width up to 17 and some wide ones; so
// do three rows whose middle one is Up, and rows of 1-byte pixels unfiltered
// eight at a time, one byte behind each other, with any filters.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "png/png_filters.h"

namespace {

// Row by row, as the standard defines the filters.
void Reference(std::vector<uint8_t>& rows, size_t count, size_t stride, size_t length,
               size_t step) {
    for (size_t k = 1; k <= count; ++k) {
        uint8_t* row = &rows[k * stride];
        const uint8_t* above = row - stride;
        for (size_t i = 1; i <= length; ++i) {
            const int a = i > step ? row[i - step] : 0, b = above[i];
            const int c = i > step ? above[i - step] : 0;
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                      pc = std::abs(p - c);
            const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            const int add[6] = {0, a, b, (a + b) / 2, paeth, 0};
            row[i] = uint8_t(row[i] + add[row[0] <= 5 ? row[0] : 0]);
        }
    }
}

// Rows of random bytes under the given filter bytes, unfiltered together
// and by the reference.
testing::AssertionResult SameAsReference(std::mt19937& random, const std::vector<uint8_t>& filters,
                                         size_t length, size_t step) {
    const size_t stride = length + 1, count = filters.size();
    std::vector<uint8_t> rows(stride * (count + 1));
    for (auto& b : rows)
        b = uint8_t(random());
    for (size_t k = 0; k < count; ++k)
        rows[(k + 1) * stride] = filters[k];
    std::vector<uint8_t> expected = rows;
    Reference(expected, count, stride, length, step);
    FilterRows(rows.data(), count, stride, length, step);
    if (rows == expected) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "rows differ";
}

std::vector<size_t> Widths() {
    std::vector<size_t> widths{64, 1001};
    for (size_t w = 1; w <= 17; ++w)
        widths.push_back(w);
    return widths;
}

TEST(PngFilters, PairsOfRowsEqualRowsOneByOne) {
    std::mt19937 random(5);
    for (size_t step : {1, 2, 3, 4, 6, 8})
        for (size_t pixels : Widths())
            for (uint8_t f1 = 0; f1 <= 5; ++f1)
                for (uint8_t f2 = 0; f2 <= 5; ++f2)
                    ASSERT_TRUE(SameAsReference(random, {f1, f2, uint8_t((f1 + f2) % 6)},
                                                pixels * step, step))
                        << "step " << step << " pixels " << pixels << " filters " << int(f1) << ", "
                        << int(f2);
}

// An Up row between two rows of one filter goes with both (the third row one
// pixel behind the first, its pixel above made from the first row's).
TEST(PngFilters, UpRowBetweenTwoRowsEqualsRowsOneByOne) {
    std::mt19937 random(7);
    for (size_t step : {1, 2, 3, 4, 6, 8})
        for (size_t pixels : Widths())
            for (uint8_t outer = 0; outer <= 5; ++outer)
                for (uint8_t last = 0; last <= 5; ++last)
                    ASSERT_TRUE(
                        SameAsReference(random, {outer, 2, outer, last}, pixels * step, step))
                        << "step " << step << " pixels " << pixels << " filters " << int(outer)
                        << ", " << int(last);
}

TEST(PngFilters, RowsOfBytesEightAtATimeEqualRowsOneByOne) {
    std::mt19937 random(9);
    std::vector<size_t> widths{64, 1001};
    for (size_t w = 1; w <= 20; ++w)
        widths.push_back(w);
    for (size_t length : widths)
        for (size_t count : {8, 9, 16, 23})
            for (int mix = 0; mix < 3; ++mix) { // all Paeth, Paeth and Up, any
                const size_t stride = length + 1;
                std::vector<uint8_t> rows(stride * (count + 1));
                for (auto& b : rows)
                    b = uint8_t(random());
                for (size_t k = 1; k <= count; ++k)
                    rows[k * stride] = mix == 0 ? 4 : mix == 1 ? 2 + 2 * (k % 2) : random() % 6;
                std::vector<uint8_t> expected = rows;
                Reference(expected, count, stride, length, 1);
                FilterRows(rows.data(), count, stride, length, 1);
                ASSERT_EQ(rows, expected)
                    << "width " << length << " rows " << count << " mix " << mix;
            }
}

} // namespace
