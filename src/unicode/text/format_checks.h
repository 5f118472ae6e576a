#pragma once
// Wide formatting that writes floating-point arguments through the 8-bit
// formatter, and checks that two format strings (a text and its translation)
// take the same arguments.
//
// Every specifier is read by one parser: "%", an optional index of 1 to 6
// digits and ":", an optional "-", an optional width ("*" or 1 to 6 digits),
// an optional "." and precision ("*" or 1 to 6 digits), and a type letter
// (D E F G M N P S U X in either case). "%%", and "%" before a blank or at
// the end, are not specifiers. A malformed specifier raises EFormatSpecError
// "Invalid Format Specifier: %s" with the text read so far and the rest.
#include <cstdint>
#include <initializer_list>

#include "platform/rtl/string_types.h"
#include "unicode/text/uc_exceptions.h"
#include "unicode/text/wide_format.h"

class EFormatSpecError : public EUcGeneralError {
public:
    using EUcGeneralError::EUcGeneralError;
};

WideString Uc_WideFormat(const WideString& format, std::initializer_list<TVarRec> args);
WideString Uc_WideFormat(const WideString& format, TVarRecs args);
void Uc_WideFmtStr(WideString& result, const WideString& format, TVarRecs args);
// Formats the first formatLength units of format into at most bufLen units
// of buffer (no NUL added); returns the units written.
uint32_t Uc_WideFormatBuf(char16_t* buffer, uint32_t bufLen, const char16_t* format,
                          uint32_t formatLength, TVarRecs args);

// The format with every floating-point specifier replaced by its text and
// every other specifier given its argument index.
WideString ReplaceFloatingArgumentsInFormatString(const WideString& format, TVarRecs args);

// The format with an index on every specifier; unchanged when it has one
// specifier without index and none with, or indexes on all of them.
WideString GetCanonicalFormatStr(const WideString& format);

// Raises EFormatSpecError "Number of format specifiers do not match." or
// "Argument types for index %d do not match. (%s <> %s)" at the first
// difference of the arguments the two formats take.
void CompareFormatStrings(const WideString& format1, const WideString& format2);
// The same comparison as a result; a malformed specifier still raises.
bool FormatStringsAreCompatible(const WideString& format1, const WideString& format2);
