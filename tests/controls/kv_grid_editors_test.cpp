/*
 * Drives the editors that open over a cell of a draw grid, with one fixture for all editor types.
 * Opening selects a row and calls Active, which places the editor and has the grid's OnLoadValue
 * fill it. A row key or a loss of focus closes or moves the editor, and the grid's OnSaveValue
 * records the cell and its value in Saves, for the memo even when nothing changed. Each editor
 * type supplies its own Load and Shown, so that the same steps work on numbers, texts, times and
 * list choices. The last test covers the memo's line limit without a grid.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "controls/kv_grid_editors.h"
#include "platform/ui/controls/control_builders.h"
#include "platform/ui/input.h"

namespace {

// One call of the save handler. The defaulted comparison lets a test compare the whole list at
// once.
struct Saved {
    int Col, Row;
    WideString Text;
    bool operator==(const Saved&) const = default;
};

// A grid of a title row and ten data rows (20 high, columns 70 wide) on a
// form with a default button; the owner's values are the texts "c:r" or
// numbers col * 100 + row, loaded into and saved from the editor.
template <class Editor> struct EditedGrid {
    // Declared first because the grid, the button and the editor are built on its address.
    TUcForm Form{nullptr};
    TKVDrawGrid* Grid = Place<TKVDrawGrid>(&Form, &Form, 10, 20, 300, 240);
    TButton* Ok = Captioned<TButton>(&Form, &Form, u"OK", 320, 250, 60, 25);
    Editor* Edit = new Editor(&Form);
    std::vector<Saved> Saves;
    // Counts Enter presses that got past the editor to the default button.
    int OkClicks = 0;

    explicit EditedGrid(int col = 2) {
        Form.SetBounds(0, 0, 400, 300);
        Grid->SetScrollBars(TScrollStyle::ssNone);
        Grid->SetColCount(4);
        // Eleven rows of 20 and four columns of 70 fit into 300 by 240, so nothing scrolls and
        // each row keeps its place.
        Grid->SetRowCount(11);
        Grid->SetDefaultColWidth(70);
        Grid->SetDefaultRowHeight(20);
        Grid->TabStop = true;
        Ok->Default = true;
        Ok->OnClick = [this](TObject*) { ++OkClicks; };
        Edit->SetParent(&Form);
        Edit->SetGrid(Grid);
        // Counts columns from 1, and 0 means no column: a value of 2 edits the cells that
        // GetCellRect calls column 1.
        Edit->ColGrid = col;
        // The handlers hold this object's address, so the fixture must stay where it was built.
        Grid->OnLoadValue = [this](TObject*, int c, int r) { Load(c, r); };
        Grid->OnSaveValue = [this](TObject*, int c, int r) { Saves.push_back({c, r, Shown()}); };
        Form.Show();
    }
    // Opens the editor on a data row.
    void OpenOn(int row) {
        // Focus goes to the grid first, so a second opening starts from the grid and not from the
        // editor.
        Grid->SetFocus();
        // Tests count data rows from 1; the grid wants its absolute row.
        Grid->SetRow(Grid->ToAbsRow(row));
        Edit->Active();
    }
    // Only declared here: each editor type used needs its own Load and Shown, or the test does not
    // link.
    void Load(int c, int r);
    WideString Shown() const;
    void Key(uint16_t key) { ui::SimulateKey(*Edit, key); }
};

WideString Number(int value) { return rtl::Utf8ToUtf16(std::to_string(value)); }

template <> void EditedGrid<TKVGridNum>::Load(int c, int r) { Edit->SetValue(c * 100 + r); }
template <> WideString EditedGrid<TKVGridNum>::Shown() const { return Number(Edit->GetValue()); }
template <> void EditedGrid<TKVGridAlpha>::Load(int c, int r) {
    Edit->SetText(Number(c) + u":" + Number(r));
}
template <> WideString EditedGrid<TKVGridAlpha>::Shown() const { return Edit->Text(); }
template <> void EditedGrid<TKVGridMemo>::Load(int c, int r) {
    Edit->SetText(Number(c) + u":" + Number(r));
}
template <> WideString EditedGrid<TKVGridMemo>::Shown() const { return Edit->Text(); }
// Row r holds r seconds in microseconds, so row 3 loads 3000000.
template <> void EditedGrid<TKVGridTime>::Load(int, int r) { Edit->SetValue64(r * 1000000LL); }
template <> WideString EditedGrid<TKVGridTime>::Shown() const {
    // Given in milliseconds: 4500000 is recorded as 4500.
    return Number(static_cast<int>(Edit->GetValue64() / 1000));
}
// The three choices repeat down the rows: row 4 loads 4 % 3 = 1.
template <> void EditedGrid<TKVGridComboBox>::Load(int, int r) { Edit->SetValue(r % 3); }
template <> WideString EditedGrid<TKVGridComboBox>::Shown() const {
    return Number(Edit->GetValue());
}

TEST(KVGridEditors, EnterSavesTheNumberWithItsCellAndOpensTheNextRow) {
    EditedGrid<TKVGridNum> g;
    g.OpenOn(2);
    ASSERT_TRUE(g.Edit->Visible());
    EXPECT_TRUE(g.Edit->Focused());
    EXPECT_EQ(g.Edit->GetValue(), 202);
    EXPECT_EQ(g.Edit->BoundsRect(), g.Grid->GetCellRect(1, 2)) << "over its cell";
    // Typing replaces the loaded 202 as a whole; the save below is 42, with no old digits left.
    ui::SimulateText(*g.Edit, u"42");
    g.Key(VK_RETURN);
    EXPECT_EQ(g.Saves, (std::vector<Saved>{{2, 2, u"42"}}));
    EXPECT_EQ(g.OkClicks, 0) << "Enter stays with the editor";
    EXPECT_TRUE(g.Edit->Visible());
    EXPECT_TRUE(g.Edit->Focused());
    EXPECT_EQ(g.Edit->EditingRow(), 3);
    EXPECT_EQ(g.Edit->GetValue(), 203);
    EXPECT_EQ(g.Edit->Top(), g.Grid->GetCellRect(1, 3).Top);
    g.Key(VK_RETURN); // unchanged: nothing saved
    EXPECT_EQ(g.Saves.size(), 1u);
    EXPECT_EQ(g.Edit->EditingRow(), 4);
}

TEST(KVGridEditors, WithoutAutoMoveEnterSavesAndClosesOnTheRow) {
    EditedGrid<TKVGridNum> g;
    g.Edit->AutoMove = false;
    for (const uint16_t key : {VK_RETURN, VK_DOWN}) {
        // Both keys run on the same grid, so the first pass's save has to go.
        g.Saves.clear();
        g.OpenOn(2);
        ui::SimulateText(*g.Edit, u"7");
        g.Key(key);
        EXPECT_EQ(g.Saves, (std::vector<Saved>{{2, 2, u"7"}})) << key;
        EXPECT_FALSE(g.Edit->Visible());
        EXPECT_TRUE(g.Grid->Focused());
        EXPECT_EQ(g.Grid->FromAbsRow(g.Grid->Row()), 2);
        // -1 stands for a closed editor.
        EXPECT_EQ(g.Edit->EditingRow(), -1);
    }
}

TEST(KVGridEditors, RowKeysMoveTheEditorWithinTheGrid) {
    struct Case {
        uint16_t Key;
        int From, To;
    };
    // All ten data rows fit on a page, so a page key goes straight to the first or last one. Row 1
    // is the upper limit: the editor does not climb into the title row.
    const Case cases[] = {{VK_UP, 5, 4},    {VK_DOWN, 5, 6},  {VK_PRIOR, 5, 1},
                          {VK_NEXT, 5, 10}, {VK_NEXT, 8, 10}, // stops at the last row
                          {VK_PRIOR, 3, 1}, {VK_UP, 1, 1}};
    for (const Case& c : cases) {
        EditedGrid<TKVGridNum> g;
        g.OpenOn(c.From);
        g.Key(c.Key);
        EXPECT_EQ(g.Edit->EditingRow(), c.To) << c.Key << " from " << c.From;
        // 200 + row is what the load handler gives for column 2, so the editor shows its new row's
        // value. No move saves, as nothing was typed.
        EXPECT_EQ(g.Edit->GetValue(), 200 + c.To);
        EXPECT_TRUE(g.Edit->Focused());
        EXPECT_TRUE(g.Saves.empty());
    }
}

TEST(KVGridEditors, LeavingSavesOnlyAChangeButTheMemoAlways) {
    {
        EditedGrid<TKVGridAlpha> g;
        g.OpenOn(4);
        EXPECT_EQ(g.Edit->Text(), u"2:4");
        g.Key(VK_ESCAPE); // the grid takes the keys back
        EXPECT_TRUE(g.Grid->Focused());
        EXPECT_FALSE(g.Edit->Visible());
        EXPECT_TRUE(g.Saves.empty());
        g.OpenOn(5);
        ui::SimulateText(*g.Edit, u"x");
        // Moving the focus away is enough to save a changed text; no key is needed.
        g.Grid->SetFocus();
        EXPECT_EQ(g.Saves, (std::vector<Saved>{{2, 5, u"x"}}));
    }
    {
        EditedGrid<TKVGridMemo> g(3);
        g.OpenOn(4);
        EXPECT_TRUE(g.Edit->Visible());
        g.Key(VK_DOWN); // the arrows stay with the memo
        EXPECT_EQ(g.Edit->EditingRow(), 4);
        g.Key(VK_NEXT);
        EXPECT_EQ(g.Saves, (std::vector<Saved>{{3, 4, u"3:4"}})) << "saved unchanged";
        EXPECT_EQ(g.Edit->EditingRow(), 5);
        // Escape saves the memo too, which makes row 5 the second entry though its text was not
        // touched.
        g.Key(VK_ESCAPE);
        EXPECT_EQ(g.Saves.size(), 2u);
        EXPECT_EQ(g.OkClicks, 0);
    }
}

TEST(KVGridEditors, TimeAndValueListEditorsSaveTheirValues) {
    {
        EditedGrid<TKVGridTime> g;
        g.OpenOn(3);
        EXPECT_EQ(g.Edit->GetValue64(), 3000000);
        // A value set in code counts as a change, so Enter saves it.
        g.Edit->SetValue64(4500000);
        g.Key(VK_RETURN);
        EXPECT_EQ(g.Saves, (std::vector<Saved>{{2, 3, u"4500"}}));
        EXPECT_EQ(g.Edit->EditingRow(), 4);
    }
    {
        EditedGrid<TKVGridComboBox> g;
        // The loaded values run from 0 to 2, and each needs its entry in the list.
        for (int value = 0; value < 3; ++value)
            g.Edit->SetItem(value, u"choice " + Number(value));
        g.OpenOn(4);
        EXPECT_EQ(g.Edit->GetValue(), 1);
        EXPECT_EQ(g.Edit->Width(), 100) << "at least 100 wide in a column of 70";
        g.Edit->SetValue(2);
        g.Key(VK_RETURN);
        EXPECT_EQ(g.Saves, (std::vector<Saved>{{2, 4, u"2"}}));
    }
}

// Rows inserted or deleted above the edited one: the editor follows its row.
TEST(KVGridEditors, MoveRowFollowsTheEditedRowWhileItShows) {
    EditedGrid<TKVGridTime> g;
    g.OpenOn(3);
    const int top = g.Edit->Top(), height = g.Edit->Height();
    // Row 3 becomes 5, and the editor moves down by two of its own heights, without a save or a
    // reload.
    g.Edit->MoveRow(2);
    EXPECT_EQ(g.Edit->EditingRow(), 5);
    EXPECT_EQ(g.Edit->Top(), top + 2 * height);
    g.Key(VK_ESCAPE);
    g.Edit->MoveRow(-1); // closed: nothing moves
    EXPECT_EQ(g.Edit->EditingRow(), -1);
    EXPECT_EQ(g.Edit->Top(), top + 2 * height);
}

TEST(KVGridEditors, WithoutAColumnOrAGridTheEditorStaysClosed) {
    // Column 0 keeps the editor closed. Below, the column is set before the grid is taken away, so
    // that the missing grid alone is the reason.
    EditedGrid<TKVGridNum> g(0);
    g.OpenOn(2);
    EXPECT_FALSE(g.Edit->Visible());
    EXPECT_EQ(g.Edit->EditingRow(), -1);
    g.Edit->ColGrid = 2;
    g.Edit->SetGrid(nullptr);
    g.Edit->Active();
    EXPECT_FALSE(g.Edit->Visible());
    g.Edit->SetGrid(g.Grid);
    g.OpenOn(2);
    // The editor must drop its pointer when the grid goes. The save call and the Enter after it
    // then find no grid and record nothing.
    delete g.Grid; // the grid freed under the open editor
    g.Grid = nullptr;
    EXPECT_EQ(g.Edit->Grid(), nullptr);
    g.Edit->UpdateSave();
    g.Key(VK_RETURN);
    EXPECT_TRUE(g.Saves.empty());
}

TEST(KVMemo, MaxLineRefusesEnterAndCutsOnLeaving) {
    struct Case {
        // The most lines the memo may hold; 0 sets no limit. Enter is taken while there is room
        // for one more line, so with a limit of 2 it is accepted after a but not after a and b.
        int MaxLine;
        WideString Text;
        bool EnterTaken;
        WideString Left; // the text after leaving
    };
    const Case cases[] = {
        {2, u"a", true, u"a\r\n"},
        {2, u"a\r\nb", false, u"a\r\nb"},
        {2, u"a\r\nb\r\nc", false, u"a\r\nb"}, // pasted: cut on leaving
        {1, u"a\r\nb", false, u"a"},
        {0, u"a\r\nb\r\nc", true, u"a\r\nb\r\nc\r\n"}, // no limit
    };
    for (const Case& c : cases) {
        TUcForm form(nullptr);
        form.SetBounds(0, 0, 200, 100);
        auto* memo = Place<TKVMemo>(&form, &form, 0, 0, 150, 60);
        // Gives the focus somewhere to go, since the cut happens on leaving.
        auto* other = Place<TKVEditAlpha>(&form, &form, 0, 70, 150, 20);
        form.Show();
        memo->MaxLine = c.MaxLine;
        memo->SetText(c.Text);
        memo->SetFocus();
        // With the caret at the end, an accepted Enter adds its line break after the text.
        memo->SetSelStart(static_cast<int>(c.Text.size()));
        ui::SimulateKey(*memo, VK_RETURN);
        EXPECT_EQ(memo->Text() != c.Text, c.EnterTaken) << c.MaxLine;
        other->SetFocus();
        EXPECT_EQ(memo->Text(), c.Left) << c.MaxLine;
    }
    // Keeps the first characters up to the count; a count past the end returns the whole text, a
    // negative one nothing.
    EXPECT_EQ(TKVMemo::KVcut(u"abcd", 2), u"ab");
    EXPECT_EQ(TKVMemo::KVcut(u"ab", 5), u"ab");
    EXPECT_EQ(TKVMemo::KVcut(u"ab", -1), u"");
    EXPECT_EQ(TKVMemo::CountLines(u"a\r\nb"), 2);
    // Lines are counted from 1.
    EXPECT_EQ(TKVMemo::GetLine(u"a\r\nb", 2), u"b");
}

} // namespace
