#pragma once
// What the process gives the wide layer: its command line, its resource
// strings, and the switches of the process-wide replacements.
#include <cstdint>
#include <functional>

#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"
#include "unicode/text/wide_modules.h"

// Arguments after the program name, up to the first empty one.
int WideParamCount();
// Index 0 is the program's full path; empty beyond the last argument.
WideString WideParamStr(int index);

// A resource string: an identifier below 65536 is an entry of the module's
// string table; any other identifier is the address of a null-terminated
// 8-bit text (UTF-8 when it starts with EF BB BF, else the system code page).
struct TResStringRec {
    HMODULE Module = nullptr;
    uintptr_t Identifier = 0;
};

// Asked first when set: true and the text when it knows the string.
using TWideCustomLoadResString = std::function<bool(const TResStringRec& rec, WideString& text)>;
// Installs the hook (an empty one removes it); returns the previous one.
TWideCustomLoadResString SetWideCustomLoadResString(TWideCustomLoadResString hook);
// Installs a hook for the life of the guard.
using TScopedWideCustomLoadResString =
    rtl::TScopedHandler<TWideCustomLoadResString, &SetWideCustomLoadResString>;

// The text of the resource string; empty for an identifier of 0 or an entry
// that is not there. String-table entries are cut at 4096 units.
WideString WideLoadResString(const TResStringRec* rec);

// The process-wide replacements of the platform's conversions. On this
// system every conversion already uses the default code page and wide
// formatting already takes floats through Uc_WideFmtStr, so installing them
// only records the choice.
enum TUcSystemUpdate : uint8_t {
    tsWideResourceStrings = 1,
    tsFixImplicitCodePage = 2,
    tsFixWideStrConcat = 4,
    tsFixWideFormat = 8,
};
using TUcSystemUpdateSet = uint8_t;
void InstallUcSystemUpdates(TUcSystemUpdateSet updates);
TUcSystemUpdateSet InstalledUcSystemUpdates();
