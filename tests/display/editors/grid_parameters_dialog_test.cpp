// The grid module's dialog: each handler's effect on the grid module, and
// the row height that also sets the title row.
#include "display/editors/grid_parameters_dialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "controls/kv_combo_box.h"
#include "controls/kv_edit_num.h"
#include "controls/kv_pickers.h"
#include "controls/kv_std_controls.h"
#include "controls/kv_string_grid.h"
#include "dialog_driver.h"
#include "display/modules/display_grid.h"
#include "display/test_board.h"

namespace {

using GridDialog = TDialogDisplayGridParameters;

// Chosen in the font editor as its dialog would: an Arial of that size and colour.
void ChooseFont(TKVEditFont& edit, int size, TColor color) {
    TFont font;
    font.SetName(u"Arial");
    font.SetSize(size);
    font.SetColor(color);
    edit.SetEditFont(font);
}

// A case changes one control, or one group of three, and looks at the module straight away, with
// no click on OK in between. A handler that waited for the dialog to be accepted would fail here.
TEST(GridParametersDialog, EachHandlerChangesTheGridAtOnce) {
    // Act gets the dialog alone, so a change can reach the module only through the dialog's
    // handlers. Check gets both, because some handlers also update a second control of the dialog.
    struct Case {
        const char* Name;
        std::function<void(GridDialog&)> Act;
        std::function<void(TDisplayGrid&, GridDialog&)> Check;
    };
    const Case cases[] = {
        {"type", [](GridDialog& d) { testsupport::ChooseValue(*d.CBType, 2); },
         [](TDisplayGrid& m, GridDialog&) {
             // ChooseValue is given 2 and the module must hold 2 as its type; the description
             // confirms that the module itself reads the new type.
             EXPECT_EQ(m.GridType, 2);
             EXPECT_EQ(m.GetDescription(), u"GRID : RUNNING TIMES");
         }},
        {"row count", [](GridDialog& d) { d.EditRowCount->SetValue(15); },
         [](TDisplayGrid& m, GridDialog&) {
             // The count is kept by the module and by the grid control it owns, and the two must
             // agree.
             EXPECT_EQ(m.GetRowCount(), 15);
             EXPECT_EQ(m.GetGrid().RowCount(), 15);
         }},
        {"first row colour", [](GridDialog& d) { d.EditBkColor1->SetEditColor(clSilver); },
         [](TDisplayGrid& m, GridDialog& d) {
             EXPECT_EQ(m.Color1, clSilver);
             // The first row colour doubles as the background of the cell font editor, so the
             // sample there has to follow it.
             EXPECT_EQ(d.EditFont->ColorBk(), clSilver);
         }},
        {"second row colour", [](GridDialog& d) { d.EditBkColor2->SetEditColor(clAqua); },
         [](TDisplayGrid& m, GridDialog&) { EXPECT_EQ(m.Color2, clAqua); }},
        {"lines colour", [](GridDialog& d) { d.EditLinesColor->SetEditColor(clGray); },
         [](TDisplayGrid& m, GridDialog&) { EXPECT_EQ(m.GetGrid().LinesColor(), clGray); }},
        {"horizontal lines", [](GridDialog& d) { d.CBHorzLines->SetChecked(true); },
         [](TDisplayGrid& m, GridDialog&) {
             // The setup turns both line options off, so finding one on and the other still off
             // shows that the two check boxes work on separate bits.
             EXPECT_NE(m.GetGrid().Options() & goHorzLine, 0U);
             EXPECT_EQ(m.GetGrid().Options() & goVertLine, 0U);
         }},
        {"vertical lines", [](GridDialog& d) { d.CBVertLines->SetChecked(true); },
         [](TDisplayGrid& m, GridDialog&) {
             EXPECT_NE(m.GetGrid().Options() & goVertLine, 0U);
             EXPECT_EQ(m.GetGrid().Options() & goHorzLine, 0U);
         }},
        {"no title row", [](GridDialog& d) { d.EditFixedRows->SetValue(0); },
         [](TDisplayGrid& m, GridDialog&) { EXPECT_EQ(m.GetGrid().FixedRows(), 0); }},
        {"title colour", [](GridDialog& d) { d.EditFixedColor->SetEditColor(clNavy); },
         [](TDisplayGrid& m, GridDialog& d) {
             EXPECT_EQ(m.FixedColor, clNavy);
             // The title colour is passed on to the title font editor in the same way as the first
             // row colour to the cell font editor.
             EXPECT_EQ(d.EditFixedFont->ColorBk(), clNavy);
         }},
        {"cell font", [](GridDialog& d) { ChooseFont(*d.EditFont, 18, clRed); },
         [](TDisplayGrid& m, GridDialog& d) {
             EXPECT_EQ(m.CellFont->Size(), 18);
             EXPECT_EQ(m.CellFont->Color(), clRed);
             // The font carries a colour of its own, so choosing a font must bring the separate
             // colour control into line. The next case goes the other way, from the colour control
             // to the font editor.
             EXPECT_EQ(d.EditFontColor->EditColor(), clRed);
         }},
        {"cell font colour", [](GridDialog& d) { d.EditFontColor->SetEditColor(clBlue); },
         [](TDisplayGrid& m, GridDialog& d) {
             EXPECT_EQ(m.CellFont->Color(), clBlue);
             EXPECT_EQ(d.EditFont->GetEditFont().Color(), clBlue);
         }},
        {"title font", [](GridDialog& d) { ChooseFont(*d.EditFixedFont, 16, clYellow); },
         [](TDisplayGrid& m, GridDialog& d) {
             EXPECT_EQ(m.FixedFont->Size(), 16);
             EXPECT_EQ(m.FixedFont->Color(), clYellow);
             EXPECT_EQ(d.EditFixedFontColor->EditColor(), clYellow);
         }},
        {"title font colour", [](GridDialog& d) { d.EditFixedFontColor->SetEditColor(clLime); },
         [](TDisplayGrid& m, GridDialog&) { EXPECT_EQ(m.FixedFont->Color(), clLime); }},
        {"column widths copied", [](GridDialog& d) { d.CBSynchroColWidths->SetChecked(true); },
         [](TDisplayGrid& m, GridDialog&) { EXPECT_TRUE(m.SynchroColWidths); }},
        {"rank mark", [](GridDialog& d) { d.CBSpecRnk->SetChecked(true); },
         [](TDisplayGrid& m, GridDialog&) {
             // The rank and bib marks are independent flags: ticking one must leave the other off.
             // The next case checks the reverse.
             EXPECT_TRUE(m.SpecRank);
             EXPECT_FALSE(m.SpecNum);
         }},
        {"bib mark", [](GridDialog& d) { d.CBSpecNum->SetChecked(true); },
         [](TDisplayGrid& m, GridDialog&) {
             EXPECT_TRUE(m.SpecNum);
             EXPECT_FALSE(m.SpecRank);
         }},
        {"rank mark colours",
         [](GridDialog& d) {
             // Three different colours make a mix-up of the array index visible: index 0 belongs
             // to SpecRankColor1, 1 to SpecRankColor2 and 2 to SpecRankColor3.
             d.EditSpecRnkColor[0]->SetEditColor(clRed);
             d.EditSpecRnkColor[1]->SetEditColor(clGreen);
             d.EditSpecRnkColor[2]->SetEditColor(clBlue);
         },
         [](TDisplayGrid& m, GridDialog&) {
             EXPECT_EQ(m.SpecRankColor1, clRed);
             EXPECT_EQ(m.SpecRankColor2, clGreen);
             EXPECT_EQ(m.SpecRankColor3, clBlue);
         }},
        {"bib mark colours",
         [](GridDialog& d) {
             // These colours differ from the rank ones as well; the bib controls have their own
             // three fields in the module.
             d.EditSpecNumColor[0]->SetEditColor(clMaroon);
             d.EditSpecNumColor[1]->SetEditColor(clTeal);
             d.EditSpecNumColor[2]->SetEditColor(clPurple);
         },
         [](TDisplayGrid& m, GridDialog&) {
             EXPECT_EQ(m.SpecNumColor1, clMaroon);
             EXPECT_EQ(m.SpecNumColor2, clTeal);
             EXPECT_EQ(m.SpecNumColor3, clPurple);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Board, module and dialog are new for each case, so no case sees what another changed.
        // The order of declaration matters too: the dialog holds a pointer to the module and is
        // destroyed first.
        testsupport::TestBoard board;
        TDisplayGrid module(board);
        // The starting state differs from what the cases set, or their checks would prove nothing:
        // 11 rows against 15, one title row against 0, and no lines against lines switched on.
        module.SetRowCount(11);
        module.GetGrid().SetFixedRows(1);
        module.GetGrid().SetOptions(module.GetGrid().Options() & ~(goHorzLine | goVertLine));
        GridDialog dialog(nullptr, &module);
        c.Act(dialog);
        c.Check(module, dialog);
    }
}

// The two heights are coupled in one direction: the general height overwrites the title row's,
// while the title height touches row 0 alone.
TEST(GridParametersDialog, RowHeightAlsoSetsTheTitleRowWhichThenChangesAlone) {
    testsupport::TestBoard board;
    TDisplayGrid module(board);
    module.SetRowCount(6);
    module.GetGrid().SetDefaultRowHeight(20);
    // Row 0 starts at 35, unlike the default of 20, so finding 30 there later shows that a title
    // height set on its own is overwritten as well.
    module.GetGrid().SetRowHeights(0, 35);
    GridDialog dialog(nullptr, &module);
    TKVStringGrid& grid = module.GetGrid();
    dialog.EditRowHeight->SetValue(30);
    EXPECT_EQ(grid.DefaultRowHeight(), 30);
    EXPECT_EQ(grid.RowHeights(0), 30);
    // With six rows, index 5 is the last one, so the new height has reached the end of the grid.
    EXPECT_EQ(grid.RowHeights(5), 30);
    // The title height control must show the new value too, or it would disagree with the grid.
    EXPECT_EQ(dialog.EditFixedRowHeight->GetValue(), 30);
    dialog.EditFixedRowHeight->SetValue(40);
    EXPECT_EQ(grid.RowHeights(0), 40);
    // Row 1 and the default stay at 30 while the title goes to 40, so the second control does not
    // feed back into the first.
    EXPECT_EQ(grid.RowHeights(1), 30);
    EXPECT_EQ(grid.DefaultRowHeight(), 30);
}

} // namespace
