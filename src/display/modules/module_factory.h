#pragma once
// The one place where the module kinds are named together: the table of
// kinds (code, name, maker) that making a module from its code, the models
// and the copy buffer, the layout editor's New command and the names of the
// kinds all read.
#include <map>
#include <memory>
#include <span>

#include "platform/rtl/string_types.h"

class TDisplayHost;
class TDisplayModule;

// A kind of module: its type code, as models and the copy buffer store it,
// its type name, and what makes a module of it for a host's board.
struct TDisplayModuleKind {
    int Code;
    const char16_t* Name;
    std::unique_ptr<TDisplayModule> (*Make)(TDisplayHost& host);
};

// Every kind, in code order: 1 text, 2 shape, 3 image, 11 grid.
std::span<const TDisplayModuleKind> DisplayModuleKinds();
// The kind of the code; null for any other code.
const TDisplayModuleKind* FindDisplayModuleKind(int code);

// A new module of the code for the host's board, with its construction
// defaults, attached to no window; null for a code of no kind.
std::unique_ptr<TDisplayModule> CreateDisplayModule(int code, TDisplayHost& host);
// The code the module says it is; 0 for null.
int GetDisplayModuleType(const TDisplayModule* module);
// Sets every kind's code to its name; other entries stay.
void ListDisplayModuleTypes(std::map<int, WideString>& types);
