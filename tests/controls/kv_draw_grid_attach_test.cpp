/*
 * Places buttons on the cells of a grid and checks that they move, hide and come back as it
 * scrolls, then that loading, saving, repainting, in-place editing and right presses reach the
 * intended cell. GridOnForm builds and shows the form; its Attach makes a button and hands it to
 * the grid. Two column numberings meet here: attaching and the load and save events count from 1
 * with the fixed column as 1, while GetCellRect, Col and SetCol count it as 0. Rows are the same
 * in both, the title being row 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/kv_draw_grid.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "platform/ui/menus.h"

namespace {

// A form with a grid of one fixed row and column at (10, 20), rows 20
// high: the title row and four data rows show whole.
struct GridOnForm {
    TUcForm Form{nullptr};
    // Owned by the form, which frees it, so Form has to be declared first.
    TKVDrawGrid* Grid = new TKVDrawGrid(&Form);
    GridOnForm() {
        Form.SetBounds(0, 0, 400, 300);
        Grid->SetParent(&Form);
        Grid->SetScrollBars(TScrollStyle::ssNone);
        Grid->SetBounds(10, 20, 300, 100);
        Grid->SetColCount(4);
        Grid->SetRowCount(30);
        Grid->SetDefaultColWidth(70);
        Grid->SetDefaultRowHeight(20);
        Form.Show();
    }
    // The button is a child of the form and not of the grid, so its bounds are in form coordinates
    // and include the grid's offset of (10, 20). Its 16 by 10 size differs from a cell's, which
    // shows what each alignment changes.
    TButton* Attach(int col, int row, TKVGridControlAlign align) {
        auto* control = new TButton(&Form);
        control->SetParent(&Form);
        control->SetBounds(0, 0, 16, 10);
        Grid->AttachControl(control, col, row, align);
        return control;
    }
};

TEST(KVDrawGridAttach, ControlsFollowTheirCellAndHideWhileItDoesNotShow) {
    GridOnForm f;
    int before = 0;
    f.Grid->OnTopLeftChanged = [&](TObject*) { ++before; };
    TButton* whole = f.Attach(2, 6, TKVGridControlAlign::gcaClient);
    TButton* left = f.Attach(2, 2, TKVGridControlAlign::gcaLeft);
    TButton* fixed = f.Attach(1, 2, TKVGridControlAlign::gcaLeft);
    TButton* right = f.Attach(3, 2, TKVGridControlAlign::gcaRight);
    TButton* title = f.Attach(2, 0, TKVGridControlAlign::gcaClient);
    f.Grid->AttachControl(nullptr, 1, 1, TKVGridControlAlign::gcaLeft); // ignored
    EXPECT_FALSE(whole->Visible()) << "row 6 is below the rows that show";
    EXPECT_FALSE(fixed->Visible()) << "no control on a fixed column";
    // Absolute cells from here: data column k is k - 1, data row r is r.
    const TRect cell = f.Grid->GetCellRect(2, 2);
    EXPECT_EQ(cell, (TRect{10 + 142, 20 + 42, 10 + 212, 20 + 62})) << "lines of 1 pixel";
    EXPECT_TRUE(left->Visible());
    // Left alignment keeps the button's width of 16 but stretches its height to the cell's. The 71
    // is one column of 70 and its line, since data column 2 lies just before the cell measured
    // above.
    EXPECT_EQ(left->BoundsRect(),
              (TRect{cell.Left - 71, cell.Top, cell.Left - 71 + 16, cell.Bottom}));
    EXPECT_EQ(right->Left(), cell.Right - 16 - 1);
    EXPECT_EQ(title->Top(), 20);
    for (int notch = 0; notch < 3; ++notch) // down three rows by the wheel
        ui::SimulateWheel(*f.Grid, -120, 50, 50);
    // Asserted, because the positions that follow mean something only if each notch moved one row,
    // from 1 to 4.
    ASSERT_EQ(f.Grid->TopRow(), 4);
    EXPECT_EQ(before, 3) << "the handler set before still runs";
    EXPECT_TRUE(whole->Visible());
    EXPECT_EQ(whole->BoundsRect(), f.Grid->GetCellRect(1, 6));
    EXPECT_FALSE(left->Visible());
    EXPECT_TRUE(title->Visible());
    for (int notch = 0; notch < 3; ++notch)
        ui::SimulateWheel(*f.Grid, 120, 50, 50);
    EXPECT_FALSE(whole->Visible());
    EXPECT_TRUE(left->Visible());
    EXPECT_EQ(left->Top(), 20 + 42);
}

TEST(KVDrawGridAttach, CellsOutsideTheGridKeepTheControlHidden) {
    GridOnForm f;
    // The fixed row goes before the rows themselves; row 1 is then a cell that does not exist.
    f.Grid->SetFixedRows(0);
    f.Grid->SetRowCount(0);
    TButton* control = f.Attach(1, 1, TKVGridControlAlign::gcaClient);
    EXPECT_FALSE(control->Visible());
    for (const auto& [col, row] : std::vector<std::pair<int, int>>{{0, 1}, {5, 1}, {1, -3}}) {
        TButton* other = f.Attach(col, row, TKVGridControlAlign::gcaLeft);
        EXPECT_FALSE(other->Visible()) << col << ',' << row;
    }
}

TEST(KVDrawGridAttach, ValuesLoadAndSaveWithTheirColumnAndDataRow) {
    GridOnForm f;
    std::vector<std::pair<int, int>> loaded, saved;
    f.Grid->DoSaveValue(1, 1); // no handler: nothing
    f.Grid->OnLoadValue = [&](TObject*, int col, int row) { loaded.emplace_back(col, row); };
    f.Grid->OnSaveValue = [&](TObject*, int col, int row) { saved.emplace_back(col, row); };
    f.Grid->DoLoadValue(2, 5);
    f.Grid->DoSaveValue(3, 1);
    EXPECT_EQ(loaded, (std::vector<std::pair<int, int>>{{2, 5}}));
    EXPECT_EQ(saved, (std::vector<std::pair<int, int>>{{3, 1}}));
}

TEST(KVDrawGridAttach, SavingRepaintsTheRowOfTheValueOnly) {
    GridOnForm f;
    std::vector<int> drawnRows;
    f.Grid->OnDrawCell = [&](TObject*, int, int row, const TRect&, TGridDrawState) {
        drawnRows.push_back(row);
    };
    // Saving does nothing without a handler, so an empty one is set. The repaint counted below
    // then comes from the grid itself.
    f.Grid->OnSaveValue = [](TObject*, int, int) {};
    // Lets the first full paint finish before the list is cleared; otherwise its cells would be
    // counted with those of the save.
    Application->ProcessMessages();
    drawnRows.clear();
    f.Grid->DoSaveValue(2, 3);
    Application->ProcessMessages();
    EXPECT_EQ(drawnRows, (std::vector<int>{3, 3, 3, 3})) << "the four cells of data row 3";
}

TEST(KVDrawGridAttach, TheInPlaceEditorSavesThroughOnSaveValueWithItsColumnAndDataRow) {
    GridOnForm f;
    f.Grid->SetOptions(f.Grid->Options() | goEditing);
    f.Grid->SetCol(2);
    f.Grid->SetRow(4);
    std::vector<std::pair<int, int>> saved;
    WideString text;
    f.Grid->OnSetEditText = [&](TObject*, int, int, const WideString& value) { text = value; };
    f.Grid->OnSaveValue = [&](TObject*, int col, int row) { saved.emplace_back(col, row); };
    ui::SimulateText(*f.Grid, u"Жуков");
    // Typing into the grid has to open the editor, which the next line dereferences. Return then
    // commits the text and fires the save once, with grid column 2 reported as 3.
    ASSERT_TRUE(f.Grid->EditorMode());
    ui::SimulateKey(*f.Grid->InplaceEditor(), VK_RETURN);
    EXPECT_EQ(text, u"Жуков");
    EXPECT_EQ(saved, (std::vector<std::pair<int, int>>{{3, 4}}));
}

TEST(KVDrawGridAttach, RightPressWithAPopupMenuMovesToADataCellOutsideTheSelection) {
    GridOnForm f;
    TPopupMenu menu(&f.Form);
    // Keeps the menu from opening, so the press does no more than move the cell.
    menu.AutoPopup = false;
    const struct {
        bool Menu;
        int X, Y;
        int Col, Row; // current cell after
    } cases[] = {
        {true, 160, 70, 2, 3}, {true, 20, 70, 1, 1}, {true, 160, 5, 1, 1}, {false, 160, 70, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        f.Grid->SetPopupMenu(c.Menu ? &menu : nullptr);
        f.Grid->SetCol(1);
        f.Grid->SetRow(1);
        ui::SimulateMouseDown(*f.Grid, TMouseButton::mbRight, c.X, c.Y);
        ui::SimulateMouseUp(*f.Grid, TMouseButton::mbRight, c.X, c.Y);
        EXPECT_EQ(f.Grid->Col(), c.Col);
        EXPECT_EQ(f.Grid->Row(), c.Row);
    }
}

} // namespace
