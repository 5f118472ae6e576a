#include "display/modules/module_factory.h"

#include "display/modules/display_bitmap.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_shape.h"
#include "display/modules/display_text.h"

std::unique_ptr<TDisplayModule> CreateDisplayModule(int code, TDisplayHost& host) {
    switch (code) {
    case DISPLAY_MODULE_TEXT:
        return std::make_unique<TDisplayText>(host);
    case DISPLAY_MODULE_SHAPE:
        return std::make_unique<TDisplayShape>(host);
    case DISPLAY_MODULE_IMAGE:
        return std::make_unique<TDisplayBitmap>(host);
    case DISPLAY_MODULE_GRID:
        return std::make_unique<TDisplayGrid>(host);
    default:
        return nullptr;
    }
}

int GetDisplayModuleType(const TDisplayModule* module) {
    if (dynamic_cast<const TDisplayText*>(module)) return DISPLAY_MODULE_TEXT;
    if (dynamic_cast<const TDisplayShape*>(module)) return DISPLAY_MODULE_SHAPE;
    if (dynamic_cast<const TDisplayBitmap*>(module)) return DISPLAY_MODULE_IMAGE;
    if (dynamic_cast<const TDisplayGrid*>(module)) return DISPLAY_MODULE_GRID;
    return DISPLAY_MODULE_NONE;
}

void ListDisplayModuleTypes(std::map<int, WideString>& types) {
    types[DISPLAY_MODULE_TEXT] = u"TEXT";
    types[DISPLAY_MODULE_SHAPE] = u"SHAPE";
    types[DISPLAY_MODULE_IMAGE] = u"IMAGE";
    types[DISPLAY_MODULE_GRID] = u"GRID";
}
