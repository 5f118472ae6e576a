/*
 * Turns stored cell values into text in two steps: a format code or number becomes a TNumberStyle,
 * and the style then decides how a value is written. SerialText rounds a day number to the
 * precision shown and splits it into a calendar day and a clock time. ISO dates and durations are
 * parsed into the same milliseconds, so ClockText writes the time for both sources. When
 * SerialText refuses a day number, ValueText falls back to the plain number.
 */
#include "platform/sheets/cell_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/rtl/civil_date.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/sheets/literal_format.h"

namespace sheets {

namespace {

// 31 December 9999 in either system, a little beyond for the 1904 one.
constexpr double kLastSerial = 2958466.0;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view text, size_t at, std::string_view word) {
    // `at` must not be past the end of the text, or this subtraction wraps.
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != Lower(word[i])) return false;
    return true;
}

// Skips a [...] part at `at`; notes [h], [mm], [ss] (times past a day).
size_t SkipBracket(std::string_view code, size_t at, bool& elapsed) {
    size_t end = code.find(']', at);
    // An unclosed bracket takes the rest of the code with it.
    if (end == std::string_view::npos) return code.size();
    std::string_view inside = code.substr(at + 1, end - at - 1);
    // The content must be one character repeated, so [hh] counts and [Red] does not.
    if (!inside.empty() && inside.find_first_not_of(inside[0]) == std::string_view::npos) {
        char c = Lower(inside[0]);
        if (c == 'h' || c == 'm' || c == 's') elapsed = true;
    }
    return end + 1;
}

// The digits 0 after "s." (at most 3 count).
int SecondDecimalsAt(std::string_view code, size_t at) {
    if (at >= code.size() || code[at] != '.') return 0;
    int count = 0;
    while (at + 1 + count < code.size() && code[at + 1 + count] == '0')
        ++count;
    return count > 3 ? 3 : count;
}

AnsiString Two(int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%02lld", static_cast<long long>(value));
    return text;
}

AnsiString DateText(const rtl::TCivilDate& date) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04lld", date.Day, date.Month,
                  static_cast<long long>(date.Year));
    return text;
}

int64_t RoundToDecimals(int64_t ms, int decimals) {
    // A negative count means the decimals are chosen later from the value, so nothing is rounded
    // away here; three decimals are already whole milliseconds.
    if (decimals < 0 || decimals >= 3) return ms;
    int64_t unit = decimals == 0 ? 1000 : decimals == 1 ? 100 : 10;
    int64_t sign = ms < 0 ? -1 : 1;
    // Halves round away from zero on both sides: with one decimal, 1250 becomes 1300 and -1250
    // becomes -1300.
    return sign * ((sign * ms + unit / 2) / unit * unit);
}

// The date of a day number of either system; Excel's day 60 of the 1900
// system is its 29 February 1900, a day that never was.
AnsiString SerialDateText(int64_t day, bool date1904) {
    if (date1904) return DateText(rtl::CivilFromDays(rtl::DaysFromCivil(1904, 1, 1) + day));
    if (day == 60) return "29/02/1900";
    if (day == 0) return "00/01/1900";
    // The day that never was shifts the count by one: day 59 is 28/02/1900 from the first epoch,
    // and day 61 is 01/03/1900 from the second.
    int64_t epoch = day < 60 ? rtl::DaysFromCivil(1899, 12, 31) : rtl::DaysFromCivil(1899, 12, 30);
    return DateText(rtl::CivilFromDays(epoch + day));
}

// Reads digits at `at` as an integer; false when there are none or too many.
bool ReadDigits(std::string_view text, size_t& at, size_t maxDigits, int64_t& value) {
    size_t start = at;
    value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < maxDigits)
        value = value * 10 + (text[at++] - '0');
    // A further digit means the number is longer than allowed, which fails rather than leaving the
    // rest to be read as something else.
    return at > start && (at >= text.size() || text[at] < '0' || text[at] > '9');
}

// Reads "." and up to nine digits of a fraction as milliseconds, rounded.
int64_t ReadFractionMs(std::string_view text, size_t& at) {
    if (at >= text.size() || (text[at] != '.' && text[at] != ',')) return 0;
    ++at;
    int64_t ms = 0, scale = 100;
    bool roundUp = false;
    size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // The first three digits make the milliseconds and the fourth only rounds them; later ones
        // are passed over. ".4567" gives 456 + 1 = 457, and ".9996" gives 1000, which the caller's
        // sum carries into the seconds.
        if (digits < 3)
            ms += (text[at] - '0') * scale, scale /= 10;
        else if (digits == 3)
            roundUp = text[at] >= '5';
        ++digits, ++at;
    }
    return ms + (roundUp ? 1 : 0);
}

} // namespace

TNumberStyle ClassifyFormatCode(std::string_view code) {
    TNumberStyle style;
    if (StartsWithNoCase(code, 0, "general")) return style;
    // Tried before the scan below, which skips quoted text and would take such a format for a
    // plain number.
    if ((style.Literal = ParseLiteralFormat(code))) {
        style.Kind = TValueKind::Text;
        return style;
    }
    bool date = false, time = false, month = false;
    for (size_t i = 0; i < code.size();) {
        char c = Lower(code[i]);
        // Only the first section decides the kind.
        if (c == ';') break;
        if (c == '"') {
            size_t end = code.find('"', i + 1);
            i = end == std::string_view::npos ? code.size() : end + 1;
        } else if (c == '\\' || c == '_' || c == '*') {
            // The next character goes too, so the d of "\d" is not taken for a day. This may step
            // past the end, which the loop's condition allows for.
            i += 2;
        } else if (c == '[') {
            bool elapsed = false;
            i = SkipBracket(code, i, elapsed);
            if (elapsed) time = style.ElapsedHours = true;
        } else if (StartsWithNoCase(code, i, "am/pm")) {
            // Taken whole, so that its m is not noted as a month.
            time = true, i += 5;
        } else if (StartsWithNoCase(code, i, "a/p")) {
            time = true, i += 3;
        } else if (c == 's') {
            time = true;
            // The whole run of s is passed, so that the decimals are looked for right after it:
            // "ss.00" gives 2.
            while (i < code.size() && Lower(code[i]) == 's')
                ++i;
            style.SecondDecimals = SecondDecimalsAt(code, i);
        } else {
            date = date || c == 'y' || c == 'd';
            time = time || c == 'h';
            month = month || c == 'm';
            ++i;
        }
    }
    // Decided after the scan, because m depends on what stands around it: "mmm" alone is a date,
    // while "mm:ss" stays a time.
    date = date || (month && !time);
    style.Kind = date && time ? TValueKind::DateTime
                 : date       ? TValueKind::Date
                 : time       ? TValueKind::Time
                              : TValueKind::Number;
    return style;
}

TNumberStyle BuiltInFormatStyle(unsigned id) {
    TNumberStyle style;
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        style.Kind = TValueKind::Date;
    else if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        style.Kind = TValueKind::Time;
    else if (id == 22)
        style.Kind = TValueKind::DateTime;
    style.ElapsedHours = id == 46;
    style.SecondDecimals = id == 47 ? 1 : 0;
    return style;
}

void TNumberFormats::Define(uint64_t id, std::string_view code) {
    constexpr size_t kMaxDefined = 65536;
    // When the table is full a known number can still be redefined, but a new one is dropped and
    // StyleOf treats it as undefined.
    if (FDefined.size() < kMaxDefined || FDefined.count(id))
        FDefined[id] = ClassifyFormatCode(code);
}

TNumberStyle TNumberFormats::StyleOf(uint64_t id) const {
    auto defined = FDefined.find(id);
    if (defined != FDefined.end()) return defined->second;
    // The limit comes before the narrowing to unsigned, which could otherwise wrap a huge number
    // onto a built-in one.
    return id < 1000 ? BuiltInFormatStyle(unsigned(id)) : TNumberStyle{};
}

AnsiString NumberText(double value) {
    // Only NaN differs from itself.
    if (!std::isfinite(value)) return value != value ? "NaN" : value < 0 ? "-INF" : "INF";
    // To 15 significant digits, as the spreadsheet shows it: 0.1 + 0.2 is 0.3.
    value = rtl::ParseReal(rtl::GeneralText(value, 15)).value_or(value);
    // Also drops the sign of a negative zero, which would be written "-0".
    if (value == 0) return "0";
    // Room for any finite double in plain decimal: the largest has 309 digits, and the smallest
    // need somewhat over 320 characters.
    char text[400];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return AnsiString(text, result.ptr);
}

std::optional<AnsiString> NumberTextOf(std::string_view stored) {
    // std::from_chars accepts neither leading spaces nor a plus sign.
    while (!stored.empty() && (stored.front() == ' ' || stored.front() == '+'))
        stored.remove_prefix(1);
    while (!stored.empty() && stored.back() == ' ')
        stored.remove_suffix(1);
    double value = 0;
    auto result = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    // The whole text must be used, so "12 kg" is refused. The finite check is needed because
    // std::from_chars also reads "inf" and "nan".
    if (stored.empty() || result.ec != std::errc() || result.ptr != stored.data() + stored.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return NumberText(value);
}

AnsiString ClockText(int64_t ms, const TNumberStyle& style) {
    AnsiString text = ms < 0 ? "-" : "";
    // The sign is already written, so the rest works on a positive amount. Rounding comes before
    // the days are dropped: 86,399,600 ms without decimals becomes a full day and shows 00:00:00,
    // not 24:00:00.
    ms = RoundToDecimals(ms < 0 ? -ms : ms, style.SecondDecimals);
    if (!style.ElapsedHours) ms %= rtl::kMsPerDay;
    int64_t fraction = ms % 1000, seconds = ms / 1000;
    text += Two(seconds / 3600) + ":" + Two(seconds / 60 % 60) + ":" + Two(seconds % 60);
    int decimals = style.SecondDecimals;
    if (decimals < 0)
        decimals = fraction == 0 ? 0 : fraction % 100 == 0 ? 1 : fraction % 10 == 0 ? 2 : 3;
    if (decimals > 0) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%03lld", static_cast<long long>(fraction));
        // The fraction was rounded to these decimals above, so cutting the three digits short
        // drops only zeros.
        text += "." + AnsiString(digits, size_t(decimals));
    }
    return text;
}

std::optional<AnsiString> SerialText(double serial, const TNumberStyle& style, bool date1904) {
    if (style.Kind == TValueKind::Number || style.Kind == TValueKind::Text)
        return NumberText(serial);
    if (!std::isfinite(serial) || serial < 0 || serial > kLastSerial) return std::nullopt;
    // Rounded before the day is split off, so that date and clock carry together: 45000.999999
    // without decimals becomes day 45001 at 00:00:00, not day 45000 at midnight.
    int64_t ms =
        RoundToDecimals(std::llround(serial * double(rtl::kMsPerDay)), style.SecondDecimals);
    int64_t day = ms / rtl::kMsPerDay;
    switch (style.Kind) {
    case TValueKind::Date:
        return SerialDateText(day, date1904);
    case TValueKind::Time:
        return ClockText(ms, style);
    default:
        return SerialDateText(day, date1904) + " " + ClockText(ms % rtl::kMsPerDay, style);
    }
}

WideString ValueText(double value, const TNumberStyle& style, bool date1904) {
    std::optional<WideString> literal;
    // When the literal format yields no text for the value, SerialText below writes it as a plain
    // number.
    if (style.Kind == TValueKind::Text && style.Literal) literal = style.Literal->TextOf(value);
    if (literal) return *literal;
    const AnsiString text = SerialText(value, style, date1904).value_or(NumberText(value));
    // Copying char by char is enough, since the texts built here are plain ASCII.
    return WideString(text.begin(), text.end());
}

std::optional<AnsiString> IsoDateText(std::string_view iso, const TNumberStyle& style) {
    size_t at = 0;
    int64_t year = 0, month = 0, day = 0;
    // The tests run in this order because each one moves `at` on for the next, and the length is
    // checked before a separator is read.
    if (!ReadDigits(iso, at, 4, year) || at >= iso.size() || iso[at++] != '-' ||
        !ReadDigits(iso, at, 2, month) || at >= iso.size() || iso[at++] != '-' ||
        !ReadDigits(iso, at, 2, day) || year < 1 || month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    AnsiString date = DateText({year, unsigned(month), unsigned(day)});
    bool hasTime = at < iso.size() && iso[at] == 'T';
    int64_t ms = 0;
    if (hasTime) {
        int64_t hours = 0, minutes = 0, seconds = 0;
        ++at;
        if (!ReadDigits(iso, at, 2, hours) || at >= iso.size() || iso[at++] != ':' ||
            !ReadDigits(iso, at, 2, minutes))
            return std::nullopt;
        // Seconds may be absent: "10:01" is read as 10:01:00.
        if (at < iso.size() && iso[at] == ':' && !ReadDigits(iso, ++at, 2, seconds))
            return std::nullopt;
        ms = ((hours * 60 + minutes) * 60 + seconds) * 1000 + ReadFractionMs(iso, at);
    }
    switch (style.Kind) {
    case TValueKind::Date:
        return date;
    case TValueKind::Time:
        return ClockText(ms, style);
    case TValueKind::DateTime:
        return date + " " + ClockText(ms, style);
    default: {
        // The style names no date or time, so the value keeps what was stored:
        // "2026-12-13T10:01:23.45" gives "13/12/2026 10:01:23.45", and a date without a time stays
        // a date.
        TNumberStyle asStored{TValueKind::DateTime, -1, false};
        return hasTime ? date + " " + ClockText(ms, asStored) : date;
    }
    }
}

std::optional<AnsiString> IsoDurationText(std::string_view iso, const TNumberStyle& style) {
    size_t at = 0;
    bool negative = !iso.empty() && iso[0] == '-';
    if (negative) ++at;
    if (at >= iso.size() || iso[at++] != 'P') return std::nullopt;
    int64_t ms = 0;
    bool inTime = false, any = false;
    while (at < iso.size()) {
        // The T decides which units may follow: D only before it, and H, M and S only after it. An
        // M before the T, which stands for months, is refused, as a month has no fixed length.
        if (iso[at] == 'T' && !inTime) {
            inTime = true, ++at;
            continue;
        }
        int64_t value = 0;
        // Nine digits keep each product within 64 bits: 999,999,999 days are about 8.6e16 ms.
        if (!ReadDigits(iso, at, 9, value)) return std::nullopt;
        int64_t fraction = ReadFractionMs(iso, at);
        if (at >= iso.size()) return std::nullopt;
        char unit = iso[at++];
        if (!inTime && unit == 'D')
            ms += value * rtl::kMsPerDay;
        else if (inTime && unit == 'H')
            ms += value * 3600000;
        else if (inTime && unit == 'M')
            ms += value * 60000;
        else if (inTime && unit == 'S')
            ms += value * 1000 + fraction;
        else
            return std::nullopt;
        any = true;
    }
    // "P" or "PT" with no amount is not a duration.
    if (!any) return std::nullopt;
    TNumberStyle clock = style;
    // Whatever the style says, a duration keeps its hours past a day: "P1DT2H" gives 26:00:00.
    clock.ElapsedHours = true;
    return ClockText(negative ? -ms : ms, clock);
}

} // namespace sheets
