#include "foundation/day_numbers.h"

#include <algorithm>
#include <array>

#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/format_settings.h"

namespace {

// Days from 1 January of year 1 (day 1) to 30 December 1899.
constexpr int32_t kDayZero = 693594;
constexpr int32_t kDays400 = 146097;
constexpr int32_t kDays100 = 36524;
constexpr int32_t kDays4 = 1461;
constexpr int32_t kDays1 = 365;

bool IsLeapYear(int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int32_t DaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Wider arguments than the public form, so that a field read from a text is
// checked before it could wrap into a valid 16-bit value.
int32_t EncodeDays(int32_t year, int32_t month, int32_t day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return 0;
    for (int32_t m = 1; m < month; ++m)
        day += DaysInMonth(year, m);
    const int32_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400 + day - kDayZero;
}

// Breaks a day count into whole periods: four short periods (100 or 1 years)
// make one day less than the long one, so a fourth period is the last day's.
int32_t WholePeriods(int32_t& days, int32_t length) {
    int32_t count = days / length;
    days %= length;
    if (count == 4) {
        count = 3;
        days += length;
    }
    return count;
}

void AppendNumber(WideString& text, int32_t value, std::size_t width) {
    const std::string digits = std::to_string(value);
    text.append(digits.size() < width ? width - digits.size() : 0, u'0');
    text.append(digits.begin(), digits.end());
}

char16_t LowerAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c;
}

// The number of times the letter at the position repeats, case aside.
std::size_t RunLength(const WideString& format, std::size_t at) {
    std::size_t end = at;
    while (end < format.size() && LowerAscii(format[end]) == LowerAscii(format[at]))
        ++end;
    return end - at;
}

// The platform's date-to-text conversion for a date format: d, dd (day), ddd,
// dddd (day names), m, mm (month, either case), mmm, mmmm (month names), yy,
// yyyy (year), "/" (the date separator), quoted literals; other characters copied.
WideString FormatDate(const WideString& format, int32_t dayNumber, uint16_t year, uint16_t month,
                      uint16_t day) {
    const TFormatSettings& settings = FormatSettings();
    const int32_t weekDay = ((dayNumber % 7) + 13) % 7; // day 0 was a Saturday; 0 is Sunday
    WideString text;
    for (std::size_t i = 0; i < format.size();) {
        const char16_t c = format[i];
        if (c == u'"' || c == u'\'') {
            const std::size_t close = std::min(format.find(c, i + 1), format.size());
            text.append(format, i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        const std::size_t run = RunLength(format, i);
        switch (LowerAscii(c)) {
        case u'd':
            if (run <= 2)
                AppendNumber(text, day, run);
            else
                text += run == 3 ? settings.ShortDayNames[weekDay] : settings.LongDayNames[weekDay];
            break;
        case u'm':
            if (run <= 2)
                AppendNumber(text, month, run);
            else
                text += run == 3 ? settings.ShortMonthNames[month - 1]
                                 : settings.LongMonthNames[month - 1];
            break;
        case u'y':
            AppendNumber(text, run <= 2 ? year % 100 : year, run <= 2 ? 2 : 4);
            break;
        case u'/':
            text.append(run, settings.DateSeparator);
            break;
        default:
            text.append(format, i, run);
        }
        i += run;
    }
    return text;
}

// The order of the day, month and year fields in the short date format.
std::array<char16_t, 3> FieldOrder(const WideString& format) {
    WideString lower = format;
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
    std::array<char16_t, 3> order{u'd', u'm', u'y'};
    const auto position = [&lower](char16_t letter) {
        const std::size_t at = lower.find(letter);
        return at == WideString::npos ? 0 : at + 1;
    };
    std::stable_sort(order.begin(), order.end(),
                     [&position](char16_t a, char16_t b) { return position(a) < position(b); });
    return order;
}

} // namespace

int32_t GetTodayNumber() {
    TSystemTime now;
    GetLocalTime(now);
    return EncodeDayNumber(now.Year, now.Month, now.Day);
}

int32_t EncodeDayNumber(uint16_t year, uint16_t month, uint16_t day) {
    return EncodeDays(year, month, day);
}

void DecodeDayNumber(int32_t dayNumber, uint16_t& year, uint16_t& month, uint16_t& day) {
    year = month = day = 0;
    if (dayNumber < 1 - kDayZero || dayNumber > EncodeDays(9999, 12, 31))
        return;
    int32_t days = dayNumber + kDayZero - 1; // days since 1 January of year 1
    int32_t y = 1 + days / kDays400 * 400;
    days %= kDays400;
    y += WholePeriods(days, kDays100) * 100;
    y += days / kDays4 * 4;
    days %= kDays4;
    y += WholePeriods(days, kDays1);
    int32_t m = 1;
    while (days >= DaysInMonth(y, m))
        days -= DaysInMonth(y, m++);
    year = static_cast<uint16_t>(y);
    month = static_cast<uint16_t>(m);
    day = static_cast<uint16_t>(days + 1);
}

WideString DayNumberToText(int32_t dayNumber) {
    uint16_t year = 0, month = 0, day = 0;
    DecodeDayNumber(dayNumber, year, month, day);
    if (dayNumber == 0 || year == 0) // no date, or one outside the calendar
        return {};
    return FormatDate(FormatSettings().ShortDateFormat, dayNumber, year, month, day);
}

int32_t ParseDateText(const WideString& text) {
    WideString separator;
    for (const char16_t candidate : {u'/', u'-', u'.'}) {
        if (text.find(candidate) != WideString::npos) {
            separator = WideString(1, candidate);
            break;
        }
    }
    if (separator.empty())
        return 0;
    int32_t day = 0, month = 0, year = 0;
    const std::array<char16_t, 3> order = FieldOrder(FormatSettings().ShortDateFormat);
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t value = StrToIntDef(GetWideField(text, i + 1, separator, u""), 0);
        (order[i] == u'd' ? day : order[i] == u'm' ? month : year) = value;
    }
    return EncodeDays(year, month, day);
}
