#pragma once
// Conversions between wide (UTF-16) text and 8-bit text: UTF-8, UTF-7, the
// Windows code pages (Windows-1252 from the table of this unit, the others
// through code_pages.h), the system's ANSI code page among them, and raw
// UCS-2 bytes, with the platform test that every wide-or-8-bit choice of the
// layer reads.
//
// A wide text is a counted sequence of UTF-16 units: a surrogate pair is two
// units and is never joined or checked, except that a 4-byte UTF-8 sequence
// decodes to its pair. Nothing here reads past the end of its input.
#include <cstdint>

#include "platform/rtl/string_types.h"

// The platform test, fixed: the wide path of every call is the one that runs.
inline constexpr bool Win32PlatformIsUnicode = true;
inline constexpr bool Win32PlatformIsXP = true;

// Code pages understood by the conversions besides the Windows pages (874,
// 1250-1258, 932, 936, 949, 950 and the OEM pages 437, 850, 852, 866).
// CP_ACP is the system ANSI code page.
inline constexpr unsigned CP_ACP = 0;
inline constexpr unsigned CP_WINDOWS_1252 = 1252;
inline constexpr unsigned CP_UTF7 = 65000;
inline constexpr unsigned CP_UTF8 = 65001;

// The code page of every implicit conversion: CP_ACP.
unsigned DefaultSystemCodePage();
// The page CP_ACP stands for: Windows-1252 until a program sets another, as
// the display does from the language of its settings (a Polish board reads
// and writes its 8-bit files in 1250, a Russian one in 1251). False, and
// nothing changed, for a page the conversions do not know.
unsigned SystemAnsiCodePage();
bool SetSystemAnsiCodePage(unsigned codePage);

// Three bytes per unit from U+0800 up, surrogates included, so a character
// outside the basic plane gives two three-byte sequences.
AnsiString WideStringToUTF8(const WideString& text);
// Lenient about lead bytes and overlong forms, but a following byte outside
// 80..BF or a sequence cut by the end makes the whole result empty.
WideString UTF8ToWideString(const AnsiString& text);

// RFC 2152 with the optional direct characters written directly.
AnsiString WideStringToUTF7(const WideString& text);
// Raises EUcGeneralError "Invalid UTF7" on malformed input.
WideString UTF7ToWideString(const AnsiString& text);

// Any Windows code page above, 0 (the system's), 65000 (UTF-7) and 65001
// (UTF-8). Characters a page cannot hold narrow to '?', the platform's
// default character; every byte of a single-byte page reads as one unit and
// converts back to itself. Any other code page gives an empty text.
WideString StringToWideStringEx(const AnsiString& text, unsigned codePage);
AnsiString WideStringToStringEx(const WideString& text, unsigned codePage);
// Bytes of a Windows code page (0 the system's) as StringToWideStringEx
// reads them. False, leaving text empty, for a page unknown here.
bool WindowsCodePageToWide(const AnsiString& bytes, unsigned codePage, WideString& text);
// The same in the default code page.
WideString FromDefaultCodePage(const AnsiString& text);
AnsiString ToDefaultCodePage(const WideString& text);

// One Windows-1252 byte and back; a unit outside the page gives false.
char16_t Windows1252ToWideChar(unsigned char byte);
bool WideCharToWindows1252(char16_t unit, char& byte);

// True when the default code page holds the unit, or the whole text (it
// converts there and back unchanged).
bool IsWideCharMappableToAnsi(char16_t unit);
bool IsWideStringMappableToAnsi(const WideString& text);

// The ANSI code page of a font character set (ANSI_CHARSET 0 gives 1252,
// RUSSIAN_CHARSET 204 gives 1251...); DEFAULT_CHARSET, OEM_CHARSET and
// unknown sets raise EOSError, as the platform's lookup fails on them.
unsigned CharSetToCodePage(unsigned charSet);
// The locale's default ANSI code page, as a Windows of its language has it
// (1250 for Polish 0x0415, 1251 for Russian 0x0419, 932 for Japanese
// 0x0411...); the system's for the default locales and for an identifier
// that is not known.
unsigned LCIDToCodePage(uint32_t locale);
// The code page of the keyboard layout, the user's default locale's: the
// system's.
unsigned KeyboardCodePage();
// A key character: units from 256 up unchanged, a lower one read as a byte
// of the keyboard code page (control characters stay what they are).
char16_t KeyUnicode(char16_t key);

// The bytes reinterpreted: two bytes per unit, low byte first (an odd last
// byte is dropped).
WideString UCS2ToWideString(const AnsiString& bytes);
AnsiString WideStringToUCS2(const WideString& text);
// Exchanges the two bytes of every unit in place, up to the first NUL unit.
void StrSwapByteOrder(char16_t* text);
