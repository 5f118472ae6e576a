#include "controls/kv_edit_time.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "controls/mask_caret.h"
#include "platform/rtl/utf.h"

namespace {

std::string& Separators() {
    static std::string separators = "h:.";
    return separators;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsDigitOrSign(char c) { return IsDigit(c) || c == '-' || c == '+'; }

// The format with the separators after its hours, minutes and seconds; the
// letter at the very end of the format gets none and is the last field.
std::string WithSeparators(const std::string& format, char& lastField) {
    std::string fmt = format;
    lastField = 0;
    const std::array<char, 3> letters{'H', 'M', 'S'};
    for (size_t k = 0; k < letters.size(); ++k) {
        const size_t p = fmt.rfind(letters[k]);
        if (p == std::string::npos) continue;
        if (p + 1 == fmt.size())
            lastField = letters[k];
        else
            fmt.insert(p + 1, 1, Separators()[k]);
    }
    return fmt;
}

// The places of the text that hold a digit of a field: those of the field
// letters in the format with its separators (the text has the same length).
// In the blank form they may hold blanks; the separators and any other
// character of the format never hold a digit.
bool IsDigitSlot(const std::string& layout, size_t i) {
    return i < layout.size() &&
           std::string_view("HMSdcmx").find(layout[i]) != std::string_view::npos;
}

// The first digit place from `from` on (0-based); npos when none.
size_t DigitSlotFrom(const std::string& layout, size_t from) {
    for (size_t i = from; i < layout.size(); ++i)
        if (IsDigitSlot(layout, i)) return i;
    return std::string::npos;
}

// The last digit place before `before`; npos when none.
size_t DigitSlotBefore(const std::string& layout, size_t before) {
    for (size_t i = std::min(before, layout.size()); i > 0; --i)
        if (IsDigitSlot(layout, i - 1)) return i - 1;
    return std::string::npos;
}

// A field's text: leading blanks, an optional sign, then digits only;
// 0 when it is not such a number or passes 32 bits.
int64_t FieldValue(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i == text.size()) return 0;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return 0;
        value = value * 10 + (text[i] - '0');
        if (value > 0x7FFFFFFF) return 0;
    }
    return negative ? -value : value;
}

std::string LastChars(const std::string& text, size_t n) {
    return n >= text.size() ? text : text.substr(text.size() - n);
}

// Replaces the letters first..last of a field by its number: the last
// digits that fit, padded on the left.
void PutField(std::string& fmt, size_t first, size_t last, uint64_t value, char pad) {
    const size_t width = last - first + 1;
    std::string t = std::to_string(value);
    if (t.size() > width) t = t.substr(t.size() - width);
    t.insert(0, width - t.size(), pad);
    fmt.replace(first, width, t);
}

void PutDigit(std::string& fmt, char letter, uint64_t digit) {
    const size_t at = fmt.find(letter);
    if (at != std::string::npos) fmt[at] = static_cast<char>('0' + digit % 10);
}

} // namespace

TKVEditTime::TKVEditTime(TComponent* owner) : TKVCustomEdit(owner) {
    Font().SetName(u"Courier");
    Font().SetHeight(-11);
    SetWidth(120);
    AutoSelect = false; // digits land on the places of the time, from the first
    SetMaxLength(12);
}

void TKVEditTime::SetDefaultTimeSeparator(const std::string& separators) {
    if (separators.size() == 3) Separators() = separators;
}

const std::string& TKVEditTime::DefaultTimeSeparator() { return Separators(); }

std::string TKVEditTime::TimeToString64(int64_t value, const std::string& format,
                                        bool blankIfZero) {
    const bool negative = value < 0;
    const uint64_t v = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const uint64_t secs = v / 1000000;
    uint64_t h = secs / 3600;
    uint64_t m = (secs % 3600) / 60;
    uint64_t s = secs % 60;
    const uint64_t ms = v / 1000 - secs * 1000;
    const uint64_t us = v % 1000;
    if (!format.empty() && format[0] == 'S') {
        s += m * 60 + h * 3600;
        m = h = 0;
    }
    char lastField = 0;
    std::string fmt = WithSeparators(format, lastField);
    if (blankIfZero && value == 0) return std::string(fmt.size(), ' ');

    if (const size_t g = fmt.find('H'); g != std::string::npos) {
        const size_t last = fmt.rfind('H');
        if (!blankIfZero || h != 0 || lastField == 'H')
            PutField(fmt, g, last, h, blankIfZero ? ' ' : '0');
        else
            fmt.replace(g, last - g + 2, last - g + 2, ' ');
    }
    if (const size_t g = fmt.find('M'); g != std::string::npos) {
        const size_t last = fmt.rfind('M');
        if (!blankIfZero || h != 0 || m != 0 || lastField == 'M')
            PutField(fmt, g, last, m, !blankIfZero || h != 0 ? '0' : ' ');
        else
            fmt.replace(g, last - g + 2, last - g + 2, ' ');
    }
    if (const size_t g = fmt.find('S'); g != std::string::npos)
        PutField(fmt, g, fmt.rfind('S'), s, !blankIfZero || h != 0 || m != 0 ? '0' : ' ');
    PutDigit(fmt, 'd', ms / 100);
    PutDigit(fmt, 'c', ms / 10);
    PutDigit(fmt, 'm', ms);
    if (const size_t t = fmt.find('x'); t != std::string::npos) {
        const size_t width = fmt.rfind('x') - t + 1;
        std::string digits = std::to_string(us);
        digits.insert(0, 3 - digits.size(), '0');
        digits.resize(width, '0'); // more than 3 x letters: zeros after the microseconds
        fmt.replace(t, width, digits);
    }
    if (negative)
        if (const size_t plus = fmt.find('+'); plus != std::string::npos) fmt[plus] = '-';
    return fmt;
}

int64_t TKVEditTime::StringToTime64(const std::string& text, const std::string& format) {
    char lastField = 0;
    const std::string fullFormat = WithSeparators(format, lastField);
    std::string fmt = fullFormat;
    std::string txt = text;
    const auto popBoth = [&] {
        fmt.pop_back();
        if (!txt.empty()) txt.pop_back();
    };
    int64_t us = 0;
    if (fmt.find('x') != std::string::npos) {
        while (fmt.back() != 'x')
            popBoth();
        const size_t n = fmt.rfind('x') - fmt.find('x') + 1;
        if (n <= 3) {
            us = FieldValue(LastChars(txt, n));
            us *= n == 1 ? 100 : n == 2 ? 10 : 1;
        }
    }
    int64_t ms = 0;
    const std::array<std::pair<char, int>, 3> digits{{{'m', 1}, {'c', 10}, {'d', 100}}};
    for (const auto& [letter, weight] : digits) {
        const size_t first = fmt.find(letter);
        if (first == std::string::npos) continue;
        while (fmt.size() > first + 1)
            popBoth();
        if (!txt.empty() && IsDigit(txt.back())) ms += (txt.back() - '0') * weight;
    }
    std::array<int64_t, 3> fields{}; // seconds, minutes, hours
    const std::array<char, 3> letters{'S', 'M', 'H'};
    for (size_t k = 0; k < letters.size(); ++k) {
        if (fmt.find(letters[k]) == std::string::npos) continue;
        while (fmt.back() != letters[k])
            popBoth();
        const size_t n = fmt.rfind(letters[k]) - fmt.find(letters[k]) + 1;
        fields[k] = FieldValue(LastChars(txt, n));
    }
    const int64_t value = MakeTime64(fields[2], fields[1], fields[0], ms, us);
    const size_t plus = fullFormat.find('+');
    return plus != std::string::npos && plus < text.size() && text[plus] == '-' ? -value : value;
}

TKVEditTime::TTimeParts TKVEditTime::DecodeTime64(int64_t value) {
    TTimeParts parts;
    parts.Microseconds = static_cast<int32_t>(value % 1000);
    parts.Milliseconds = static_cast<int32_t>(value / 1000 % 1000);
    const int64_t secs = value / 1000000;
    parts.Seconds = static_cast<int32_t>(secs % 60);
    parts.Minutes = static_cast<int32_t>(secs / 60 % 60);
    parts.Hours = secs / 3600;
    return parts;
}

int64_t TKVEditTime::MakeTime64(int64_t hours, int64_t minutes, int64_t seconds,
                                int64_t milliseconds, int64_t microseconds) {
    return ((hours * 3600 + minutes * 60 + seconds) * 1000 + milliseconds) * 1000 + microseconds;
}

TKVEditTime::TTimeParts TKVEditTime::DecodeTime(int32_t milliseconds) {
    return DecodeTime64(TimeToTime64(milliseconds));
}

int32_t TKVEditTime::MakeTime(int32_t hours, int32_t minutes, int32_t seconds,
                              int32_t milliseconds) {
    return Time64ToTime(MakeTime64(hours, minutes, seconds, milliseconds, 0));
}

std::string TKVEditTime::TextA() const { return rtl::Utf16ToUtf8(Text()); }

std::string TKVEditTime::Layout() const {
    char lastField = 0;
    std::string layout = WithSeparators(FTimeFormat, lastField);
    // Only the first d, c and m hold a digit (TimeToString64 fills no other):
    // a later one, outside the run of hours, minutes, seconds or x digits,
    // stands as it is, as any other character of the format.
    const auto inRun = [&layout](size_t at) {
        for (const char letter : {'H', 'M', 'S', 'x'})
            if (const size_t first = layout.find(letter);
                first != std::string::npos && first <= at && at <= layout.rfind(letter))
                return true;
        return false;
    };
    for (const char letter : {'d', 'c', 'm'})
        for (size_t at = layout.find(letter);
             at != std::string::npos && (at = layout.find(letter, at + 1)) != std::string::npos;)
            if (!inRun(at)) layout[at] = '_';
    return layout;
}

char TKVEditTime::CharAt(size_t position) const {
    const std::string text = TextA();
    return position >= 1 && position <= text.size() ? text[position - 1] : '\0';
}

void TKVEditTime::PutChar(size_t position, char c) {
    std::string text = TextA();
    if (position < 1 || position > text.size()) return;
    text[position - 1] = c;
    SetText(rtl::Utf8ToUtf16(text));
}

int64_t TKVEditTime::GetCurrentValue() const {
    if (FTimeFormat.empty()) return 0;
    const std::string text = TextA();
    const int64_t value = StringToTime64(text, FTimeFormat);
    return FTimeFormat[0] == '-' && !text.empty() && text[0] == '-' ? -value : value;
}

int32_t TKVEditTime::GetValue() const { return Time64ToTime(GetCurrentValue()); }
void TKVEditTime::SetValue(int32_t milliseconds) { SetValue64(TimeToTime64(milliseconds)); }
int64_t TKVEditTime::GetValue64() const { return GetCurrentValue(); }

void TKVEditTime::SetValue64(int64_t microseconds) {
    if (FTimeFormat.empty()) return;
    SetText(rtl::Utf8ToUtf16(TimeToString64(microseconds, FTimeFormat, !FHasFocus)));
}

void TKVEditTime::SetTimeFormat(const std::string& format) {
    const int64_t value = GetCurrentValue();
    FTimeFormat = format;
    SetMaxLength(static_cast<int>(TimeToString64(value, format, false).size()));
    SetValue64(value);
}

void TKVEditTime::DoEnter() {
    FHasFocus = true;
    if (!FTimeFormat.empty())
        SetText(rtl::Utf8ToUtf16(TimeToString64(GetCurrentValue(), FTimeFormat, false)));
    TKVCustomEdit::DoEnter();
    SetSelStart(0);
}

void TKVEditTime::DoExit() {
    FHasFocus = false;
    SetValue64(GetValue64());
    TKVCustomEdit::DoExit();
}

void TKVEditTime::KeyPress(char16_t& key) {
    const char16_t typed = key;
    key = 0; // the edit never inserts nor deletes a character itself
    if (ReadOnly()) return;
    const auto caret = static_cast<size_t>(SelStart());
    const size_t length = TextA().size();
    if (typed == u'-' || typed == u'+') {
        if (FTimeFormat.empty() || FTimeFormat[0] != '+') return;
        PutChar(1, static_cast<char>(typed));
        SetSelStart(1);
    } else if (typed >= u'0' && typed <= u'9') {
        // The digit under the caret, over any separators; past the last
        // digit nothing is left to overwrite. Only a digit's place is ever
        // written, so the text stays a well-formed time.
        const std::string layout = Layout();
        const size_t at = DigitSlotFrom(layout, caret);
        if (at == std::string::npos) {
            SetSelStart(static_cast<int>(length));
            return;
        }
        PutChar(at + 1, static_cast<char>(typed));
        const size_t next = DigitSlotFrom(layout, at + 1);
        SetSelStart(static_cast<int>(next == std::string::npos ? length : next));
    } else if (typed == 8 && caret > 0) {
        const size_t at = DigitSlotBefore(Layout(), caret);
        if (at == std::string::npos) {
            SetSelStart(0);
            return;
        }
        PutChar(at + 1, '0');
        SetSelStart(static_cast<int>(at));
    }
}

// Where the person puts the caret it stays, in front of a digit: a click past
// the last digit, on a separator or on the trailing blank takes it to the
// next digit, or the last one, so that a digit typed there is kept.
void TKVEditTime::CaretPlaced() {
    const std::string layout = Layout();
    const auto caret = static_cast<size_t>(SelStart());
    if (IsDigitSlot(layout, caret) || (caret < layout.size() && layout[caret] == '+')) return;
    size_t at = DigitSlotFrom(layout, caret);
    if (at == std::string::npos) at = DigitSlotBefore(layout, caret);
    if (at != std::string::npos) SetSelStart(static_cast<int>(at));
}

void TKVEditTime::KeyDown(uint16_t& key, TShiftState /*shift*/) {
    const auto caret = static_cast<size_t>(SelStart());
    const size_t length = TextA().size();
    if (key == VK_RIGHT || key == VK_LEFT) {
        SetSelStart(static_cast<int>(MaskCaretAfterArrow(
            key, caret, length, [this](size_t place) { return IsDigitOrSign(CharAt(place)); })));
    } else if (key == VK_HOME) {
        const std::string layout = Layout();
        const size_t first = !layout.empty() && layout[0] == '+' ? 0 : DigitSlotFrom(layout, 0);
        SetSelStart(first == std::string::npos ? 0 : static_cast<int>(first));
    }
    key = 0; // every other key does nothing here
}
