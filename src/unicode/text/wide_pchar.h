#pragma once
// Null-terminated wide buffers: the wide twins of the platform's 8-bit
// string functions, and the quoting rules of delimited text. Lengths are
// counts of UTF-16 units.
#include <cstdint>

#include "platform/rtl/string_types.h"

// A buffer of size units preceded by a header holding its size (std::bad_alloc
// when the size does not fit it); only buffers of WStrAlloc and WStrNew go to
// WStrBufSize and WStrDispose.
char16_t* WStrAlloc(uint32_t size);
uint32_t WStrBufSize(const char16_t* buffer);
char16_t* WStrNew(const char16_t* text); // null for null
void WStrDispose(char16_t* buffer);      // null is ignored

char16_t* WStrMove(char16_t* dest, const char16_t* source, uint32_t count); // overlapping allowed
uint32_t WStrLen(const char16_t* text);
char16_t* WStrEnd(char16_t* text);
const char16_t* WStrEnd(const char16_t* text);
char16_t* WStrCopy(char16_t* dest, const char16_t* source);
// At most maxLen units, then a NUL: dest holds maxLen + 1 units.
char16_t* WStrLCopy(char16_t* dest, const char16_t* source, uint32_t maxLen);
// Returns the position of the new NUL.
char16_t* WStrECopy(char16_t* dest, const char16_t* source);
// An 8-bit text in the system code page, copied.
char16_t* WStrPCopy(char16_t* dest, const AnsiString& source);
char16_t* WStrPLCopy(char16_t* dest, const AnsiString& source, uint32_t maxLen);
char16_t* WStrCat(char16_t* dest, const char16_t* source);
// Appends at most maxLen - WStrLen(dest) units and a NUL.
char16_t* WStrLCat(char16_t* dest, const char16_t* source, uint32_t maxLen);
// First / last position of the unit; NUL finds the terminator; null when absent.
const char16_t* WStrScan(const char16_t* text, char16_t unit);
const char16_t* WStrRScan(const char16_t* text, char16_t unit);
// First position of part; null when either is null or empty.
const char16_t* WStrPos(const char16_t* text, const char16_t* part);
inline const char16_t* Uc_WStrPos(const char16_t* text, const char16_t* part) {
    return WStrPos(text, part);
}

// Locale comparison (negative, 0, positive), case-sensitive or not; the L
// forms over at most maxLen units of each text (INT32_MAX: whole texts).
int WStrComp(const char16_t* text1, const char16_t* text2);
inline int Uc_WStrComp(const char16_t* text1, const char16_t* text2) {
    return WStrComp(text1, text2);
}
int WStrIComp(const char16_t* text1, const char16_t* text2);
int WStrLComp(const char16_t* text1, const char16_t* text2, uint32_t maxLen);
int WStrLIComp(const char16_t* text1, const char16_t* text2, uint32_t maxLen);

// Case changed in place; returns the text.
char16_t* WStrUpper(char16_t* text);
char16_t* WStrLower(char16_t* text);
WideString WStrPas(const char16_t* text); // empty for null

// The last unit of the string; null when it is empty.
char16_t* WideLastChar(WideString& text);

// The text between two quote units, inner quote units doubled.
WideString WideQuotedStr(const WideString& text, char16_t quote);
// At a quote unit: the text up to the closing quote with doubled quotes made
// single, p left after the closing quote. Without a closing quote the rest of
// the text is taken and p left at its end. Not at a quote: empty, p unchanged.
WideString WideExtractQuotedStr(const char16_t*& p, char16_t quote);
// The unquoted text, or the text itself when that is empty.
WideString WideDequotedStr(const WideString& text, char16_t quote);
