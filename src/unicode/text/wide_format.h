#pragma once
// The platform's formatting of text from a format and typed arguments.
//
// A specifier is "%" [index ":"] ["-"] [width] ["." precision] type, the type
// one of d u x e f g n m p s in either case; "*" in place of the index, the
// width or the precision takes it from the next argument. "%%" gives "%", and
// a "%" before a blank or at the end stays as it is. An index moves the
// argument position, so "%d %d %0:d %d" of 10 and 20 gives "10 20 10 20".
//
// d: integer, precision = least digits; u: the same unsigned; x: upper-case
// hexadecimal; e: "-d.ddddE+ddd" with precision digits (15); f: fixed with
// precision decimals (2); g: shortest of fixed and scientific with precision
// significant digits (15); n: as f with thousands separators; m: money in the
// settings' currency form (precision overrides the currency decimals);
// p: a pointer in hexadecimal; s: a text or character, precision = most units.
// The result is padded with blanks to the width, on the left unless "-".
//
// A specifier that is malformed or does not fit its argument raises
// EConvertError "Format '%s' incorrect ou incompatible avec l'argument", a
// missing argument "Aucun argument pour le format '%s'" (the whole format).
// Widths and precisions are at most 999999.
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/rtl/format_settings.h"
#include "platform/rtl/string_types.h"
#include "unicode/text/var_rec.h"

using TVarRecs = std::span<const TVarRec>;

WideString WideFormat(std::u16string_view format, std::initializer_list<TVarRec> args);
WideString WideFormat(std::u16string_view format, TVarRecs args, const TFormatSettings& settings);

// The 8-bit formatter: format and texts in the system code page.
AnsiString Format(std::string_view format, std::initializer_list<TVarRec> args);
AnsiString Format(std::string_view format, TVarRecs args, const TFormatSettings& settings);

inline TVarRecs VarRecs(std::initializer_list<TVarRec> args) {
    return TVarRecs(args.begin(), args.size());
}
