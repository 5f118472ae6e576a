#pragma once
// TDialogDisplayShapeParameters: the dialog of a shape module: position, the
// shape, its fill, its outline width and colour, and the text data source
// that decides its visibility ("-": always visible).
#include "display/editors/module_parameters_dialog.h"

class TDisplayShape;

class TDialogDisplayShapeParameters : public TDialogModuleParameters {
public:
    TDialogDisplayShapeParameters(TComponent* owner, TDisplayShape* module);
    WideString ClassName() const override { return u"TDialogDisplayShapeParameters"; }

    void CBShapeChange(TObject* sender);
    void EditBrushColorChange(TObject* sender);
    void EditPenWidthChange(TObject* sender);
    void EditPenColorChange(TObject* sender);
    void CBVisibleChange(TObject* sender);

    TDisplayShape* Module;
    TKVGroupBox* GBAppearance;
    TKVComboBox* CBShape;
    TKVEditColor* EditBrushColor;
    TKVEditNum* EditPenWidth;
    TKVEditColor* EditPenColor;
    TKVComboBox* CBVisible;

private:
    void Fill();
    void Hook();
};
