/*
 * Turns millisecond and microsecond counts into text and back, and builds, splits and cuts them. A
 * mask chosen by precision drives the text: formatting inserts the separators into a copy of it
 * and then overwrites the code letters in place, while parsing eats mask and text together from
 * the right and hands the parts to MakeTimeMs. The functions keep no state between calls, so they
 * can be called in any order.
 */
#include "foundation/kv_time.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/int_text.h"
#include "foundation/number_text.h"
#include "platform/rtl/clock.h"

namespace {

// Indexed by precision; this table and the next need exactly kPrecisionCount entries, since the
// range check in GetTimeMask covers both.
const char* const kTimeOfDayMasks[] = {"HHHH",       "HHMM",        "HHMMSS",
                                       "HHMMSSd",    "HHMMSSdc",    "HHMMSSdcm",
                                       "HHMMSSdcmx", "HHMMSSdcmxx", "HHMMSSdcmxxx"};
// Durations have no hour or minute field, so precisions 0 and 1 both show whole seconds.
const char* const kDurationMasks[] = {"SSSSS",   "SSSSS",    "SSSS",      "SSSSd",     "SSSSdc",
                                      "SSSSdcm", "SSSSdcmx", "SSSSdcmxx", "SSSSdcmxxx"};
constexpr uint8_t kPrecisionCount = 9;

// Where one field of the mask stands and how wide it is.
struct TField {
    std::size_t first = AnsiString::npos;
    std::size_t width = 0;
    bool found() const { return first != AnsiString::npos; }
};

// The width runs from the first to the last occurrence, so the letters of one field must stand
// side by side. In HHMMSSd the letter M gives first 2 and width 2.
TField FindField(const AnsiString& mask, char letter) {
    TField field;
    field.first = mask.find(letter);
    if (field.found()) field.width = mask.rfind(letter) - field.first + 1;
    return field;
}

// The value in decimal, cut to its last width digits or filled on the left.
AnsiString FieldText(int64_t value, std::size_t width, char fill) {
    AnsiString digits = std::to_string(value);
    // Overflow drops the leading digits: 100 hours in a field of two reads "00". The text keeps
    // its width, so the fields behind it stay in place.
    if (digits.size() > width) return digits.substr(digits.size() - width);
    return AnsiString(width - digits.size(), fill) + digits;
}

void ReplaceFirst(AnsiString& text, char letter, char by) {
    const std::size_t at = text.find(letter);
    if (at != AnsiString::npos) text[at] = by;
}

// Inserts each field's separator after its last letter; returns the letter of
// the field that closes the mask (no separator follows it), or 0.
char InsertSeparators(AnsiString& mask) {
    // Same order as kTimeSeparators. HHMMSSd becomes HHhMM:SS.d; the inserted h is lower case, so
    // a later search for H does not find it.
    const char letters[] = {'H', 'M', 'S'};
    char closing = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t last = mask.rfind(letters[i]);
        if (last == AnsiString::npos) continue;
        if (last + 1 == mask.size())
            closing = letters[i];
        else
            mask.insert(last + 1, 1, kTimeSeparators[i]);
    }
    return closing;
}

// The last character of the text read as a digit; 0 when there is none.
int32_t LastDigit(const AnsiString& text) {
    if (text.empty()) return 0;
    return StrToIntDef(text.substr(text.size() - 1), 0);
}

// Trims the mask and the text together from the right until the character at
// position keep of the mask is its last.
void TrimTogether(AnsiString& mask, AnsiString& text, std::size_t keep) {
    // The text may be shorter than the mask; it then runs empty while the mask goes on shrinking.
    while (mask.size() > keep + 1) {
        mask.pop_back();
        if (!text.empty()) text.pop_back();
    }
}

// hours × 3600 + minutes × 60 + seconds in 32-bit arithmetic that wraps.
uint32_t WrappedSeconds(int32_t hours, int32_t minutes, int32_t seconds) {
    // Unsigned, because signed overflow is undefined in C++; negative parts still add up correctly
    // modulo 2^32.
    return static_cast<uint32_t>(hours) * 3600u + static_cast<uint32_t>(minutes) * 60u +
           static_cast<uint32_t>(seconds);
}

} // namespace

AnsiString GetTimeMask(uint8_t precision, bool duration) {
    if (precision >= kPrecisionCount) return {};
    return duration ? kDurationMasks[precision] : kTimeOfDayMasks[precision];
}

AnsiString GetTimeDisplayMask(uint8_t precision, bool duration) {
    if (precision >= kPrecisionCount) return {};
    if (precision <= 3) return GetTimeMask(precision, duration);
    return GetTimeMask(3, duration) + AnsiString(precision - 3, ' ');
}

AnsiString FormatTimeMask(int32_t ms, const AnsiString& mask, bool blank) {
    AnsiString t = mask;
    const bool negative = ms < 0;
    // Widened first: the lowest 32-bit value has no positive counterpart in 32 bits.
    const int64_t v = std::llabs(int64_t{ms});
    int64_t h = v / 3600000;
    int64_t mi = v / 60000 % 60;
    int64_t s = v / 1000 % 60;
    const int64_t r = v % 1000;
    // 3,725,400 ms splits into 1 h, 2 min and 5 s, which this folds into 3725 s, so SSSSd gives
    // "3725.4".
    if (!t.empty() && t[0] == 'S') {
        s += mi * 60 + h * 3600;
        mi = h = 0;
    }
    const char closing = InsertSeparators(t);
    // Tested after the separators are in, so the blank text is as wide as a written one.
    if (blank && v == 0) return AnsiString(t.size(), ' ');

    if (const TField f = FindField(t, 'H'); f.found()) {
        // The extra character is the separator behind the field. A closing field has none, and its
        // zero stays visible.
        if (blank && h == 0 && closing != 'H')
            t.replace(f.first, f.width + 1, f.width + 1, ' ');
        else
            t.replace(f.first, f.width, FieldText(h, f.width, blank ? ' ' : '0'));
    }
    // A zero minute is blanked only when the hours are zero too. With blank set, 65,300 ms in
    // HHMMSSd gives four blanks and "1:05.3": the seconds keep their leading zero because a minute
    // stands before them.
    if (const TField f = FindField(t, 'M'); f.found()) {
        if (blank && h == 0 && mi == 0 && closing != 'M')
            t.replace(f.first, f.width + 1, f.width + 1, ' ');
        else
            t.replace(f.first, f.width, FieldText(mi, f.width, blank && h == 0 ? ' ' : '0'));
    }
    if (const TField f = FindField(t, 'S'); f.found())
        t.replace(f.first, f.width, FieldText(s, f.width, blank && h == 0 && mi == 0 ? ' ' : '0'));

    ReplaceFirst(t, 'd', static_cast<char>('0' + r / 100));
    ReplaceFirst(t, 'c', static_cast<char>('0' + r / 10 % 10));
    ReplaceFirst(t, 'm', static_cast<char>('0' + r % 10));
    for (char& c : t)
        if (c == 'x') c = '0';
    // A negative time shows its sign only through a + in the mask; for other times the + stays as
    // it is.
    if (negative) ReplaceFirst(t, '+', '-');
    return t;
}

// Mask and text lose equal numbers of characters, so the mask must hold the separators too. With
// HHhMM:SS.d, "01h02:05.3" gives 300 ms, then 5 s, 2 min and 1 h, together 3,725,300.
int32_t ParseTimeMask(const AnsiString& text, const AnsiString& mask) {
    AnsiString t = text;
    AnsiString k = mask;
    int32_t r = 0;
    const struct {
        char letter;
        int32_t factor;
    } fractions[] = {{'m', 1}, {'c', 10}, {'d', 100}};
    // Finest digit first, since trimming only moves left; the zeros of x behind a fraction digit
    // are trimmed off unread.
    for (const auto& fraction : fractions) {
        const std::size_t first = k.find(fraction.letter);
        if (first == AnsiString::npos) continue;
        TrimTogether(k, t, first);
        r += LastDigit(t) * fraction.factor;
    }

    int32_t parts[3] = {0, 0, 0}; // seconds, minutes, hours
    const char letters[] = {'S', 'M', 'H'};
    for (int i = 0; i < 3; ++i) {
        const std::size_t last = k.rfind(letters[i]);
        if (last == AnsiString::npos) continue;
        TrimTogether(k, t, last);
        const std::size_t width = last - k.find(letters[i]) + 1;
        // A text with fewer characters left than the field is wide is read from its start.
        const std::size_t from = t.size() > width ? t.size() - width : 0;
        parts[i] = StrToIntDef(t.substr(from), 0);
    }

    int32_t result = MakeTimeMs(parts[2], parts[1], parts[0], r);
    // By now both are trimmed to the leftmost field found, so the + has to stand before that
    // field's end.
    const std::size_t sign = k.find('+');
    if (sign != AnsiString::npos && sign < t.size() && t[sign] == '-')
        result = static_cast<int32_t>(-int64_t{result});
    return result;
}

void SplitTimeMs(int32_t ms, int32_t& hours, int32_t& minutes, int32_t& seconds,
                 int32_t& milliseconds) {
    // Each part carries the sign of the time: -3,725,400 gives -1, -2, -5 and -400, which
    // MakeTimeMs joins to the same value again.
    hours = ms / 3600000;
    const int32_t s1 = ms / 1000 - hours * 3600;
    minutes = s1 / 60;
    seconds = s1 - minutes * 60;
    milliseconds = ms - (ms / 1000) * 1000;
}

int32_t MakeTimeMs(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds) {
    // 32-bit arithmetic that wraps, as the stored values always did.
    return static_cast<int32_t>(WrappedSeconds(hours, minutes, seconds) * 1000u +
                                static_cast<uint32_t>(milliseconds));
}

int32_t GetTimeOfDayMs() {
    // One reading of the clock fills all four parts, so they belong to the same moment.
    TSystemTime now;
    GetLocalTime(now);
    return MakeTimeMs(now.Hour, now.Minute, now.Second, now.Milliseconds);
}

int32_t TruncateTimeMs(int32_t ms, uint8_t precision) {
    const int32_t seconds = static_cast<int32_t>(std::llabs(int64_t{ms} / 1000));
    const int32_t hours = seconds / 3600;
    switch (precision) {
    case 0:
        return MakeTimeMs(hours, 0, 0, 0);
    case 1:
        return MakeTimeMs(hours, (seconds - hours * 3600) / 60, 0, 0);
    // Precisions 2 to 5 map to types 0 to 3 and 6 to 8 stay at 3; precision 4 cuts 12,345 to
    // 12,340.
    default:
        // Seconds, tenths and hundredths cut as TruncateMs does; finer precisions keep every digit.
        return precision <= 8 ? TruncateMs(ms, static_cast<uint8_t>(std::min(precision - 2, 3)))
                              : 0;
    }
}

// Cuts toward zero, never rounds: type 0 turns -1,250 into -1,000.
int32_t TruncateMs(int32_t ms, uint8_t type) {
    switch (type) {
    case 0:
        return ms / 1000 * 1000;
    case 1:
        return ms / 100 * 100;
    case 2:
        return ms / 10 * 10;
    case 3:
        return ms;
    default:
        return 0;
    }
}

int64_t MakeTimeUs(int32_t hours, int32_t minutes, int32_t seconds, int32_t milliseconds,
                   int32_t microseconds) {
    // Only the seconds wrap in 32 bits; the rest is 64-bit, so a duration beyond
    // 596 hours still holds.
    const int64_t s = static_cast<int32_t>(WrappedSeconds(hours, minutes, seconds));
    return (s * 1000 + milliseconds) * 1000 + microseconds;
}

// Cuts toward zero, so 1,999 gives 1; the cast keeps only the low 32 bits of a larger result.
int32_t UsToMs(int64_t us) { return static_cast<int32_t>(us / 1000); }

// Widened before multiplying, as 32 bits would overflow from 2,147,484 ms, about 36 minutes.
int64_t MsToUs(int32_t ms) { return int64_t{ms} * 1000; }

AnsiString FormatSeconds(int32_t ms, int32_t decimals) {
    if (ms == 0 || decimals < 0 || decimals > 3) return {};
    const int64_t v = std::llabs(int64_t{ms});
    AnsiString text = std::to_string(v / 1000);
    if (decimals > 0) {
        text += DecimalSeparatorText();
        // Tenths, hundredths, thousandths; the check of decimals above keeps the index inside
        // these three.
        const int64_t digits[] = {v % 1000 / 100, v % 100 / 10, v % 10};
        for (int32_t i = 0; i < decimals; ++i)
            text += static_cast<char>('0' + digits[i]);
    }
    // The sign is added last because -500 ms has the whole part 0, which cannot carry it.
    return ms < 0 ? "-" + text : text;
}
