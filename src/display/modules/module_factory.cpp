/*
 * Ties each module code to its name and its maker in one constant table, which the lookup, the
 * creation and the listing all read. Creating a module finds the row of the code and calls its
 * maker, so a further kind needs a row here and no change to the functions.
 */
#include "display/modules/module_factory.h"

#include "display/modules/display_bitmap.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_shape.h"
#include "display/modules/display_text.h"

namespace {

// A constructor has no address, so each class gets a function of the same signature whose pointer
// fits in the table.
template <class TModule> std::unique_ptr<TDisplayModule> MakeModule(TDisplayHost& host) {
    return std::make_unique<TModule>(host);
}

constexpr TDisplayModuleKind kModuleKinds[] = {
    {DISPLAY_MODULE_TEXT, u"TEXT", &MakeModule<TDisplayText>},
    {DISPLAY_MODULE_SHAPE, u"SHAPE", &MakeModule<TDisplayShape>},
    {DISPLAY_MODULE_IMAGE, u"IMAGE", &MakeModule<TDisplayBitmap>},
    {DISPLAY_MODULE_GRID, u"GRID", &MakeModule<TDisplayGrid>},
};

} // namespace

std::span<const TDisplayModuleKind> DisplayModuleKinds() { return kModuleKinds; }

// The result points into a table of static storage: it stays valid for the whole run and is not to
// be freed.
const TDisplayModuleKind* FindDisplayModuleKind(int code) {
    for (const TDisplayModuleKind& kind : kModuleKinds)
        if (kind.Code == code) return &kind;
    return nullptr;
}

std::unique_ptr<TDisplayModule> CreateDisplayModule(int code, TDisplayHost& host) {
    const TDisplayModuleKind* kind = FindDisplayModuleKind(code);
    return kind ? kind->Make(host) : nullptr;
}

int GetDisplayModuleType(const TDisplayModule* module) {
    return module ? module->GetTypeCode() : DISPLAY_MODULE_NONE;
}

void ListDisplayModuleTypes(std::map<int, WideString>& types) {
    for (const TDisplayModuleKind& kind : kModuleKinds)
        types[kind.Code] = kind.Name;
}
