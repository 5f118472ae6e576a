#pragma once
// TKVDialogRes: a form never shown that only carries the two glyphs of the
// dialogs' buttons, on its buttons BtnOk (the green tick) and BtnCancel (the
// red no-entry sign). CopyDialogGlyphs copies them out of a fresh one.
#include "controls/kv_button.h"
#include "platform/ui/form.h"

class TKVDialogRes : public TForm {
public:
    explicit TKVDialogRes(TComponent* owner);
    WideString ClassName() const override { return u"TKVDialogRes"; }

    TKVButton* BtnOk;
    TKVButton* BtnCancel;
};

// Copies the OK glyph into okImage and the Cancel glyph into cancelImage,
// each only when given.
void CopyDialogGlyphs(TPNGObject* okImage, TPNGObject* cancelImage);
