#pragma once
// One typed argument of a format: an integer, a floating-point value, a text,
// a character, a pointer or a boolean. Texts are held by view, so an argument
// list lives no longer than the call it is written in:
//   WideFormat(u"%s : %d", {name, count})
#include <concepts>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/rtl/string_types.h"

class TVarRec {
public:
    enum TVarType {
        vtInteger,
        vtInt64,
        vtExtended,
        vtWideString,
        vtAnsiString,
        vtWideChar,
        vtChar,
        vtPointer,
        vtBoolean
    };

    // Integers that fit 32 signed bits are vtInteger; 32-bit unsigned and
    // 64-bit ones are vtInt64, keeping their value.
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, char16_t>)
        TVarRec(T value)
        : FType(sizeof(T) < 4 || (sizeof(T) == 4 && std::is_signed_v<T>) ? vtInteger : vtInt64),
          FInt(static_cast<int64_t>(value)) {}
    template <std::floating_point T>
    TVarRec(T value) : FType(vtExtended), FFloat(static_cast<double>(value)) {}
    TVarRec(bool value) : FType(vtBoolean), FInt(value) {}
    TVarRec(char value) : FType(vtChar), FInt(static_cast<unsigned char>(value)) {}
    TVarRec(char16_t value) : FType(vtWideChar), FInt(value) {}
    TVarRec(const WideString& value) : FType(vtWideString), FWide(value) {}
    TVarRec(const char16_t* value) : FType(vtWideString), FWide(value ? value : u"") {}
    TVarRec(std::u16string_view value) : FType(vtWideString), FWide(value) {}
    TVarRec(const AnsiString& value) : FType(vtAnsiString), FAnsi(value) {}
    TVarRec(const char* value) : FType(vtAnsiString), FAnsi(value ? value : "") {}
    TVarRec(std::string_view value) : FType(vtAnsiString), FAnsi(value) {}
    TVarRec(const void* value)
        : FType(vtPointer), FInt(static_cast<int64_t>(reinterpret_cast<uintptr_t>(value))) {}

    TVarType Type() const { return FType; }
    bool IsInteger() const { return FType == vtInteger || FType == vtInt64; }
    // The integer, boolean, character or pointer value.
    int64_t AsInt64() const { return FInt; }
    double AsFloat() const { return FFloat; }
    std::u16string_view AsWide() const { return FWide; }
    std::string_view AsAnsi() const { return FAnsi; }

private:
    TVarType FType;
    int64_t FInt = 0;
    double FFloat = 0;
    std::u16string_view FWide;
    std::string_view FAnsi;
};
