/*
 * Exercises the wide grids' cell storage, their column and row views, and the editor that opens
 * inside a cell. Storage tests work on a grid without a form, while editing and painting tests
 * show one and send it simulated keys, text, clicks and wheel turns. Typing or F2 opens the editor
 * on the current cell; Return, Down, leaving or scrolling saves its text to the cell and reports
 * it through OnSetEditText, and Esc drops it. The string grid keeps texts itself, whereas the draw
 * grid gets and gives them through events.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics/graphics_errors.h"
#include "platform/ui/application.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "support/wide_strings_texts.h"
#include "unicode/controls/uc_controls.h"

namespace {

using testsupport::Texts;

// A shown string grid of 4 x 4 with one fixed row and column, editable, and
// a default button that Return must not reach while the editor has it.
struct EditableGrid {
    // Declared first because members are built in order and both controls below take its address.
    TUcForm Form{nullptr};
    TUcStringGrid* Grid = new TUcStringGrid(&Form);
    TUcButton* Ok = new TUcButton(&Form);
    int OkClicks = 0;
    std::vector<std::tuple<int, int, WideString>> Set; // OnSetEditText
    // The handlers capture this, so an EditableGrid must stay where it was built: a copy would
    // still count into the first one. The form is shown before the grid is entered, so that keys
    // reach a visible grid.
    EditableGrid() {
        Form.SetBounds(0, 0, 400, 300);
        Grid->SetParent(&Form);
        Grid->SetBounds(10, 10, 300, 150);
        Grid->SetColCount(4);
        Grid->SetRowCount(4);
        Grid->SetOptions(Grid->Options() | goEditing);
        Ok->SetParent(&Form);
        Ok->SetBounds(10, 200, 80, 25);
        Ok->Default = true;
        Ok->OnClick = [this](TObject*) { ++OkClicks; };
        Grid->OnSetEditText = [this](TObject*, int col, int row, const WideString& value) {
            Set.emplace_back(col, row, value);
        };
        Form.Show();
        ui::SimulateEnter(*Grid);
    }
    // The grid has no editor until editing first starts, so call this only after EditorMode has
    // been true; closing hides the editor but keeps it.
    TInplaceEdit& Editor() { return *Grid->InplaceEditor(); }
};

TEST(UcStringGrid, CellsKeepWideTextsAndSettingTheSameTextRepaintsNothing) {
    TUcForm form(nullptr);
    auto* grid = new TUcStringGrid(&form);
    grid->SetParent(&form);
    form.Show();
    grid->SetCells(1, 2, u"Ελλάδα");
    EXPECT_EQ(grid->Cells(1, 2), u"Ελλάδα");
    grid->SetCells(7, 2, u"outside"); // not kept
    grid->SetCells(-1, 0, u"outside");
    EXPECT_EQ(grid->Cells(7, 2), u"");
    EXPECT_EQ(grid->Cells(-1, 0), u"");
    int drawn = 0;
    grid->OnDrawCell = [&](TObject*, int, int, const TRect&, TGridDrawState) { ++drawn; };
    // Lets the paint still pending from the first SetCells run, and the count is then reset, so
    // that later counts come from the next change alone.
    Application->ProcessMessages();
    drawn = 0;
    grid->SetCells(1, 2, u"Ελλάδα");
    Application->ProcessMessages();
    EXPECT_EQ(drawn, 0) << "the same text";
    grid->SetCells(1, 2, u"Κρήτη");
    Application->ProcessMessages();
    EXPECT_EQ(drawn, 1) << "the one cell";
    // The cell's text drawn by the grid, unless default drawing is off; the
    // drawing event comes either way.
    const TRect cell = grid->CellRect(1, 2);
    for (const bool defaultDrawing : {true, false}) {
        SCOPED_TRACE(defaultDrawing);
        grid->DefaultDrawing = defaultDrawing;
        drawn = 0;
        // Grabbing paints the grid at once, without waiting for messages. A pixel of the cell that
        // differs from the window colour counts as ink, so a blank cell gives 0.
        const auto shot = ui::GrabImage(*grid);
        int ink = 0;
        for (int y = cell.Top; y < cell.Bottom; ++y)
            for (int x = cell.Left; x < cell.Right; ++x)
                if (shot->Canvas().Pixels(x, y) != ColorToRGB(clWindow)) ++ink;
        EXPECT_EQ(ink > 0, defaultDrawing);
        EXPECT_GT(drawn, 0);
    }
}

TEST(UcStringGrid, ColumnAndRowViewsReadAndWriteTheCells) {
    TUcStringGrid grid(nullptr);
    grid.SetColCount(3);
    grid.SetRowCount(3);
    // Index 3 is past the last column, 2, yet a view is handed out, the same one both times.
    EXPECT_EQ(&grid.Cols(3), &grid.Cols(3)) << "made once";
    EXPECT_NE(static_cast<TWideStrings*>(&grid.Cols(1)), &grid.Rows(1));
    TUcStringList list;
    for (const char16_t* text : {u"α", u"β", u"γ", u"δ"})
        list.Add(text);
    grid.SetRows(1, list);
    EXPECT_EQ(Texts(grid.Rows(1)), (std::vector<WideString>{u"α", u"β", u"γ"})) << "δ is left out";
    // Cells takes the column first, then the row: the third text of row 1 is at (2, 1).
    EXPECT_EQ(grid.Cells(2, 1), u"γ");
    EXPECT_EQ(Texts(grid.Cols(2)), (std::vector<WideString>{u"", u"γ", u""}));
    int tag = 0;
    const struct {
        const char* Op;
        int Index;
        std::vector<WideString> After; // column 0
    } cases[] = {{"add", 0, {u"x", u"α", u""}},     {"add", 0, {u"x", u"α", u"x"}},
                 {"insert", 1, {u"x", u"x", u"α"}}, {"delete", 0, {u"x", u"α", u""}},
                 {"put", 2, {u"x", u"α", u"x"}},    {"clear", 0, {u"", u"", u""}}};
    // The view holds no texts of its own but works on the grid's cells, and each case goes on from
    // the one before. Column 0 starts as "", α, "". Add fills the first empty cell, row 0 and then
    // row 2; insert at 1 pushes the rest down and the last x falls off; delete pulls the rest up
    // and leaves the last cell empty.
    TUcStringGridStrings& column = grid.Cols(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Op);
        const std::string op = c.Op;
        if (op == "add")
            column.AddObject(u"x", &tag);
        else if (op == "insert")
            column.InsertObject(c.Index, u"x", &tag);
        else if (op == "delete")
            column.Delete(c.Index);
        else if (op == "put")
            column.Put(c.Index, u"x");
        else
            column.Clear();
        EXPECT_EQ(Texts(column), c.After);
    }
    column.AddObject(u"y", &tag);
    EXPECT_EQ(grid.Objects(0, 0), &tag) << "the object beside the text";
    // Fills the other two rows, so that Add finds no empty cell. The line can't grow past the
    // grid's 3 rows, so Add throws.
    column.Put(1, u"y");
    column.Put(2, u"y");
    EXPECT_THROW(column.Add(u"z"), EOutOfResources) << "a full line";
    EXPECT_THROW(column.Get(3), EStringListError);
    EXPECT_THROW(column.Put(-1, u"z"), EStringListError);
}

// Cells of lost rows and columns go with them: the grid grown again shows
// them empty, as it does for cells it never had.
TEST(UcStringGrid, CellsOfRowsAndColumnsTheGridLostAreGoneWhenItGrowsAgain) {
    TUcStringGrid grid(nullptr);
    grid.SetColCount(5);
    grid.SetRowCount(5);
    int tag = 0;
    grid.SetCells(1, 4, u"perdu");
    grid.SetObjects(1, 4, &tag);
    grid.SetCells(4, 1, u"aussi");
    grid.SetCells(1, 2, u"gardé");
    // Rows 3 and 4 are lost, and with them cell (1, 4) and its object. The cells at (4, 1) and (1,
    // 2) lie in rows that stay.
    grid.SetRowCount(3);
    grid.SetRowCount(5);
    EXPECT_EQ(grid.Cells(1, 4), u"");
    EXPECT_EQ(grid.Objects(1, 4), nullptr);
    EXPECT_EQ(grid.Cells(4, 1), u"aussi") << "its row stayed";
    grid.SetColCount(2);
    grid.SetColCount(5);
    EXPECT_EQ(grid.Cells(4, 1), u"");
    EXPECT_EQ(grid.Cells(1, 2), u"gardé");
    EXPECT_EQ(Texts(grid.Cols(1)), (std::vector<WideString>{u"", u"", u"gardé", u"", u""}));
}

// A column (row) moved takes its cells, texts and objects, with it; the
// cells between close up behind it.
TEST(UcStringGrid, CellsGoWithTheColumnOrRowMoved) {
    TUcStringGrid grid(nullptr);
    grid.SetColCount(4);
    grid.SetRowCount(3);
    int tag = 0;
    for (int col = 0; col < 4; ++col)
        grid.SetCells(col, 1, std::u16string(1, static_cast<char16_t>(u'a' + col)));
    grid.SetObjects(1, 1, &tag);
    std::vector<std::tuple<int, int>> moves;
    grid.OnColumnMoved = [&](TObject*, int from, int to) { moves.emplace_back(from, to); };
    // Column 1 is taken out and put back at 3: a b c d becomes a c d b.
    grid.MoveColumn(1, 3);
    EXPECT_EQ(Texts(grid.Rows(1)), (std::vector<WideString>{u"a", u"c", u"d", u"b"}));
    EXPECT_EQ(grid.Objects(3, 1), &tag);
    // Row 0 was empty and slides down to 1 as the filled row takes its place. Moving a row does
    // not raise OnColumnMoved, so moves still holds one entry at the end.
    grid.MoveRow(1, 0);
    EXPECT_EQ(grid.Cells(3, 0), u"b");
    EXPECT_EQ(grid.Cells(3, 1), u"");
    grid.MoveColumn(3, 4); // outside the grid: nothing
    EXPECT_EQ(moves, (std::vector<std::tuple<int, int>>{{1, 3}}));
}

TEST(UcStringGrid, AGreekLetterTypedOpensTheEditorWithItAndReturnSavesIt) {
    EditableGrid g;
    g.Grid->SetCells(1, 1, u"old");
    g.Grid->Font().SetName(u"DejaVu Serif");
    // The first letter opens the editor in place of the old text; the second has to be added to
    // it, not replace it in turn.
    ui::SimulateText(*g.Grid, u"λα");
    ASSERT_TRUE(g.Grid->EditorMode());
    EXPECT_TRUE(g.Editor().Focused());
    EXPECT_EQ(g.Editor().Text(), u"λα") << "the first key replaced the cell's text";
    EXPECT_EQ(g.Editor().BoundsRect(), g.Grid->CellRect(1, 1));
    EXPECT_EQ(g.Editor().Font().Name(), u"DejaVu Serif") << "the cell's font";
    ui::SimulateKey(g.Editor(), VK_RETURN);
    EXPECT_FALSE(g.Grid->EditorMode());
    EXPECT_FALSE(g.Editor().Visible());
    EXPECT_TRUE(g.Grid->Focused());
    EXPECT_EQ(g.Grid->Cells(1, 1), u"λα");
    // One report for the whole edit, made on saving, not one for each letter.
    EXPECT_EQ(g.Set, (std::vector<std::tuple<int, int, WideString>>{{1, 1, u"λα"}}));
    EXPECT_EQ(g.OkClicks, 0) << "Return stayed with the editor";
    ui::SimulateKey(*g.Grid, VK_RETURN);
    EXPECT_EQ(g.OkClicks, 1) << "the grid leaves Return to the form";
}

TEST(UcStringGrid, EditorKeysAndLeaving) {
    const struct {
        const char* Name;
        uint16_t Open;         // F2, or 0 for Backspace typed
        const char16_t* Typed; // after opening
        uint16_t Close;        // a key, or 0 for a click on the Ok button
        const char16_t* Cell;  // cell (1, 1) after
        int Row;               // the grid's current row after
    } cases[] = {
        {"F2 keeps the text", VK_F2, u"!", VK_RETURN, u"old!", 1},
        {"Esc drops it", VK_F2, u"!", VK_ESCAPE, u"old", 1},
        {"unchanged: nothing set", VK_F2, u"", VK_RETURN, u"old", 1},
        {"Backspace empties", 0, u"", VK_RETURN, u"", 1},
        {"Down saves and moves", VK_F2, u"!", VK_DOWN, u"old!", 2},
        {"leaving saves", VK_F2, u"?", 0, u"old?", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EditableGrid g;
        g.Grid->SetCells(1, 1, u"old");
        if (c.Open)
            ui::SimulateKey(*g.Grid, c.Open);
        else
            ui::SimulateText(*g.Grid, u"\b");
        ASSERT_TRUE(g.Grid->EditorMode());
        // The editor opens with its text selected, so typing would replace it. Moving the caret
        // behind the 3 letters of old makes ! give old!. After Backspace the text is empty and
        // there is nothing to move past.
        if (c.Open) g.Editor().SetSelStart(3); // the caret after the text
        ui::SimulateText(g.Editor(), c.Typed);
        if (c.Close)
            ui::SimulateKey(g.Editor(), c.Close);
        else
            ui::SimulateClick(*g.Ok, 5, 5);
        EXPECT_FALSE(g.Grid->EditorMode());
        EXPECT_EQ(g.Grid->Cells(1, 1), c.Cell);
        // Only a changed text is reported: both the unchanged save and Esc leave old in the cell
        // and report nothing.
        EXPECT_EQ(g.Set.size(), WideString(c.Cell) == u"old" ? 0u : 1u);
        EXPECT_EQ(g.Grid->Row(), c.Row);
        // Return closes the editor in several cases without pressing the default button; the one
        // click counted is the real one that takes the focus away.
        EXPECT_EQ(g.OkClicks, c.Close ? 0 : 1);
    }
}

TEST(UcStringGrid, NoEditorWithoutGoEditingAndScrollingSavesAndClosesIt) {
    EditableGrid g;
    g.Grid->SetOptions(g.Grid->Options() & ~goEditing);
    ui::SimulateText(*g.Grid, u"a");
    ui::SimulateKey(*g.Grid, VK_F2);
    EXPECT_FALSE(g.Grid->EditorMode());
    // Neither a letter nor F2 even creates the editor while goEditing is off.
    EXPECT_EQ(g.Grid->InplaceEditor(), nullptr);
    g.Grid->SetOptions(g.Grid->Options() | goEditing);
    g.Grid->SetRowCount(40);
    ui::SimulateText(*g.Grid, u"a");
    ASSERT_TRUE(g.Grid->EditorMode());
    // One wheel notch down moves the top row from 1, the first below the fixed row, to 2. The
    // edited cell scrolls out of view, so its text has to be saved before the editor closes.
    ui::SimulateWheel(*g.Grid, -120, 5, 100); // over the fixed column
    EXPECT_EQ(g.Grid->TopRow(), 2);
    EXPECT_FALSE(g.Grid->EditorMode());
    EXPECT_EQ(g.Grid->Cells(1, 1), u"a");
}

TEST(UcDrawGrid, TheEditorOpensWithOnGetEditTextAndSavesThroughOnSetEditText) {
    TUcForm form(nullptr);
    form.SetBounds(0, 0, 400, 300);
    auto* grid = new TUcCustomDrawGrid(&form);
    grid->SetParent(&form);
    grid->SetOptions(grid->Options() | goEditing);
    form.Show();
    grid->SetCol(2);
    grid->SetRow(3);
    // Answers with 23 for the current cell alone; a grid that passed the wrong column or row, or
    // swapped them, would open with a question mark.
    grid->OnGetEditText = [](TObject*, int col, int row, WideString& value) {
        value = col == 2 && row == 3 ? u"23" : u"?";
    };
    std::vector<std::tuple<int, int, WideString>> set;
    grid->OnSetEditText = [&](TObject*, int col, int row, const WideString& value) {
        set.emplace_back(col, row, value);
    };
    ui::SimulateKey(*grid, VK_F2);
    ASSERT_TRUE(grid->EditorMode());
    EXPECT_EQ(grid->InplaceEditor()->Text(), u"23");
    EXPECT_EQ(grid->InplaceEditor()->ClassName(), u"TUcInplaceEdit");
    ui::SimulateText(*grid->InplaceEditor(), u"ω");
    ui::SimulateKey(*grid->InplaceEditor(), VK_RETURN);
    // The typed letter replaced 23 whole, and the event is the only place where the new text
    // arrives.
    EXPECT_EQ(set, (std::vector<std::tuple<int, int, WideString>>{{2, 3, u"ω"}}));
}

} // namespace
