#include "unicode/text/wide_platform.h"

#include <unicode/uchar.h>

namespace {

bool IsSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The mapping of one unit when it is one unit; else the unit unchanged.
char16_t KeepOneUnit(char16_t unit, UChar32 mapped)
{
    return mapped <= 0xFFFF ? static_cast<char16_t>(mapped) : unit;
}

} // namespace

char16_t Uc_CharUpperW(char16_t unit)
{
    if (unit < 0x80)
        return (unit >= u'a' && unit <= u'z') ? char16_t(unit - 0x20) : unit;
    return IsSurrogate(unit) ? unit : KeepOneUnit(unit, u_toupper(unit));
}

char16_t Uc_CharLowerW(char16_t unit)
{
    if (unit < 0x80)
        return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + 0x20) : unit;
    return IsSurrogate(unit) ? unit : KeepOneUnit(unit, u_tolower(unit));
}

char16_t* Uc_CharUpperW(char16_t* text)
{
    for (char16_t* p = text; p && *p; ++p)
        *p = Uc_CharUpperW(*p);
    return text;
}

char16_t* Uc_CharLowerW(char16_t* text)
{
    for (char16_t* p = text; p && *p; ++p)
        *p = Uc_CharLowerW(*p);
    return text;
}

uint32_t Uc_CharUpperBuffW(char16_t* buffer, uint32_t length)
{
    for (uint32_t i = 0; buffer && i < length; ++i)
        buffer[i] = Uc_CharUpperW(buffer[i]);
    return length;
}

uint32_t Uc_CharLowerBuffW(char16_t* buffer, uint32_t length)
{
    for (uint32_t i = 0; buffer && i < length; ++i)
        buffer[i] = Uc_CharLowerW(buffer[i]);
    return length;
}

WideString Uc_WideUpperCase(const WideString& text)
{
    WideString result = text;
    Uc_CharUpperBuffW(result.data(), static_cast<uint32_t>(result.size()));
    return result;
}

WideString Uc_WideLowerCase(const WideString& text)
{
    WideString result = text;
    Uc_CharLowerBuffW(result.data(), static_cast<uint32_t>(result.size()));
    return result;
}
