/*
 * Builds the settings form of one grid module and carries each change straight into the module and
 * the string grid it shows. The constructor lays out the controls, Fill loads them from the
 * module, and Hook attaches the handlers last. From then on a handler reads its own control,
 * stores the value in the module or its grid, and asks for a repaint where plain data was changed.
 * Each font has two linked editors, one for the font and one for its colour, so a change in either
 * is passed on to the other.
 */
#include "display/editors/grid_parameters_dialog.h"

#include "controls/kv_combo_box.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_pickers.h"
#include "controls/kv_std_controls.h"
#include "controls/kv_string_grid.h"
#include "display/live/mediator.h"
#include "display/modules/display_grid.h"

namespace {

// Changes one option bit and writes the whole set back, so the other bits stay as they were:
// clearing goHorzLine leaves goVertLine as it is.
void SetGridOption(TKVStringGrid& grid, uint32_t option, bool on) {
    grid.SetOptions(on ? grid.Options() | option : grid.Options() & ~option);
}

} // namespace

// The base class is given the module's grid, so module must not be null: it is used before the
// body runs.
TDialogDisplayGridParameters::TDialogDisplayGridParameters(TComponent* owner, TDisplayGrid* module)
    : TDialogModuleParameters(owner, module->GetGrid(), "TDialogDisplayGridParameters"),
      Module(module) {
    SetClientWidth(744);
    SetClientHeight(390);
    AddLabel(this, "LabelType", u"Type :", 16, 12);
    // Maps the codes that GridType holds to the captions shown; CBTypeChange stores the chosen
    // code back unchanged.
    std::map<int, WideString> types;
    TMediator::ListGridTypes(types);
    CBType = AddComboBox(this, 80, 8, 288, types);
    // The position group already exists when this body runs; it is moved down to leave the top of
    // the dialog to the type box at 8.
    GBPosition->SetTop(40);
    BuildLines();
    BuildTitles();
    BuildSpecific();
    // Loading comes before hooking so that filling the controls cannot run the handlers.
    // EditRowHeightChange, for one, would write the data rows' height over the title row's own.
    Fill();
    Hook();
}

namespace {

// The top of row n (from 0) of a group.
int RowTop(int n) { return 20 + 26 * n; }

} // namespace

// Rows are 26 pixels apart and a label sits 4 below the top of its editor so that the texts line
// up: row 3 has its editor at 20 + 78 = 98 and its label at 102.
void TDialogDisplayGridParameters::BuildLines() {
    GBLines = AddGroup(this, "GBLines", u"Lignes", 8, 126, 360, 210);
    AddLabel(GBLines, "LabelRowCount", u"Nombre de lignes :", 12, RowTop(0) + 4);
    EditRowCount = AddEditNum(GBLines, 150, RowTop(0), 2, 99);
    AddLabel(GBLines, "LabelRowHeight", u"Hauteur des lignes :", 12, RowTop(1) + 4);
    EditRowHeight = AddEditNum(GBLines, 150, RowTop(1), 1, 99);
    AddLabel(GBLines, "LabelBkColors", u"Couleurs de fond :", 12, RowTop(2) + 4);
    EditBkColor1 = AddEditColor(GBLines, 150, RowTop(2), 95);
    // The second colour starts 8 pixels after the first ends (150 + 95 = 245) and ends at 348, the
    // right edge of the font editor below.
    EditBkColor2 = AddEditColor(GBLines, 253, RowTop(2), 95);
    AddLabel(GBLines, "LabelFont", u"Police :", 12, RowTop(3) + 4);
    EditFont = AddEditFont(GBLines, 150, RowTop(3), 198);
    AddLabel(GBLines, "LabelFontColor", u"Couleur de la police :", 12, RowTop(4) + 4);
    EditFontColor = AddEditColor(GBLines, 150, RowTop(4), 95);
    AddLabel(GBLines, "LabelLinesColor", u"Couleur des traits :", 12, RowTop(5) + 4);
    EditLinesColor = AddEditColor(GBLines, 150, RowTop(5), 95);
    CBHorzLines = AddCheckBox(GBLines, "CBHorzLines", u"Horiz.", 150, RowTop(6) + 2, 80);
    CBVertLines = AddCheckBox(GBLines, "CBVertLines", u"Vert.", 253, RowTop(6) + 2, 80);
}

void TDialogDisplayGridParameters::BuildTitles() {
    GBTitles = AddGroup(this, "GBTitles", u"Intitulés", 376, 8, 360, 158);
    AddLabel(GBTitles, "LabelFixedRows", u"Nombre de lignes :", 12, RowTop(0) + 4);
    EditFixedRows = AddEditNum(GBTitles, 150, RowTop(0), 0, 1);
    AddLabel(GBTitles, "LabelFixedRowHeight", u"Hauteur :", 12, RowTop(1) + 4);
    EditFixedRowHeight = AddEditNum(GBTitles, 150, RowTop(1), 1, 99);
    AddLabel(GBTitles, "LabelFixedColor", u"Couleur de fond :", 12, RowTop(2) + 4);
    EditFixedColor = AddEditColor(GBTitles, 150, RowTop(2), 95);
    AddLabel(GBTitles, "LabelFixedFont", u"Police :", 12, RowTop(3) + 4);
    EditFixedFont = AddEditFont(GBTitles, 150, RowTop(3), 198);
    AddLabel(GBTitles, "LabelFixedFontColor", u"Couleur de la police :", 12, RowTop(4) + 4);
    EditFixedFontColor = AddEditColor(GBTitles, 150, RowTop(4), 95);
    // Owned by the dialog itself and not by the titles group: it stands in the gap between that
    // group, which ends at 166, and the next one, which starts at 202.
    CBSynchroColWidths = AddCheckBox(this, "CBSynchroColWidths",
                                     u"Synchroniser la largeur des cellules", 384, 176, 340);
}

void TDialogDisplayGridParameters::BuildSpecific() {
    GBSpecific = AddGroup(this, "GBSpecific", u"Affichages spécifiques", 376, 202, 360, 80);
    CBSpecRnk = AddCheckBox(GBSpecific, "CBSpecRnk", u"Affichage spéc. <Clt>", 12, 22, 170);
    CBSpecNum = AddCheckBox(GBSpecific, "CBSpecNum", u"Affichage spéc. <Num>", 12, 50, 170);
    for (size_t n = 0; n < 3; ++n) {
        // Three editors 52 wide with 4 between them, at 186, 242 and 298; the last ends at 350,
        // inside the group's 360.
        const int left = 186 + static_cast<int>(n) * 56;
        EditSpecRnkColor.at(n) = AddEditColor(GBSpecific, left, 20, 52);
        EditSpecNumColor.at(n) = AddEditColor(GBSpecific, left, 48, 52);
    }
}

// The module keeps its three colours in separate fields; this gives them an index. The pointers
// lead into the module itself, so writing through one changes the module, and they must not be
// kept longer than it lives.
std::array<TColor*, 3> TDialogDisplayGridParameters::SpecRankColors() {
    return {&Module->SpecRankColor1, &Module->SpecRankColor2, &Module->SpecRankColor3};
}

// The same view of the SpecNum colours, in the order of the EditSpecNumColor editors.
std::array<TColor*, 3> TDialogDisplayGridParameters::SpecNumColors() {
    return {&Module->SpecNumColor1, &Module->SpecNumColor2, &Module->SpecNumColor3};
}

// Colours, fonts and marks come from the module, while row heights, line colour and line options
// are read from its grid. A new control needs its value loaded here from the same place its
// handler writes to.
void TDialogDisplayGridParameters::Fill() {
    const TKVStringGrid& grid = Module->GetGrid();
    CBType->SetValue(Module->GridType);
    EditRowCount->SetValue(Module->GetRowCount());
    EditRowHeight->SetValue(grid.DefaultRowHeight());
    EditBkColor1->SetEditColor(Module->Color1);
    EditBkColor2->SetEditColor(Module->Color2);
    EditFont->SetEditFont(*Module->CellFont);
    // The font editor has the first row colour as its background; EditBkColor1Change keeps the two
    // in step.
    EditFont->SetColorBk(Module->Color1);
    EditFontColor->SetEditColor(Module->CellFont->Color());
    EditLinesColor->SetEditColor(grid.LinesColor());
    CBHorzLines->SetChecked((grid.Options() & goHorzLine) != 0);
    CBVertLines->SetChecked((grid.Options() & goVertLine) != 0);
    EditFixedRows->SetValue(grid.FixedRows());
    // Row 0 is read whatever FixedRows says, the same row that EditFixedRowHeightChange writes.
    EditFixedRowHeight->SetValue(grid.RowHeights(0));
    EditFixedColor->SetEditColor(Module->FixedColor);
    EditFixedFont->SetEditFont(*Module->FixedFont);
    EditFixedFont->SetColorBk(Module->FixedColor);
    EditFixedFontColor->SetEditColor(Module->FixedFont->Color());
    CBSynchroColWidths->SetChecked(Module->SynchroColWidths);
    CBSpecRnk->SetChecked(Module->SpecRank);
    CBSpecNum->SetChecked(Module->SpecNum);
    for (size_t n = 0; n < 3; ++n) {
        EditSpecRnkColor.at(n)->SetEditColor(*SpecRankColors().at(n));
        EditSpecNumColor.at(n)->SetEditColor(*SpecNumColors().at(n));
    }
}

// Each handler captures the dialog by pointer, so the controls must not raise events once the
// dialog is gone.
void TDialogDisplayGridParameters::Hook() {
    CBType->OnChange = [this](TObject* sender) { CBTypeChange(sender); };
    EditRowCount->OnChange = [this](TObject* sender) { EditRowCountChange(sender); };
    EditRowHeight->OnChange = [this](TObject* sender) { EditRowHeightChange(sender); };
    EditBkColor1->OnChange = [this](TObject* sender) { EditBkColor1Change(sender); };
    EditBkColor2->OnChange = [this](TObject* sender) { EditBkColor2Change(sender); };
    EditFont->OnChange = [this](TObject* sender) { EditFontChange(sender); };
    EditFontColor->OnChange = [this](TObject* sender) { EditFontColorChange(sender); };
    EditLinesColor->OnChange = [this](TObject* sender) { EditLinesColorChange(sender); };
    CBHorzLines->OnClick = [this](TObject* sender) { CBHorzLinesClick(sender); };
    CBVertLines->OnClick = [this](TObject* sender) { CBVertLinesClick(sender); };
    EditFixedRows->OnChange = [this](TObject* sender) { EditFixedRowsChange(sender); };
    EditFixedRowHeight->OnChange = [this](TObject* sender) { EditFixedRowHeightChange(sender); };
    EditFixedColor->OnChange = [this](TObject* sender) { EditFixedColorChange(sender); };
    EditFixedFont->OnChange = [this](TObject* sender) { EditFixedFontChange(sender); };
    EditFixedFontColor->OnChange = [this](TObject* sender) { EditFixedFontColorChange(sender); };
    CBSynchroColWidths->OnClick = [this](TObject* sender) { CBSynchroColWidthsClick(sender); };
    CBSpecRnk->OnClick = [this](TObject* sender) { CBSpecRnkClick(sender); };
    CBSpecNum->OnClick = [this](TObject* sender) { CBSpecNumClick(sender); };
    for (size_t n = 0; n < 3; ++n) {
        // Captured by value, so each editor keeps its own index after the loop has moved on.
        const int index = static_cast<int>(n);
        EditSpecRnkColor.at(n)->OnChange = [this, index](TObject*) {
            EditSpecRnkColorChange(index);
        };
        EditSpecNumColor.at(n)->OnChange = [this, index](TObject*) {
            EditSpecNumColorChange(index);
        };
    }
    // Inherited, and called only here, when the controls of this class are loaded and hooked.
    HookHandlers();
}

// Needed after a change to plain fields such as GridType or Color1: assigning them tells the grid
// nothing, so it would go on showing the old look.
void TDialogDisplayGridParameters::Repaint() { Module->GetGrid().Invalidate(); }

void TDialogDisplayGridParameters::CBTypeChange(TObject* /*sender*/) {
    Module->GridType = CBType->GetValue();
    Repaint();
}

void TDialogDisplayGridParameters::EditRowCountChange(TObject* /*sender*/) {
    Module->SetRowCount(EditRowCount->GetValue());
}

// The title row follows the data rows' height; it can be changed on its own afterwards.
void TDialogDisplayGridParameters::EditRowHeightChange(TObject* /*sender*/) {
    const int height = EditRowHeight->GetValue();
    Module->GetGrid().SetDefaultRowHeight(height);
    // The title height's editor is brought along first, so that it does not go on showing a height
    // the grid no longer has.
    EditFixedRowHeight->SetValue(height);
    // Read back from the editor, so the grid gets exactly the height that is shown. The row is set
    // here directly and does not depend on SetValue raising OnChange.
    Module->GetGrid().SetRowHeights(0, EditFixedRowHeight->GetValue());
}

// The first row colour is also the background of the cell font's editor, so both are updated.
void TDialogDisplayGridParameters::EditBkColor1Change(TObject* /*sender*/) {
    Module->Color1 = EditBkColor1->EditColor();
    EditFont->SetColorBk(Module->Color1);
    Repaint();
}

// The font editor follows Color1 only, so there is no other control to update.
void TDialogDisplayGridParameters::EditBkColor2Change(TObject* /*sender*/) {
    Module->Color2 = EditBkColor2->EditColor();
    Repaint();
}

void TDialogDisplayGridParameters::EditLinesColorChange(TObject* /*sender*/) {
    Module->GetGrid().SetLinesColor(EditLinesColor->EditColor());
    Repaint();
}

void TDialogDisplayGridParameters::CBHorzLinesClick(TObject* /*sender*/) {
    SetGridOption(Module->GetGrid(), goHorzLine, CBHorzLines->Checked());
    Repaint();
}

void TDialogDisplayGridParameters::CBVertLinesClick(TObject* /*sender*/) {
    SetGridOption(Module->GetGrid(), goVertLine, CBVertLines->Checked());
    Repaint();
}

void TDialogDisplayGridParameters::EditFixedRowsChange(TObject* /*sender*/) {
    Module->GetGrid().SetFixedRows(EditFixedRows->GetValue());
}

// As with the first row colour, the title font's editor takes the new background too.
void TDialogDisplayGridParameters::EditFixedColorChange(TObject* /*sender*/) {
    Module->FixedColor = EditFixedColor->EditColor();
    EditFixedFont->SetColorBk(Module->FixedColor);
    Repaint();
}

// Assign copies the chosen font into the module's existing font object, so pointers to that object
// stay valid. The font brings its own colour, which the colour editor must then show. Serves both
// the cell font and the title font.
void TDialogDisplayGridParameters::TakeFont(TKVEditFont& edit, TKVEditColor& colorEdit,
                                            TFont& font) {
    font.Assign(&edit.GetEditFont());
    colorEdit.SetEditColor(font.Color());
    Repaint();
}

// The colour goes into the editor's font first and the whole font is then copied to the module.
// Were only the module's font changed, the next TakeFont would bring the old colour back.
void TDialogDisplayGridParameters::TakeFontColor(TKVEditFont& edit, const TKVEditColor& colorEdit,
                                                 TFont& font) {
    edit.GetEditFont().SetColor(colorEdit.EditColor());
    // The colour was set on the font object itself and not through the editor, which is therefore
    // told to redraw.
    edit.Invalidate();
    font.Assign(&edit.GetEditFont());
    Repaint();
}

void TDialogDisplayGridParameters::EditFontChange(TObject* /*sender*/) {
    TakeFont(*EditFont, *EditFontColor, *Module->CellFont);
}

void TDialogDisplayGridParameters::EditFontColorChange(TObject* /*sender*/) {
    TakeFontColor(*EditFont, *EditFontColor, *Module->CellFont);
}

void TDialogDisplayGridParameters::EditFixedFontChange(TObject* /*sender*/) {
    TakeFont(*EditFixedFont, *EditFixedFontColor, *Module->FixedFont);
}

void TDialogDisplayGridParameters::EditFixedFontColorChange(TObject* /*sender*/) {
    TakeFontColor(*EditFixedFont, *EditFixedFontColor, *Module->FixedFont);
}

// Changes row 0 alone and leaves the data rows. The value lasts until the data rows' height is
// changed: with rows of 20 and a title of 30, choosing 22 for the rows makes the title 22 as well.
void TDialogDisplayGridParameters::EditFixedRowHeightChange(TObject* /*sender*/) {
    Module->GetGrid().SetRowHeights(0, EditFixedRowHeight->GetValue());
}

// Only the flag is stored; no repaint is asked for here.
void TDialogDisplayGridParameters::CBSynchroColWidthsClick(TObject* /*sender*/) {
    Module->SynchroColWidths = CBSynchroColWidths->Checked();
}

void TDialogDisplayGridParameters::CBSpecRnkClick(TObject* /*sender*/) {
    Module->SpecRank = CBSpecRnk->Checked();
    Repaint();
}

void TDialogDisplayGridParameters::CBSpecNumClick(TObject* /*sender*/) {
    Module->SpecNum = CBSpecNum->Checked();
    Repaint();
}

// The index picks both the editor and the module field, so 1 copies the second editor into
// SpecRankColor2. An index outside 0 to 2 makes at() throw; a negative one turns into a huge
// size_t and is caught the same way.
void TDialogDisplayGridParameters::EditSpecRnkColorChange(int index) {
    const auto n = static_cast<size_t>(index);
    *SpecRankColors().at(n) = EditSpecRnkColor.at(n)->EditColor();
    Repaint();
}

// Works as EditSpecRnkColorChange does, on the SpecNum fields.
void TDialogDisplayGridParameters::EditSpecNumColorChange(int index) {
    const auto n = static_cast<size_t>(index);
    *SpecNumColors().at(n) = EditSpecNumColor.at(n)->EditColor();
    Repaint();
}
