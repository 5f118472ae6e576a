#pragma once
// The one conversion between civil dates (proleptic Gregorian) and day
// counts, for the clock and for the date values of the text layer.
#include <cstdint>

namespace rtl {

// Milliseconds in a day: the unit of times of day and of the day counts' parts.
constexpr int64_t kMsPerDay = 86'400'000;

struct TCivilDate {
    int64_t Year = 0;
    unsigned Month = 0; // 1..12
    unsigned Day = 0;   // 1..31
};

// Days since 1 January 1970 of a date; the month and day must be valid.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
// The date of a day count since 1 January 1970.
TCivilDate CivilFromDays(int64_t days);

} // namespace rtl
