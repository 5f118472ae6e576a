#pragma once
// Plain, lenient UTF-16 <-> UTF-8 conversion for the runtime's own needs:
// file names at the operating system and exception texts for what().
// An unpaired surrogate or a malformed byte becomes U+FFFD.
#include "platform/rtl/string_types.h"

namespace rtl {

AnsiString Utf16ToUtf8(const WideString& text);
WideString Utf8ToUtf16(const AnsiString& text);

} // namespace rtl
