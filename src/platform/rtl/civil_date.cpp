/*
 * Converts between calendar dates and day counts by integer arithmetic alone; for valid dates each
 * function undoes the other.
 */
#include "platform/rtl/civil_date.h"

namespace rtl {

// Years run from March, so that the leap day ends them; eras are the
// 400-year cycles of 146,097 days.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    // Counting from March, 1 March gives 0 and 29 February gives (153 * 11 + 2) / 5 + 28 = 365.
    const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

TCivilDate CivilFromDays(int64_t days) {
    const int64_t z = days + 719468;
    // Division truncates toward zero, so a negative z is shifted to round down: z = -1 gives era
    // -1 and doe 146096.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    TCivilDate date;
    date.Day = doy - (153 * mp + 2) / 5 + 1;
    date.Month = mp < 10 ? mp + 3 : mp - 9;
    date.Year = static_cast<int64_t>(yoe) + era * 400 + (date.Month <= 2);
    return date;
}

} // namespace rtl
