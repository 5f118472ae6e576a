#pragma once
// The Windows code pages other than Windows-1252 and the two UTF forms:
// the single-byte pages 874, 1250-1258 and the OEM pages 437, 850, 852 and
// 866 from one table of 256 units each, and the East Asian double-byte pages
// 932, 936, 949 and 950 through ICU's converters.
//
// Both ways are complete: every byte of a single-byte page reads as one unit
// (a byte the page leaves undefined as the C1 control or private-use unit
// that stands for it, U+F700 + the byte where ICU gives none) and converts
// back to itself; a unit a page cannot hold becomes '?', the platform's
// default character; a byte sequence a double-byte page does not map reads
// as U+FFFD. Every page keeps 0x00-0x7F as ASCII both ways, the double-byte
// ones included (where a byte below 0x80 may still end a pair).
#include "platform/rtl/string_types.h"

// True for the pages above.
bool IsConvertedCodePage(unsigned codePage);
// False, with an empty result, for a page that is not above.
bool CodePageBytesToWide(const AnsiString& bytes, unsigned codePage, WideString& text);
bool WideToCodePageBytes(const WideString& text, unsigned codePage, AnsiString& bytes);
