#pragma once
// TDialogDisplayGridParameters: the dialog of a grid module: the grid kind,
// position, the data rows (count, height, the two alternating colours, font,
// lines), the title row (count, height, colour, font), the column width
// copies and the rank and bib marks with their colours.
#include <array>

#include "display/editors/module_parameters_dialog.h"
#include "platform/graphics/colors.h"

class TDisplayGrid;
class TFont;

class TDialogDisplayGridParameters : public TDialogModuleParameters {
public:
    TDialogDisplayGridParameters(TComponent* owner, TDisplayGrid* module);
    WideString ClassName() const override { return u"TDialogDisplayGridParameters"; }

    void CBTypeChange(TObject* sender);
    void EditRowCountChange(TObject* sender);
    void EditRowHeightChange(TObject* sender);
    void EditBkColor1Change(TObject* sender);
    void EditBkColor2Change(TObject* sender);
    void EditLinesColorChange(TObject* sender);
    void CBHorzLinesClick(TObject* sender);
    void CBVertLinesClick(TObject* sender);
    void EditFixedRowsChange(TObject* sender);
    void EditFixedColorChange(TObject* sender);
    void EditFontChange(TObject* sender);
    void EditFontColorChange(TObject* sender);
    void EditFixedFontChange(TObject* sender);
    void EditFixedFontColorChange(TObject* sender);
    void EditFixedRowHeightChange(TObject* sender);
    void CBSynchroColWidthsClick(TObject* sender);
    void CBSpecRnkClick(TObject* sender);
    void CBSpecNumClick(TObject* sender);
    // Index 0 to 2: SPEC_RNK_COLOR1 to 3, SPEC_NUM_COLOR1 to 3.
    void EditSpecRnkColorChange(int index);
    void EditSpecNumColorChange(int index);

    TDisplayGrid* Module;
    TKVComboBox* CBType;
    TKVGroupBox* GBLines;
    TKVEditNum* EditRowCount;
    TKVEditNum* EditRowHeight;
    TKVEditColor* EditBkColor1;
    TKVEditColor* EditBkColor2;
    TKVEditFont* EditFont;
    TKVEditColor* EditFontColor;
    TKVEditColor* EditLinesColor;
    TKVCheckBox* CBHorzLines;
    TKVCheckBox* CBVertLines;
    TKVGroupBox* GBTitles;
    TKVEditNum* EditFixedRows;
    TKVEditNum* EditFixedRowHeight;
    TKVEditColor* EditFixedColor;
    TKVEditFont* EditFixedFont;
    TKVEditColor* EditFixedFontColor;
    TKVCheckBox* CBSynchroColWidths;
    TKVGroupBox* GBSpecific;
    TKVCheckBox* CBSpecRnk;
    std::array<TKVEditColor*, 3> EditSpecRnkColor{};
    TKVCheckBox* CBSpecNum;
    std::array<TKVEditColor*, 3> EditSpecNumColor{};

private:
    void BuildLines();
    void BuildTitles();
    void BuildSpecific();
    void Fill();
    void Hook();
    void Repaint();
    // A font editor's choice taken into the module's font, its colour shown.
    void TakeFont(TKVEditFont& edit, TKVEditColor& colorEdit, TFont& font);
    // A colour given to a font editor's font and the module's font.
    void TakeFontColor(TKVEditFont& edit, const TKVEditColor& colorEdit, TFont& font);
    std::array<TColor*, 3> SpecRankColors();
    std::array<TColor*, 3> SpecNumColors();
};
