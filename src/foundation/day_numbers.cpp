#include "foundation/day_numbers.h"

#include <algorithm>
#include <array>

#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/format_settings.h"
#include "unicode/text/date_text.h"

namespace {

// The day number of a date, 0 when it is not valid. The arguments are wider
// than the public form's, so that a field read from a text is checked before
// it could wrap into a valid 16-bit value.
int32_t EncodeDays(int32_t year, int32_t month, int32_t day) {
    TDateTime date = 0;
    return TryEncodeDate(year, month, day, date) ? static_cast<int32_t>(date) : 0;
}

void AppendNumber(WideString& text, int32_t value, std::size_t width) {
    const std::string digits = std::to_string(value);
    text.append(digits.size() < width ? width - digits.size() : 0, u'0');
    text.append(digits.begin(), digits.end());
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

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
    int y = 0, m = 0, d = 0;
    TryDecodeDate(dayNumber, y, m, d); // all 0 outside the calendar
    year = static_cast<uint16_t>(y);
    month = static_cast<uint16_t>(m);
    day = static_cast<uint16_t>(d);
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
    if (separator.empty()) return 0;
    int32_t day = 0, month = 0, year = 0;
    const std::array<char16_t, 3> order = FieldOrder(FormatSettings().ShortDateFormat);
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t value = StrToIntDef(GetWideField(text, i + 1, separator, u""), 0);
        (order[i] == u'd' ? day : order[i] == u'm' ? month : year) = value;
    }
    return EncodeDays(year, month, day);
}
