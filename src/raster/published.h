#pragma once
// Published properties and SmartAssign. A class that takes part lists its
// published properties, inherited ones included, in a table of name, kind,
// getter and setter (or, for a class-kind property, the object it holds),
// and answers it through TPublished. SmartAssign copies one object's listed
// properties onto another by name.
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/rtl/component.h"
#include "platform/rtl/exceptions.h"

enum TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray
};
using TTypeKinds = uint32_t; // bit n for kind n
inline constexpr TTypeKinds tkAny = (1u << (tkDynArray + 1)) - 1;
// What every assignment of the library copies: all kinds but the unknown one
// and methods.
inline constexpr TTypeKinds tkProperties = tkAny & ~(1u << tkUnknown) & ~(1u << tkMethod);

// Ordinals (integers, enumerations, sets, characters) as int64_t, floats as
// double, texts as WideString; never names.
using TPropValue = std::variant<int64_t, double, WideString>;

struct TPropInfo {
    const char16_t* Name;
    TTypeKind Kind;
    TPropValue (*Get)(const TPersistent& Self) = nullptr;
    // Null for a read-only property.
    void (*Set)(TPersistent& Self, const TPropValue& Value) = nullptr;
    // The object a class-kind property holds, or null.
    TPersistent* (*Object)(const TPersistent& Self) = nullptr;
};

// A property read and written through a class's member functions: an
// ordinal (integer or enumeration) goes as int64_t, a float as double, a
// text as WideString.
template <class K, auto Get, auto Set>
constexpr TPropInfo MemberProperty(const char16_t* Name, TTypeKind Kind) {
    using T = std::remove_cvref_t<decltype((std::declval<const K&>().*Get)())>;
    return {Name, Kind,
            [](const TPersistent& S) -> TPropValue {
                T v = (static_cast<const K&>(S).*Get)();
                if constexpr (std::is_floating_point_v<T>)
                    return double(v);
                else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
                    return int64_t(v);
                else
                    return v;
            },
            [](TPersistent& S, const TPropValue& V) {
                K& self = static_cast<K&>(S);
                if constexpr (std::is_floating_point_v<T>)
                    (self.*Set)(T(std::get<double>(V)));
                else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
                    (self.*Set)(T(std::get<int64_t>(V)));
                else
                    (self.*Set)(std::get<T>(V));
            }};
}

class TPublished {
public:
    virtual std::span<const TPropInfo> PublishedProperties() const = 0;

protected:
    ~TPublished() = default;
};

// A property the destination does not have.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};

// Copies Src's published properties whose kind is in TypeKinds onto Dst's of
// the same names, in the order of Src's table: a class-kind property's object
// takes the other's through Assign when both objects exist (else it is
// skipped); any other property is read and written as a value. A property Dst
// lacks raises EPropertyError "La propriété <name> n'existe pas" (those copied
// before stay copied); one Dst cannot write is left as it is.
void SmartAssign(const TPersistent* Src, TPersistent* Dst, TTypeKinds TypeKinds = tkProperties);
