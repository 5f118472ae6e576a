#pragma once
// The layer's calls that hand wide text to the platform, named Uc_ and the
// platform's wide name. The wide path always runs here; calls without a
// counterpart on this system fail as the platform call would on failure.
//
// Case mapping works unit by unit from the Unicode character tables, so a
// text's length never changes: a unit whose mapping is not one unit (a
// surrogate, or a letter whose other case lies outside the basic plane)
// stays as it is.
#include <cstdint>

#include "platform/rtl/string_types.h"

// One unit in upper or lower case.
char16_t Uc_CharUpperW(char16_t unit);
char16_t Uc_CharLowerW(char16_t unit);
// A null-terminated text changed in place; returns the text.
char16_t* Uc_CharUpperW(char16_t* text);
char16_t* Uc_CharLowerW(char16_t* text);
// The first length units of a buffer changed in place; returns length.
uint32_t Uc_CharUpperBuffW(char16_t* buffer, uint32_t length);
uint32_t Uc_CharLowerBuffW(char16_t* buffer, uint32_t length);

// A copy of the text in upper or lower case, of the same length.
WideString Uc_WideUpperCase(const WideString& text);
WideString Uc_WideLowerCase(const WideString& text);
