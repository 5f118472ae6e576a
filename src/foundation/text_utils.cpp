/*
 * Trims, replaces, cuts and recases 8-bit and wide text. The work is done once in templates of the
 * unnamed namespace, and the public functions are thin forms of them: the pointer forms change the
 * caller's text, while many of the copying forms hand the same change to Changed. Replacing and
 * removing share ReplaceRepeatedly, which keeps the caller's text untouched until it has
 * succeeded. Case changes go through wide text, and accent folding works on single bytes of
 * Windows-1252.
 */
#include "foundation/text_utils.h"

#include <algorithm>

#include "foundation/tracer.h"
#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_platform.h"

namespace {

constexpr char kBlank = ' ';
constexpr char kCR = '\r';

// The copy form of an in-place change.
template <typename Text, typename Change> Text Changed(Text text, Change change) {
    // The parameter was taken by value, so the change works on a private copy and the caller's
    // text stays as it was.
    change(text);
    return text;
}

template <typename Text> void TrimLeft(Text& text) {
    // A text that is empty or all blanks gives npos; the minimum turns that into the text's
    // length, so everything is erased.
    text.erase(0, std::min(text.find_first_not_of(kBlank), text.size()));
}

template <typename Text> void TrimRight(Text& text) {
    const auto last = text.find_last_not_of(kBlank);
    // An all-blank text has no last character to keep and is erased from 0. Otherwise erasing
    // starts one past the last non-blank, which may be the end of the text and then removes
    // nothing.
    text.erase(last == Text::npos ? 0 : last + 1);
}

// Replaces the first occurrence of key by newKey until none is left. A
// replacement can only form a new occurrence that overlaps it, so each search
// resumes just before it: the result is that of searching from the start.
// A new key longer than the key could bring keys together without end
// ("ab" by "bba" doubles the "b"s for each "a" before them), so the text may
// not outgrow what replacing each original occurrence once could give;
// beyond that it is left unchanged and false returned.
template <typename Text> bool ReplaceRepeatedly(Text& text, const Text& key, const Text& newKey) {
    // For a text of 5 characters and a new key of 3 the limit is 6 * 3 = 18. The maximum with 1
    // keeps the limit above the text's own length when the new key is empty.
    const std::size_t limit = (text.size() + 1) * std::max<std::size_t>(newKey.size(), 1);
    // The work is done on a copy, so giving up at the limit leaves the caller's text unchanged.
    Text result = text;
    std::size_t at = result.find(key);
    while (at != Text::npos) {
        result.replace(at, key.size(), newKey);
        if (result.size() > limit) return false;
        // With a key of 2 replaced at 3 the search resumes at 2, since a match starting at 1 would
        // end before the replacement. Near the start the subtraction would wrap around, so the
        // search begins at 0.
        at = result.find(key, at >= key.size() ? at - key.size() + 1 : 0);
    }
    text = std::move(result);
    return true;
}

void TraceReplaceError(const WideString& message) {
    TraceText(MakeTraceText(u"KVreplace", TTraceLevel::Error, u"", message));
}

template <typename Text> void Replace(Text& text, const Text& key, const Text& newKey) {
    if (key.empty()) {
        TraceReplaceError(u"key is empty");
        return;
    }
    // Equal keys are a silent no-op. The test must come before the next one, which would trace
    // them as an error because a key contains itself.
    if (key == newKey) return;
    // Such a new key would bring back an occurrence with each replacement, so the loop could not
    // run out of matches.
    if (newKey.find(key) != Text::npos) {
        TraceReplaceError(u"key and newkey not correct");
        return;
    }
    if (!ReplaceRepeatedly(text, key, newKey)) TraceReplaceError(u"replacement does not end");
}

template <typename Text> void RemoveEvery(Text& text, const Text& key) {
    // An empty key would match at every position. The result can be ignored because removal only
    // shortens the text, so the growth limit is not reached.
    if (!key.empty()) ReplaceRepeatedly(text, key, Text());
}

template <typename Text> Text Left(const Text& text, int32_t n) {
    // The negative case must be caught before the cast, which would turn it into a huge length. A
    // length past the end needs no test, as substr cuts it.
    if (n < 0) return text;
    return text.substr(0, static_cast<std::size_t>(n));
}

template <typename Text> int32_t LineCount(const Text& text) {
    if (text.empty()) return 0;
    int32_t count = 1;
    // Counts breaks, so a text ending in CR LF has an empty last line: "a", CR, LF counts as 2. A
    // lone CR or LF does not count.
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '\r' && text[i + 1] == '\n') ++count;
    return count;
}

template <typename Text> Text Line(const Text& text, int32_t n) {
    if (n < 1) return {};
    std::size_t start = 0;
    // For "a", CR, LF, "b" and n = 2, end stops at 1, start moves to 3 and the rest, "b", is the
    // last line. After a final CR LF start equals the length, which substr accepts and answers
    // with an empty line, in step with LineCount.
    for (int32_t line = 1;; ++line) {
        std::size_t end = start;
        while (end + 1 < text.size() && !(text[end] == '\r' && text[end + 1] == '\n'))
            ++end;
        if (end + 1 >= text.size()) // the text runs out: this is the last line
            return line == n ? text.substr(start) : Text();
        if (line == n) return text.substr(start, end - start);
        start = end + 2;
    }
}

template <typename Text>
Text Field(const Text& text, int32_t n, const Text& separator, const Text& enclosing) {
    if (separator.empty() || n <= 0) return {};
    // Without a CR, find gives npos and the whole text is kept. Separators on later lines are
    // thereby out of reach.
    Text field = text.substr(0, text.find(kCR));
    for (int32_t i = 1; i < n; ++i) {
        const std::size_t at = field.find(separator);
        if (at == Text::npos) return {};
        // Drops the fields before the wanted one: for field 2 of "a;b;c" erasing "a;" leaves
        // "b;c", which is then cut to "b".
        field.erase(0, at + separator.size());
    }
    field = field.substr(0, field.find(separator));
    if (!enclosing.empty()) {
        // Start and end are tested independently, so one enclosing string is dropped without its
        // partner. A field that is just one enclosing string becomes empty at the first test, and
        // the second then finds nothing.
        if (field.starts_with(enclosing)) field.erase(0, enclosing.size());
        if (field.ends_with(enclosing)) field.erase(field.size() - enclosing.size());
    }
    // Trimmed after the enclosing strings are removed, so blanks inside them go too. A closing
    // string followed by blanks is not at the field's end and stays.
    TrimRight(field);
    return field;
}

bool StartsWithAnyOf(const WideString& text, const char16_t* letters) {
    if (text.empty()) return false;
    // The first character is lowered before the search, so the list passed in must hold lower-case
    // letters.
    return std::char_traits<char16_t>::find(letters, std::char_traits<char16_t>::length(letters),
                                            Uc_CharLowerW(text[0])) != nullptr;
}

void CapitaliseWords(WideString& text) {
    // Lowered as a whole first, so that only word starts end up as capitals: "NORTH-WEST side"
    // becomes "North-West Side".
    text = Uc_WideLowerCase(text);
    bool wordStart = true;
    for (char16_t& c : text) {
        if (c == u' ' || c == u'-' || c == u'.') {
            wordStart = true;
        } else if (wordStart) {
            // The first character after a separator uses up the word start even if it is a digit,
            // so "2nd" stays "2nd".
            c = Uc_CharUpperW(c);
            wordStart = false;
        }
    }
}

// The plain letter of each byte from 0x80 up of Windows-1252, or a blank.
char FoldedByte(unsigned char byte) {
    static constexpr struct {
        unsigned char first, last;
        char letter;
    } kRanges[] = {
        {0xC2, 0xC2, 'A'}, {0xC4, 0xC5, 'A'}, {0xC7, 0xC7, 'C'}, {0xC9, 0xCB, 'E'},
        {0xCE, 0xCF, 'I'}, {0xD1, 0xD1, 'N'}, {0xD4, 0xD4, 'O'}, {0xD6, 0xD6, 'O'},
        {0xDB, 0xDC, 'U'}, {0xE0, 0xE2, 'a'}, {0xE4, 0xE5, 'a'}, {0xE7, 0xE7, 'c'},
        {0xE8, 0xEB, 'e'}, {0xEC, 0xEF, 'i'}, {0xF1, 0xF1, 'n'}, {0xF2, 0xF4, 'o'},
        {0xF6, 0xF6, 'o'}, {0xF9, 0xFC, 'u'},
    };
    // The ranges do not overlap, so their order does not affect the result. A byte in none of them
    // falls through to the blank.
    for (const auto& range : kRanges)
        if (byte >= range.first && byte <= range.last) return range.letter;
    return kBlank;
}

} // namespace

AnsiString WideToUtf8(const WideString& text) { return WideStringToUTF8(text); }
WideString Utf8ToWide(const AnsiString& text) { return UTF8ToWideString(text); }

AnsiString LowerText(const AnsiString& text) {
    // The 8-bit text goes through wide text and back with the same code page, so bytes are not
    // lowered one by one.
    return WideStringToStringEx(Uc_WideLowerCase(StringToWideStringEx(text, CP_ACP)), CP_ACP);
}

WideString LowerWideText(const WideString& text) { return Uc_WideLowerCase(text); }
WideString UpperWideText(const WideString& text) { return Uc_WideUpperCase(text); }

void ChangeCase(WideString* text, uint8_t mode) {
    switch (mode) {
    case 0:
        *text = Uc_WideLowerCase(*text);
        return;
    case 1:
        CapitaliseWords(*text);
        return;
    case 2:
        *text = Uc_WideUpperCase(*text);
        return;
    case 3: {
        // Through the page whose letters FoldAccents knows, whatever the
        // system's page: a byte of another page would fold to a wrong letter.
        AnsiString bytes = WideStringToStringEx(*text, CP_WINDOWS_1252);
        FoldAccents(&bytes);
        *text = StringToWideStringEx(bytes, CP_WINDOWS_1252);
        return;
    }
    default:
        return;
    }
}

WideString ChangeCase(const WideString& text, uint8_t mode) {
    return Changed(text, [mode](WideString& t) { ChangeCase(&t, mode); });
}

void FoldAccents(AnsiString* text) {
    for (char& c : *text) {
        const auto byte = static_cast<unsigned char>(c);
        // Conversion to a code page commonly leaves "?" for what the page lacks, which is how such
        // letters end as blanks. A question mark typed in the text becomes a blank as well.
        if (c == '?')
            c = kBlank;
        else if (byte >= 0x80)
            c = FoldedByte(byte);
    }
}

void TrimLeftText(AnsiString* text) { TrimLeft(*text); }

AnsiString TrimLeftText(const AnsiString& text) { return Changed(text, TrimLeft<AnsiString>); }

void TrimRightText(AnsiString* text) { TrimRight(*text); }

AnsiString TrimRightText(const AnsiString& text) { return Changed(text, TrimRight<AnsiString>); }

void TrimLeftWideText(WideString* text) { TrimLeft(*text); }

WideString TrimLeftWideText(const WideString& text) { return Changed(text, TrimLeft<WideString>); }

void TrimRightWideText(WideString* text) { TrimRight(*text); }

WideString TrimRightWideText(const WideString& text) {
    return Changed(text, TrimRight<WideString>);
}

void RemoveBlanks(WideString* text) { std::erase(*text, u' '); }

WideString RemoveBlanks(const WideString& text) {
    return Changed(text, [](WideString& t) { std::erase(t, u' '); });
}

void KVreplace(AnsiString* text, const AnsiString& key, const AnsiString& newKey) {
    Replace(*text, key, newKey);
}

AnsiString KVreplace(const AnsiString& text, const AnsiString& key, const AnsiString& newKey) {
    return Changed(text, [&](AnsiString& t) { Replace(t, key, newKey); });
}

void KVreplace(WideString* text, const WideString& key, const WideString& newKey) {
    Replace(*text, key, newKey);
}

WideString KVreplace(const WideString& text, const WideString& key, const WideString& newKey) {
    return Changed(text, [&](WideString& t) { Replace(t, key, newKey); });
}

void RemoveAll(AnsiString* text, const AnsiString& key) { RemoveEvery(*text, key); }

void RemoveAll(WideString* text, const WideString& key) { RemoveEvery(*text, key); }

WideString RemoveAll(const WideString& text, const WideString& key) {
    return Changed(text, [&](WideString& t) { RemoveEvery(t, key); });
}

WideString ReplaceFirst(const WideString& text, const WideString& key, const WideString& newKey) {
    // find would match an empty key at 0 and put the new key in front of the text, so an empty key
    // is treated as not found.
    const std::size_t at = key.empty() ? WideString::npos : text.find(key);
    if (at == WideString::npos) return text;
    WideString copy = text;
    return copy.replace(at, key.size(), newKey);
}

AnsiString LeftText(const AnsiString& text, int32_t n) { return Left(text, n); }
WideString LeftWideText(const WideString& text, int32_t n) { return Left(text, n); }
void TruncateWideText(WideString* text, int32_t n) { *text = Left(*text, n); }

AnsiString ReverseText(const AnsiString& text) { return AnsiString(text.rbegin(), text.rend()); }

WideString ReverseWideText(const WideString& text) {
    return WideString(text.rbegin(), text.rend());
}

int32_t LastPosition(const WideString& text, const WideString& key) {
    const std::size_t at = key.empty() ? WideString::npos : text.rfind(key);
    // Turns the 0-based index into a 1-based position, which leaves 0 free for not found: the last
    // "b" of "abcb" is at index 3 and gives 4.
    return at == WideString::npos ? 0 : static_cast<int32_t>(at + 1);
}

// "one two three" gives "one two". Without a blank rfind gives npos and the whole text is
// returned, while TextAfterLastBlank returns an empty text.
WideString TextBeforeLastBlank(const WideString& text) { return text.substr(0, text.rfind(u' ')); }

WideString TextAfterLastBlank(const WideString& text) {
    const std::size_t at = text.rfind(u' ');
    return at == WideString::npos ? WideString() : text.substr(at + 1);
}

int32_t CountLines(const AnsiString& text) { return LineCount(text); }
int32_t CountWideLines(const WideString& text) { return LineCount(text); }
AnsiString GetLine(const AnsiString& text, int32_t n) { return Line(text, n); }
WideString GetWideLine(const WideString& text, int32_t n) { return Line(text, n); }

AnsiString GetField(const AnsiString& text, int32_t n, const AnsiString& separator,
                    const AnsiString& enclosing) {
    return Field(text, n, separator, enclosing);
}

WideString GetWideField(const WideString& text, int32_t n, const WideString& separator,
                        const WideString& enclosing) {
    return Field(text, n, separator, enclosing);
}

bool IsMaleText(const WideString& text) { return StartsWithAnyOf(text, u"hm"); }
bool IsFemaleText(const WideString& text) { return StartsWithAnyOf(text, u"dfwl"); }
