/*
 * Fills a host's editor table with one callable per module kind. Building the table makes no
 * dialog: each run of a callable makes a new one for the module it is given.
 */
#include "display/editors/module_dialogs.h"

#include "display/editors/bitmap_parameters_dialog.h"
#include "display/editors/grid_parameters_dialog.h"
#include "display/editors/shape_parameters_dialog.h"
#include "display/editors/text_parameters_dialog.h"
#include "display/modules/display_bitmap.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_shape.h"
#include "display/modules/display_text.h"
#include "display/modules/module_editors.h"
#include "foundation/smart_ptr.h"

namespace {

// The dialog of the module's kind, captioned, shown modally and released.
template <class TDialog, class TModule> TModuleEditors::TEditor Editor(const WideString& caption) {
    // The caption is captured by value because the callable can run after the temporary string
    // passed to Editor is gone.
    return [caption](TDisplayModule& module) {
        // Casting to a reference makes a module of another kind throw std::bad_cast before the
        // dialog's constructor runs, so no dialog opens on the wrong type.
        SmartPtr<TDialog> dialog(new TDialog(nullptr, &dynamic_cast<TModule&>(module)));
        dialog->SetCaption(caption);
        dialog->ShowModal();
    };
}

} // namespace

void AddModuleEditors(TModuleEditors& editors) {
    editors.Set(DISPLAY_MODULE_TEXT,
                Editor<TDialogDisplayTextParameters, TDisplayText>(u"Text parameters"));
    editors.Set(DISPLAY_MODULE_SHAPE,
                Editor<TDialogDisplayShapeParameters, TDisplayShape>(u"Shape parameters"));
    editors.Set(DISPLAY_MODULE_IMAGE,
                Editor<TDialogDisplayBitmapParameters, TDisplayBitmap>(u"Paramètre image"));
    editors.Set(DISPLAY_MODULE_GRID,
                Editor<TDialogDisplayGridParameters, TDisplayGrid>(u"Grid parameters"));
}
