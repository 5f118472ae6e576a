#pragma once
// Text, case, line and field helpers of the library, on 8-bit text (bytes of
// the system code page, or UTF-8 where a function says so) and wide text.
//
// Positions are 1-based; lengths count bytes or UTF-16 units. A blank is the
// space character alone. A line break is CR LF; the field functions end the
// first line at its first CR. Searches are exact and case-sensitive. Where a
// function changes a text in place it takes a pointer to it; the form taking
// the text by reference returns the changed copy. Nothing here throws, and
// nothing reads past the end of a text.
#include <cstdint>

#include "platform/rtl/string_types.h"

AnsiString WideToUtf8(const WideString& text);
// Malformed or cut UTF-8 gives an empty text.
WideString Utf8ToWide(const AnsiString& text);

AnsiString LowerText(const AnsiString& text);
WideString LowerWideText(const WideString& text);
WideString UpperWideText(const WideString& text);

// 0 lower case; 1 each word capitalised (a word starts after a blank, "-" or
// "."); 2 upper case; 3 folded to plain letters through Windows-1252
// (FoldAccents; a letter outside that page becomes a blank, whatever the
// system's page); any other mode leaves the text as it is.
void ChangeCase(WideString* text, uint8_t mode);
WideString ChangeCase(const WideString& text, uint8_t mode);
// "?" and every byte from 0x80 up without a plain letter become blanks; the
// accented letters of Windows-1252 become their plain letter.
void FoldAccents(AnsiString* text);

void TrimLeftText(AnsiString* text);
AnsiString TrimLeftText(const AnsiString& text);
void TrimRightText(AnsiString* text);
AnsiString TrimRightText(const AnsiString& text);
void TrimLeftWideText(WideString* text);
WideString TrimLeftWideText(const WideString& text);
void TrimRightWideText(WideString* text);
WideString TrimRightWideText(const WideString& text);
void RemoveBlanks(WideString* text);
WideString RemoveBlanks(const WideString& text);

// Replaces the first occurrence of key until none is left, searching again
// from the start each time. An empty key, or a new key holding the key, is
// traced and leaves the text unchanged; an empty new key removes every key.
void KVreplace(AnsiString* text, const AnsiString& key, const AnsiString& newKey);
AnsiString KVreplace(const AnsiString& text, const AnsiString& key, const AnsiString& newKey);
void KVreplace(WideString* text, const WideString& key, const WideString& newKey);
WideString KVreplace(const WideString& text, const WideString& key, const WideString& newKey);
// Removes every occurrence of key, also those that earlier removals bring together.
void RemoveAll(AnsiString* text, const AnsiString& key);
void RemoveAll(WideString* text, const WideString& key);
WideString RemoveAll(const WideString& text, const WideString& key);
WideString ReplaceFirst(const WideString& text, const WideString& key, const WideString& newKey);

// The first n characters; the whole text for a negative n or one past the end.
AnsiString LeftText(const AnsiString& text, int32_t n);
WideString LeftWideText(const WideString& text, int32_t n);
void TruncateWideText(WideString* text, int32_t n);
AnsiString ReverseText(const AnsiString& text);
WideString ReverseWideText(const WideString& text);
// 1-based position of the last occurrence; 0 when none or when key is empty.
int32_t LastPosition(const WideString& text, const WideString& key);
WideString TextBeforeLastBlank(const WideString& text);
WideString TextAfterLastBlank(const WideString& text);

// 0 for an empty text, else 1 + the number of CR LF pairs.
int32_t CountLines(const AnsiString& text);
int32_t CountWideLines(const WideString& text);
// The n-th line (from 1); empty when there is no such line.
AnsiString GetLine(const AnsiString& text, int32_t n);
WideString GetWideLine(const WideString& text, int32_t n);
// The n-th field (from 1) of the first line, cut at the separator; the
// enclosing string is dropped where it stands exactly at the field's start or
// end, then trailing blanks are dropped. Empty when there is no such field.
AnsiString GetField(const AnsiString& text, int32_t n, const AnsiString& separator,
                    const AnsiString& enclosing);
WideString GetWideField(const WideString& text, int32_t n, const WideString& separator,
                        const WideString& enclosing);

// The first letter of a sex text in several languages: Homme, Herr, Male;
// Dame, Femme, Frau, Woman, Lady.
bool IsMaleText(const WideString& text);
bool IsFemaleText(const WideString& text);
