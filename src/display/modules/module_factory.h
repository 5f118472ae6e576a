#pragma once
// The one place where the module kinds are named together: a module from its
// type code, the code of a module, and the codes with their names for the
// layout editor's New command.
#include <map>
#include <memory>

#include "platform/rtl/string_types.h"

class TDisplayHost;
class TDisplayModule;

// A new module of the code for the host's board, with its construction
// defaults, attached to no window: 1 text, 2 shape, 3 image, 11 grid; null for
// any other code.
std::unique_ptr<TDisplayModule> CreateDisplayModule(int code, TDisplayHost& host);
// 1, 2, 3 or 11 by the module's class; 0 for anything else, null included.
int GetDisplayModuleType(const TDisplayModule* module);
// Sets 1 "TEXT", 2 "SHAPE", 3 "IMAGE" and 11 "GRID"; other entries stay.
void ListDisplayModuleTypes(std::map<int, WideString>& types);
