#pragma once
// The two text types of the whole system: UTF-16 code units and 8-bit bytes.
// WideString is never std::wstring, whose unit is 32 bits on Linux.
#include <string>

using WideString = std::u16string;
using AnsiString = std::string;
