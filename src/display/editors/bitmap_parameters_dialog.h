#pragma once
// TDialogDisplayBitmapParameters: the dialog of an image module: position,
// what it paints (a picture file, the built-in logos, the user logos), the
// picture file with the start directory's bitmaps offered, stretching and
// the alignment in both directions.
#include <vector>

#include "display/editors/module_parameters_dialog.h"

class TDisplayBitmap;
class TKVComboBoxText;

class TDialogDisplayBitmapParameters : public TDialogModuleParameters {
public:
    TDialogDisplayBitmapParameters(TComponent* owner, TDisplayBitmap* module);
    WideString ClassName() const override { return u"TDialogDisplayBitmapParameters"; }

    void CBTypeChange(TObject* sender);
    void CBFileChange(TObject* sender);
    void CBStretchClick(TObject* sender);
    void CBAlignHorzChange(TObject* sender);
    void CBAlignVertChange(TObject* sender);

    TDisplayBitmap* Module;
    TKVGroupBox* GBAppearance;
    TKVComboBox* CBType;
    TKVComboBoxText* CBFile;
    TKVCheckBox* CBStretch;
    TKVComboBox* CBAlignHorz;
    TKVComboBox* CBAlignVert;

private:
    void Fill();
    void Hook();
};

// The names of the directory's files whose extension is "bmp" in any case,
// in ascending order.
void ListBitmapFiles(std::vector<WideString>& names, const WideString& directory);
