/*
 * Scans and rebuilds UTF-16 texts, asking the platform for the type of a unit where blanks,
 * letters or punctuation matter. Line break conversion and its length count share BreakAt, so both
 * see the same breaks. Replacing and wrapping copy stretches of the original text and use
 * uppercased copies just for comparing. The readers of string lists walk raw pointers and rely on
 * the terminating NULs to stop. No state is kept between calls.
 */
#include "unicode/text/wide_text_utils.h"

#include "unicode/text/wide_platform.h"

namespace {

constexpr char16_t kCR = u'\r';
constexpr char16_t kLF = u'\n';
constexpr char16_t kLineSeparator = u'\u2028';

uint16_t CharType(char16_t unit) {
    // Starts at 0 so that a unit the call gives no type to belongs to no class.
    uint16_t type = 0;
    Uc_GetStringTypeExW(LOCALE_USER_DEFAULT, CT_CTYPE1, &unit, 1, &type);
    return type;
}

bool HasType(char16_t unit, uint16_t mask) { return (CharType(unit) & mask) != 0; }

// 0 stands for the start or end of the text and counts as a boundary without a look at its type.
bool IsWordBoundary(char16_t unit) { return unit == 0 || HasType(unit, C1_SPACE | C1_PUNCT); }

const char16_t* BreakText(TUcTextLineBreakStyle style) {
    switch (style) {
    case tlbsLF:
        return u"\n";
    case tlbsCRLF:
        return u"\r\n";
    case tlbsCR:
        return u"\r";
    }
    return u"\r\n";
}

// Length of the break at text[i]: 2 for CR LF, 1 for CR, LF or U+2028.
size_t BreakAt(const WideString& text, size_t i) {
    // Needs i < text.size(). CR LF is tried before a lone CR; otherwise the pair would count as
    // two breaks.
    const char16_t c = text[i];
    if (c == kCR) return i + 1 < text.size() && text[i + 1] == kLF ? 2 : 1;
    return c == kLF || c == kLineSeparator ? 1 : 0;
}

bool IsQuote(char16_t unit) { return unit == u'\'' || unit == u'"'; }

bool IsBreakChar(char16_t unit, std::string_view breakChars) {
    // Without the range test the cast would drop the high byte, and U+0120 would pass for a blank
    // (0x20).
    return unit < 0x100 && breakChars.find(static_cast<char>(unit)) != std::string_view::npos;
}

} // namespace

char16_t UcWideLastChar(const WideString& text) { return text.empty() ? 0 : text.back(); }

int WideTextPos(const WideString& part, const WideString& text) {
    // "lo" in "Hello" is found at offset 3 and gives 4. An empty part gives 1.
    const size_t found = Uc_WideUpperCase(text).find(Uc_WideUpperCase(part));
    return found == WideString::npos ? 0 : static_cast<int>(found) + 1;
}

WideString Uc_WideStringReplace(const WideString& text, const WideString& oldPattern,
                                const WideString& newPattern, unsigned flags, bool wholeWord) {
    if (oldPattern.empty()) return text;
    const bool ignoreCase = flags & rfIgnoreCase;
    // Offsets found in this copy are used on the original text, which relies on the case change
    // keeping each unit in its place.
    const WideString searched = ignoreCase ? Uc_WideUpperCase(text) : text;
    const WideString pattern = ignoreCase ? Uc_WideUpperCase(oldPattern) : oldPattern;
    WideString result;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t found = searched.find(pattern, pos);
        if (found == WideString::npos) break;
        const size_t end = found + pattern.size();
        if (wholeWord) {
            // When the match starts right at pos, its left neighbour is what was last written,
            // which may be the end of a replacement; at the start of the text that is 0, a
            // boundary.
            const char16_t before = found == pos ? UcWideLastChar(result) : text[found - 1];
            const char16_t after = end < text.size() ? text[end] : 0;
            if (!IsWordBoundary(before) || !IsWordBoundary(after)) {
                // A rejected match is copied whole and does not count as the first occurrence:
                // "cat" to "dog" by whole words turns "cats cat" into "cats dog", even without
                // rfReplaceAll.
                result.append(text, pos, end - pos);
                pos = end;
                continue;
            }
        }
        result.append(text, pos, found - pos);
        result += newPattern;
        pos = end;
        if (!(flags & rfReplaceAll)) break;
    }
    result.append(text, pos);
    return result;
}

bool IsRTF(const WideString& text) {
    // substr cuts at the end of the text, so a shorter text simply compares unequal.
    const WideString head = Uc_WideUpperCase(text.substr(0, 5));
    return head == u"{\\RTF" || head == u"{URTF";
}

WideString UcAdjustLineBreaks(const WideString& text, TUcTextLineBreakStyle style) {
    const WideString lineBreak = BreakText(style);
    WideString result;
    result.reserve(UcAdjustLineBreaksLength(text, style));
    for (size_t i = 0; i < text.size();) {
        const size_t length = BreakAt(text, i);
        if (length == 0) {
            result += text[i++];
            continue;
        }
        result += lineBreak;
        i += length;
    }
    return result;
}

int UcAdjustLineBreaksLength(const WideString& text, TUcTextLineBreakStyle style) {
    const size_t breakLength = style == tlbsCRLF ? 2 : 1;
    size_t length = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t found = BreakAt(text, i);
        // "a\r\nb\n" counts 1 + 2 + 1 + 2 = 6 for CR LF and 4 for the one-unit styles.
        length += found ? breakLength : 1;
        i += found ? found : 1;
    }
    return static_cast<int>(length);
}

// Text from lineStart on is not yet copied. With " " as break character and maxCol 5, "aaa bbb"
// reaches its limit at the first "b", is cut after the blank at breakEnd 4, and becomes "aaa ",
// the break, "bbb".
WideString WideWrapText(const WideString& text, const WideString& breakText,
                        std::string_view breakChars, int maxCol) {
    WideString result;
    const WideString upperBreak = Uc_WideUpperCase(breakText);
    const size_t n = text.size();
    size_t lineStart = 0;
    size_t breakEnd = 0; // one past the last break position; 0 for none
    size_t pos = 0;
    // One more than the units taken on this line, so col > maxCol means that maxCol units are used
    // up.
    int col = 1;
    char16_t quote = 0;
    bool existingBreak = false;
    while (pos < n) {
        const char16_t current = text[pos];
        if (!breakText.empty() && current == breakText[0]) {
            if (!quote) {
                existingBreak = Uc_WideUpperCase(text.substr(pos, breakText.size())) == upperBreak;
                if (existingBreak) {
                    // Stops on the last unit of the break, because the shared ++pos below steps
                    // over it.
                    pos += breakText.size() - 1;
                    breakEnd = pos + 1;
                }
            }
        } else if (IsBreakChar(current, breakChars)) {
            if (!quote) breakEnd = pos + 1;
        } else if (IsQuote(current)) {
            // Only the quote that opened a run closes it, so the apostrophe in "it's" between
            // double quotes changes nothing.
            if (current == quote)
                quote = 0;
            else if (!quote)
                quote = current;
        }
        ++pos;
        ++col;
        // A cut must leave more than one unit on the line; this also rules out a breakEnd from
        // before lineStart. Without a usable position the line runs on past maxCol.
        if (quote || !(existingBreak || (col > maxCol && breakEnd > lineStart + 1))) continue;
        result.append(text, lineStart, breakEnd - lineStart);
        if (!IsQuote(current)) {
            // Moves pos over the blanks and breaks that follow; they are not lost, since the next
            // copy starts at breakEnd.
            while (pos < n) {
                if (IsBreakChar(text[pos], breakChars))
                    ++pos;
                else if (text.compare(pos, 2, u"\r\n") == 0)
                    pos += 2;
                else
                    break;
            }
        }
        // A break already in the text was copied with its line, and a text that ends here needs
        // none.
        if (!existingBreak && pos < n) result += breakText;
        lineStart = breakEnd;
        col = static_cast<int>(pos - breakEnd) + 1;
        existingBreak = false;
    }
    result.append(text, lineStart);
    return result;
}

WideString WideWrapText(const WideString& text, int maxCol) {
    return WideWrapText(text, u"\r\n", " -\t", maxCol);
}

WideString ExtractStringArrayStr(const char16_t* buffer) {
    if (!buffer) return {};
    const char16_t* p = buffer;
    // Each step passes one text and its NUL; the empty text at the end of the list stops the walk.
    while (*p)
        p += std::char_traits<char16_t>::length(p) + 1;
    // Includes the final NUL: "ab", "c" and the end marker give 2 + 1 + 1 + 1 + 1 = 6 units.
    return WideString(buffer, p + 1);
}

WideString ExtractStringFromStringArray(const char16_t*& p, char16_t separator) {
    const char16_t* start = p;
    while (*p && *p != separator)
        ++p;
    WideString text(start, p);
    // With separator 0 this steps over the NUL to the next text, so the caller must know that the
    // list goes on there.
    if (*p == separator) ++p;
    return text;
}

std::vector<WideString> ExtractStringsFromStringArray(const char16_t* p, char16_t separator) {
    std::vector<WideString> texts;
    if (!p) return texts;
    for (;;) {
        // An empty text ends the list even between separators: "a;;b" split at ';' gives just "a".
        WideString text = ExtractStringFromStringArray(p, separator);
        if (text.empty()) return texts;
        texts.push_back(std::move(text));
    }
}

// These tests see a single unit, so each half of a surrogate pair is classified on its own.
bool IsWideCharUpper(char16_t unit) { return HasType(unit, C1_UPPER); }
bool IsWideCharLower(char16_t unit) { return HasType(unit, C1_LOWER); }
bool IsWideCharDigit(char16_t unit) { return HasType(unit, C1_DIGIT); }
bool IsWideCharSpace(char16_t unit) { return HasType(unit, C1_SPACE); }
bool IsWideCharPunct(char16_t unit) { return HasType(unit, C1_PUNCT); }
bool IsWideCharCntrl(char16_t unit) { return HasType(unit, C1_CNTRL); }
bool IsWideCharBlank(char16_t unit) { return HasType(unit, C1_BLANK); }
bool IsWideCharXDigit(char16_t unit) { return HasType(unit, C1_XDIGIT); }
bool IsWideCharAlpha(char16_t unit) { return HasType(unit, C1_ALPHA); }
bool IsWideCharAlphaNumeric(char16_t unit) { return HasType(unit, C1_ALPHA | C1_DIGIT); }
