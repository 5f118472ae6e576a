#include "display/modules/module_editors.h"

#include <utility>

#include "display/modules/display_module.h"

void TModuleEditors::Set(int typeCode, TEditor editor) {
    if (editor)
        FEditors[typeCode] = std::move(editor);
    else
        FEditors.erase(typeCode);
}

bool TModuleEditors::Edit(TDisplayModule& module) const {
    const auto found = FEditors.find(module.GetTypeCode());
    if (found == FEditors.end()) return false;
    // A copy: the dialog may change the table while it runs.
    const TEditor editor = found->second;
    editor(module);
    return true;
}
