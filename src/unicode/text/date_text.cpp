/*
 * Converts dates and times to day-count doubles and back, and reads them from text in the regional
 * settings. Text is trimmed and cut in two at the word holding the first time separator; each half
 * is split into words, the date half read in the order of the short date format, the time half as
 * up to four numbers and a marker. Both halves end in the same range-checking encoders that
 * callers can use directly, so 31 February is refused there and not in the parser. The clock is
 * consulted for a missing or short year. Reading and encoding leave the output argument untouched
 * on failure.
 */
#include "unicode/text/date_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/rtl/civil_date.h"
#include "platform/rtl/clock.h"
#include "unicode/text/wide_platform.h"
#include "unicode/text/wide_text_utils.h"

namespace {

// The day number of 30 December 1899 when 1 January of year 1 counts as day 1, hence the "- 1"
// where a count from zero is needed.
constexpr int kDaysTo18991230 = 693594;
// Day 0 of the date values, 30 December 1899, in days since 1 January 1970.
constexpr int64_t kUnixDay = -25569;
// Exclusive bound for days counted from zero at 1 January of year 1; the last one accepted is 31
// December 9999.
constexpr int kDaysOfYears1To9999 = 3652059;
constexpr int kTwoDigitYearWindow = 50;

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month indexes the table unchecked, so it must already be known to lie in 1..12.
int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The digit count is kept because the value alone is ambiguous: as milliseconds "5" means 500 and
// "05" means 50, and a year of up to two digits is completed while "099" is taken as it stands.
struct TNumber {
    int Value;
    size_t Digits;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsWordUnit(char16_t c) { return IsDigit(c) || IsWideCharAlpha(c); }

// The words of a text cut at the separators; false on any other unit.
bool SplitWords(const WideString& text, const WideString& separators,
                std::vector<WideString>& words) {
    WideString word;
    // The added blank flushes the last word, so the separators must include a blank or every text
    // would be refused.
    for (const char16_t c : text + u' ') {
        if (IsWordUnit(c)) {
            word += c;
            continue;
        }
        if (separators.find(c) == WideString::npos) return false;
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    }
    return true;
}

bool ReadNumber(const WideString& word, TNumber& number) {
    // Four digits are enough for a year; the limit also refuses dates run together, such as
    // 20240305.
    if (word.empty() || word.size() > 4) return false;
    number = {0, word.size()};
    for (const char16_t c : word) {
        if (!IsDigit(c)) return false;
        number.Value = number.Value * 10 + (c - u'0');
    }
    return true;
}

// Gives the position counted from 1, so that 0 can mean "not found" and a month name yields its
// month number directly.
template <size_t N>
int FindName(const WideString& upperWord, const std::array<WideString, N>& names) {
    for (size_t i = 0; i < N; ++i) {
        WideString name = Uc_WideUpperCase(names[i]);
        // Abbreviations may be stored with a period ("janv."), but the period is a separator in
        // the text, so the word to match never has one.
        if (!name.empty() && name.back() == u'.') name.pop_back();
        if (name == upperWord) return static_cast<int>(i) + 1;
    }
    return 0;
}

int CurrentYear() {
    TSystemTime now;
    GetLocalTime(now);
    return now.Year;
}

int FullYear(const TNumber& year) {
    if (year.Digits > 2) return year.Value;
    // The result lies in the 100 years starting at base. With 2024 as the current year, base is
    // 1974: 80 gives 1980, while 30 gives 1930, which is below base and becomes 2030.
    const int base = CurrentYear() - kTwoDigitYearWindow;
    int full = year.Value + base / 100 * 100;
    if (full < base) full += 100;
    return full;
}

// "DMY", "MDY" or "YMD" from the short date format.
WideString DateOrder(const TFormatSettings& settings) {
    WideString order;
    for (const char16_t c : Uc_WideUpperCase(settings.ShortDateFormat)) {
        // Only the first occurrence of a letter counts, so "yyyy-MM-dd" gives "YMD".
        if ((c == u'D' || c == u'M' || c == u'Y') && order.find(c) == WideString::npos) order += c;
    }
    return order.size() == 3 ? order : u"DMY";
}

bool ParseDate(const WideString& text, const TFormatSettings& s, TDateTime& date) {
    std::vector<WideString> words;
    if (!SplitWords(text, WideString(u" \t/-.,") + s.DateSeparator, words)) return false;
    std::vector<TNumber> numbers;
    int namedMonth = 0;
    for (const WideString& word : words) {
        TNumber number;
        if (ReadNumber(word, number)) {
            numbers.push_back(number);
            continue;
        }
        const WideString upper = Uc_WideUpperCase(word);
        // A miss is 0, so the larger result is the hit, whichever list it came from.
        const int month =
            std::max(FindName(upper, s.LongMonthNames), FindName(upper, s.ShortMonthNames));
        if (month && !namedMonth) {
            namedMonth = month;
            continue;
        }
        // Day names are dropped without being checked against the date. A second month name also
        // ends here and is refused unless it is a day name too.
        if (!FindName(upper, s.LongDayNames) && !FindName(upper, s.ShortDayNames)) return false;
    }
    WideString order = DateOrder(s);
    // A first number of three or four digits cannot be a day or month, so it overrides the
    // regional order.
    if (numbers.size() == 3 && !namedMonth && numbers[0].Digits > 2) order = u"YMD";
    std::optional<TNumber> year;
    int month = namedMonth;
    int day = 0;
    // From here the order must hold one letter per number. With "MDY", "March 5" leaves "D" and
    // "March 5 2024" leaves "DY"; two bare numbers leave "MD".
    if (namedMonth) order.erase(order.find(u'M'), 1);
    if (numbers.size() + (namedMonth ? 1 : 0) == 2) order.erase(order.find(u'Y'), 1);
    if (numbers.size() != order.size()) return false;
    for (size_t i = 0; i < numbers.size(); ++i) {
        switch (order[i]) {
        case u'D':
            day = numbers[i].Value;
            break;
        case u'M':
            month = numbers[i].Value;
            break;
        default:
            year = numbers[i];
            break;
        }
    }
    // An absent year means the current one. A day or month out of range, zero included, is refused
    // by the encoder.
    return TryEncodeDate(year ? FullYear(*year) : CurrentYear(), month, day, date);
}

bool MatchesMarker(const WideString& upperWord, const WideString& marker,
                   const char16_t* fallback) {
    // Some regional settings define no markers; the English ones are accepted then.
    return upperWord == Uc_WideUpperCase(marker.empty() ? WideString(fallback) : marker);
}

bool ParseTime(const WideString& text, const TFormatSettings& s, TDateTime& time) {
    std::vector<WideString> words;
    if (!SplitWords(text, WideString(u" \t:.") + s.TimeSeparator + s.DecimalSeparator, words))
        return false;
    int ampm = 0; // 1 AM, 2 PM
    // The marker has to be a separate last word: "5:30 PM" is read, "5:30PM" is not, since "30PM"
    // starts with a digit and then fails as a number.
    if (!words.empty() && !IsDigit(words.back()[0])) {
        const WideString upper = Uc_WideUpperCase(words.back());
        if (MatchesMarker(upper, s.TimeAMString, u"AM"))
            ampm = 1;
        else if (MatchesMarker(upper, s.TimePMString, u"PM"))
            ampm = 2;
        else
            return false;
        words.pop_back();
    }
    if (words.empty() || words.size() > 4 || (words.size() < 2 && !ampm)) return false;
    int parts[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < words.size(); ++i) {
        TNumber number;
        const size_t maxDigits = i == 3 ? 3 : 2;
        if (!ReadNumber(words[i], number) || number.Digits > maxDigits) return false;
        parts[i] = number.Value;
        // The fourth number is a decimal fraction of the second, so it is padded on the right: "5"
        // becomes 500 and "25" becomes 250.
        if (i == 3)
            for (size_t d = number.Digits; d < 3; ++d)
                parts[i] *= 10;
    }
    if (ampm) {
        if (parts[0] < 1 || parts[0] > 12) return false;
        // 12 is the first hour of each half day: 12 AM gives 0, 12 PM gives 12 and 1 PM gives 13.
        parts[0] = parts[0] % 12 + (ampm == 2 ? 12 : 0);
    }
    return TryEncodeTime(parts[0], parts[1], parts[2], parts[3], time);
}

// The start of the word holding the first time separator; npos for none.
size_t TimeStart(const WideString& text, const TFormatSettings& s) {
    const size_t separator = text.find_first_of(WideString(u":") + s.TimeSeparator);
    if (separator == WideString::npos) return separator;
    // Backs up to the start of the hour: in "5/3/2024 14:30" the time starts at "14". Without any
    // separator the whole text is treated as a date.
    const size_t blank = text.find_last_of(u" \t", separator);
    return blank == WideString::npos ? 0 : blank + 1;
}

WideString Trimmed(const WideString& text) {
    const size_t first = text.find_first_not_of(u" \t");
    if (first == WideString::npos) return {};
    return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    // The month is tested before DaysInMonth is called, because the order of the tests protects
    // its table.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return false;
    date = static_cast<double>(
        rtl::DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kUnixDay);
    return true;
}

bool TryDecodeDate(TDateTime date, int& year, int& month, int& day) {
    year = month = day = 0;
    const double whole = std::trunc(date) + kDaysTo18991230 - 1; // days since 1 January 1
    // Written as a negated range so that NaN, which fails every comparison, is refused too. It
    // must precede the cast below, which is undefined for values that do not fit.
    if (!(whole >= 0 && whole < kDaysOfYears1To9999)) return false;
    const rtl::TCivilDate civil =
        rtl::CivilFromDays(static_cast<int64_t>(std::trunc(date)) + kUnixDay);
    year = static_cast<int>(civil.Year);
    month = static_cast<int>(civil.Month);
    day = static_cast<int>(civil.Day);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int millisecond, TDateTime& time) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999)
        return false;
    // Milliseconds of the day over the length of a day: noon is 43,200,000 and gives 0.5. The
    // largest count, 86,399,999, fits an int.
    time = (((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / double(rtl::kMsPerDay);
    return true;
}

bool TryTextToDateTime(const WideString& text, TDateTimeParts parts, TDateTime& value,
                       const TFormatSettings& settings) {
    const WideString trimmed = Trimmed(text);
    const size_t timeStart = TimeStart(trimmed, settings);
    const WideString datePart = Trimmed(trimmed.substr(0, timeStart));
    const WideString timePart =
        timeStart == WideString::npos ? WideString() : trimmed.substr(timeStart);
    const bool wantDate = parts != TDateTimeParts::TimeOnly;
    const bool wantTime = parts != TDateTimeParts::DateOnly;
    if ((datePart.empty() && timePart.empty()) || (!datePart.empty() && !wantDate) ||
        (!timePart.empty() && !wantTime))
        return false;
    TDateTime date = 0;
    TDateTime time = 0;
    if (!datePart.empty() && !ParseDate(datePart, settings, date)) return false;
    if (!timePart.empty() && !ParseTime(timePart, settings, time)) return false;
    // Before day 0 the fraction still counts away from zero: day -1 at 06:00 is -1.25. Adding
    // would give -0.75, whose whole part is day 0.
    value = date >= 0 ? date + time : date - time;
    return true;
}
