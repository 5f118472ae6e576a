#pragma once
// Reading a whole text as a signed 32-bit integer, the way the platform's
// string-to-integer conversion does: leading blanks (spaces only), then an
// optional "+" or "-", then decimal digits up to the end of the text. Any
// other character, no digit at all, or a value outside 32 bits is not an
// integer. Nothing is read past the end of the text.
#include <cstdint>

#include "platform/rtl/string_types.h"

bool TryStrToInt(const AnsiString& text, int32_t& value);
bool TryStrToInt(const WideString& text, int32_t& value);

// The integer, or fallback when the text is not one.
int32_t StrToIntDef(const AnsiString& text, int32_t fallback);
int32_t StrToIntDef(const WideString& text, int32_t fallback);
