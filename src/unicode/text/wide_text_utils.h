#pragma once
// Text functions of the wide layer: search and replace, line breaks, word
// wrapping, lists of null-separated texts and character classes. Positions
// are 1-based; case changes are those of Uc_WideUpperCase / Uc_WideLowerCase.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rtl/string_types.h"

// The last unit of the text; 0 when it is empty.
char16_t UcWideLastChar(const WideString& text);
// Position of part in text without regard to case; 0 when absent.
int WideTextPos(const WideString& part, const WideString& text);

inline constexpr unsigned rfReplaceAll = 1;
inline constexpr unsigned rfIgnoreCase = 2;

// Replaces the first (or with rfReplaceAll every) occurrence of oldPattern.
// With wholeWord, only an occurrence with a blank, a punctuation character or
// the text's end on each side. An empty oldPattern replaces nothing.
WideString Uc_WideStringReplace(const WideString& text, const WideString& oldPattern,
                                const WideString& newPattern, unsigned flags,
                                bool wholeWord = false);

// True for a text starting with "{\rtf" or "{urtf", in any case.
bool IsRTF(const WideString& text);

enum TUcTextLineBreakStyle { tlbsLF, tlbsCRLF, tlbsCR };

// Every break (CR LF, CR, LF, U+2028; LF CR is two) written in the style.
WideString UcAdjustLineBreaks(const WideString& text, TUcTextLineBreakStyle style = tlbsCRLF);
int UcAdjustLineBreaksLength(const WideString& text, TUcTextLineBreakStyle style = tlbsCRLF);

// Inserts breakText so that lines stay within maxCol where the text allows:
// a line is cut after its last break character (one of breakChars) and never
// inside a run between single or double quotes; breaks already in the text
// are kept.
WideString WideWrapText(const WideString& text, const WideString& breakText,
                        std::string_view breakChars, int maxCol);
// Cut after blanks, "-" and tabs, with CR LF.
WideString WideWrapText(const WideString& text, int maxCol);

// A list of texts, each ended by a NUL, the list ended by an empty text.
// The whole list with its final NULs.
WideString ExtractStringArrayStr(const char16_t* buffer);
// The text at p up to the separator, p moved past it; without a separator
// the rest of the text, p left at its NUL.
WideString ExtractStringFromStringArray(const char16_t*& p, char16_t separator = 0);
// The texts up to the first empty one.
std::vector<WideString> ExtractStringsFromStringArray(const char16_t* p, char16_t separator = 0);

// Character classes of the regional settings.
bool IsWideCharUpper(char16_t unit);
bool IsWideCharLower(char16_t unit);
bool IsWideCharDigit(char16_t unit);
bool IsWideCharSpace(char16_t unit);
bool IsWideCharPunct(char16_t unit);
bool IsWideCharCntrl(char16_t unit);
bool IsWideCharBlank(char16_t unit);
bool IsWideCharXDigit(char16_t unit);
bool IsWideCharAlpha(char16_t unit);
bool IsWideCharAlphaNumeric(char16_t unit);
