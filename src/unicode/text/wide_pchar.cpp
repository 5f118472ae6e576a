/*
 * Allocates, copies, searches, compares and quotes NUL-terminated UTF-16 buffers. A block from
 * WStrAlloc starts with a 32-bit byte count and callers get the address just after it, so it must
 * be released by WStrDispose and not by free. The copying functions do not check the room in dest,
 * which is the caller's to provide. The four comparisons share CompareCounted and differ in flags
 * and length; the quoting functions work with WideString results.
 */
#include "unicode/text/wide_pchar.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_platform.h"

namespace {

constexpr size_t kHeaderSize = sizeof(uint32_t);

// Steps back from the text to the start of the malloc block. For a pointer that did not come from
// WStrAlloc this address is meaningless.
char* BaseOf(const char16_t* buffer) {
    return reinterpret_cast<char*>(const_cast<char16_t*>(buffer)) - kHeaderSize;
}

int CompareCounted(const char16_t* text1, const char16_t* text2, uint32_t maxLen, uint32_t flags) {
    // Null sorts before any text, even an empty one, and two nulls are equal.
    if (!text1 || !text2) return text1 == text2 ? 0 : (text1 ? 1 : -1);
    // A count of -1 tells the comparison to run to the terminator.
    int count1 = -1;
    int count2 = -1;
    if (maxLen != INT32_MAX) {
        // Cutting the count to the text's length keeps the comparison from reading past the
        // terminator. WStrLen still walks the whole text, so it must be terminated even when
        // maxLen is short.
        count1 = static_cast<int>(std::min(maxLen, WStrLen(text1)));
        count2 = static_cast<int>(std::min(maxLen, WStrLen(text2)));
    }
    // The comparison answers 1, 2 or 3 for less, equal and greater; taking off CSTR_EQUAL, which
    // is 2, gives -1, 0 or 1.
    return Uc_CompareStringW(LOCALE_USER_DEFAULT, flags, text1, count1, text2, count2) - CSTR_EQUAL;
}

} // namespace

char16_t* WStrAlloc(uint32_t size) {
    // The header holds the byte count: a size whose count does not fit it
    // would wrap to a tiny block.
    if (size > (UINT32_MAX - kHeaderSize) / 2) throw std::bad_alloc();
    // The count includes the header: 5 units take 14 bytes. The units themselves are left
    // uninitialised.
    const uint32_t bytes = size * 2 + static_cast<uint32_t>(kHeaderSize);
    char* base = static_cast<char*>(std::malloc(bytes));
    if (!base) throw std::bad_alloc();
    std::memcpy(base, &bytes, kHeaderSize);
    return reinterpret_cast<char16_t*>(base + kHeaderSize);
}

uint32_t WStrBufSize(const char16_t* buffer) {
    uint32_t bytes = 0;
    std::memcpy(&bytes, BaseOf(buffer), kHeaderSize);
    // Undoes the sum of WStrAlloc: 14 bytes give 5 units, the place for the terminator included.
    return (bytes - kHeaderSize) / 2;
}

char16_t* WStrNew(const char16_t* text) {
    if (!text) return nullptr;
    const uint32_t length = WStrLen(text);
    // The extra unit is the terminator, copied along with the text.
    return WStrMove(WStrAlloc(length + 1), text, length + 1);
}

void WStrDispose(char16_t* buffer) {
    if (buffer) std::free(BaseOf(buffer));
}

// Copies exactly count units and adds no terminator, so callers that need one include it in count.
char16_t* WStrMove(char16_t* dest, const char16_t* source, uint32_t count) {
    std::memmove(dest, source, count * sizeof(char16_t));
    return dest;
}

uint32_t WStrLen(const char16_t* text) {
    return static_cast<uint32_t>(std::char_traits<char16_t>::length(text));
}

char16_t* WStrEnd(char16_t* text) { return text + WStrLen(text); }

const char16_t* WStrEnd(const char16_t* text) { return text + WStrLen(text); }

char16_t* WStrCopy(char16_t* dest, const char16_t* source) {
    return WStrMove(dest, source, WStrLen(source) + 1);
}

char16_t* WStrLCopy(char16_t* dest, const char16_t* source, uint32_t maxLen) {
    uint32_t i = 0;
    for (; i < maxLen && source[i]; ++i)
        dest[i] = source[i];
    dest[i] = 0;
    return dest;
}

// The returned end lets the next piece be appended there without measuring the text again.
char16_t* WStrECopy(char16_t* dest, const char16_t* source) {
    const uint32_t length = WStrLen(source);
    WStrMove(dest, source, length + 1);
    return dest + length;
}

char16_t* WStrPCopy(char16_t* dest, const AnsiString& source) {
    // The converted temporary lives until the end of the full expression, so its c_str() stays
    // valid during the copy.
    return WStrCopy(dest, StringToWideStringEx(source, DefaultSystemCodePage()).c_str());
}

char16_t* WStrPLCopy(char16_t* dest, const AnsiString& source, uint32_t maxLen) {
    return WStrLCopy(dest, StringToWideStringEx(source, DefaultSystemCodePage()).c_str(), maxLen);
}

char16_t* WStrCat(char16_t* dest, const char16_t* source) {
    WStrCopy(WStrEnd(dest), source);
    return dest;
}

char16_t* WStrLCat(char16_t* dest, const char16_t* source, uint32_t maxLen) {
    const uint32_t length = WStrLen(dest);
    // maxLen limits the whole text, not the part added: "ab" with "wxyz" and 5 leaves room for 3
    // units and gives "abwxy". A dest already that long stays unchanged.
    if (length < maxLen) WStrLCopy(dest + length, source, maxLen - length);
    return dest;
}

const char16_t* WStrScan(const char16_t* text, char16_t unit) {
    for (;; ++text) {
        // The unit is compared before the end is tested; the other way round, a search for NUL
        // would miss the terminator.
        if (*text == unit) return text;
        if (!*text) return nullptr;
    }
}

const char16_t* WStrRScan(const char16_t* text, char16_t unit) {
    const char16_t* found = nullptr;
    for (;; ++text) {
        if (*text == unit) found = text;
        if (!*text) return found;
    }
}

const char16_t* WStrPos(const char16_t* text, const char16_t* part) {
    // find would report an empty part at position 0, so empty texts are turned away beforehand.
    if (!text || !part || !*text || !*part) return nullptr;
    const std::u16string_view haystack(text);
    const size_t found = haystack.find(part);
    return found == std::u16string_view::npos ? nullptr : text + found;
}

int WStrComp(const char16_t* text1, const char16_t* text2) {
    return CompareCounted(text1, text2, INT32_MAX, 0);
}

int WStrIComp(const char16_t* text1, const char16_t* text2) {
    return CompareCounted(text1, text2, INT32_MAX, NORM_IGNORECASE);
}

int WStrLComp(const char16_t* text1, const char16_t* text2, uint32_t maxLen) {
    return CompareCounted(text1, text2, maxLen, 0);
}

int WStrLIComp(const char16_t* text1, const char16_t* text2, uint32_t maxLen) {
    return CompareCounted(text1, text2, maxLen, NORM_IGNORECASE);
}

char16_t* WStrUpper(char16_t* text) {
    Uc_CharUpperBuffW(text, WStrLen(text));
    return text;
}

char16_t* WStrLower(char16_t* text) {
    Uc_CharLowerBuffW(text, WStrLen(text));
    return text;
}

WideString WStrPas(const char16_t* text) { return text ? WideString(text) : WideString(); }

// The pointer leads into the string's own storage and is valid only until the string is changed in
// length or destroyed.
char16_t* WideLastChar(WideString& text) { return text.empty() ? nullptr : &text.back(); }

WideString WideQuotedStr(const WideString& text, char16_t quote) {
    WideString result;
    result.reserve(text.size() + 2);
    result += quote;
    for (const char16_t unit : text) {
        result += unit;
        // With the quote ' the text it's becomes 'it''s', which WideExtractQuotedStr reads back.
        if (unit == quote) result += quote;
    }
    result += quote;
    return result;
}

// Reading 'it''s',x with the quote ' gives it's and leaves p at the comma, so a caller can go on
// through a delimited list.
WideString WideExtractQuotedStr(const char16_t*& p, char16_t quote) {
    if (!p || *p != quote) return {};
    const char16_t* s = p + 1;
    WideString result;
    while (*s) {
        if (*s != quote) {
            result += *s++;
            continue;
        }
        // A quote not followed by another closes the text; the terminator counts as such a
        // follower, and reading s[1] stays within the buffer because *s is not the end.
        if (s[1] != quote) {
            p = s + 1;
            return result;
        }
        result += quote;
        s += 2;
    }
    p = s;
    return result;
}

WideString WideDequotedStr(const WideString& text, char16_t quote) {
    // Only this local pointer advances, so anything after the closing quote is dropped: 'a'b gives
    // a. A quoted empty text comes back with its quotes, as the empty result cannot be told from
    // an unquoted text.
    const char16_t* p = text.c_str();
    WideString result = WideExtractQuotedStr(p, quote);
    return result.empty() ? text : result;
}
