/*
 * Loads the two button glyphs into a form that is never shown, and hands them out as copies.
 */
#include "dialogs/kv_dialog_res.h"

#include <memory>

#include "dialogs/dialog_images.h"
#include "png/png_object.h"

TKVDialogRes::TKVDialogRes(TComponent* owner) : TForm(owner) {
    BtnOk = new TKVButton(this);
    BtnOk->SetName(u"BtnOk");
    BtnOk->SetPngImage(OkGlyph().get());
    BtnCancel = new TKVButton(this);
    BtnCancel->SetName(u"BtnCancel");
    BtnCancel->SetPngImage(CancelGlyph().get());
}

void CopyDialogGlyphs(TPNGObject* okImage, TPNGObject* cancelImage) {
    // Without an owner the form is freed by the unique_ptr on return, so the glyphs are copied.
    const auto resources = std::make_unique<TKVDialogRes>(nullptr);
    if (okImage) okImage->Assign(&resources->BtnOk->PngImage());
    if (cancelImage) cancelImage->Assign(&resources->BtnCancel->PngImage());
}
