// The selection list: its rows and cells, the sort by date, the preselected
// row, the ways out, and lists that are empty, long or odd. Each case works
// the dialog through its window, as a person does, from the modal script.
#include "dialogs/kv_dialog_select.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/recording_canvas.h"
#include "platform/rtl/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/input.h"
#include "support/canvas_lines.h"
#include "support/modal_script.h"

namespace {

using testsupport::HasLineWith;

// Drives SelectFromList, which returns only once its dialog is closed, with the 1-based number of
// the chosen item or 0. The steps are therefore queued in a ModalScript before the call, run while
// the dialog is up, and the returned number is checked afterwards. Small helpers build the lists
// passed in and read the rows back through GridGetCell. The layout test at the end is different:
// it builds the dialog itself and never runs it modally.
constexpr int kMay10 = 46152; // 10/05/2026
// Two days after the other date and two higher, so the larger number is the newer day.
constexpr int kMay12 = 46154;

TKVDialogSelect& Select(TForm& form) {
    auto* dialog = dynamic_cast<TKVDialogSelect*>(&form);
    EXPECT_NE(dialog, nullptr);
    return *dialog;
}

TKVWideStringList Titles(const std::vector<WideString>& texts) {
    TKVWideStringList list;
    for (const WideString& text : texts)
        list.Add(text);
    return list;
}

// The list may be shorter than the titles: rows past its end show an empty date. An empty list
// removes the date column altogether.
TKVIntList Dates(const std::vector<int>& days) {
    TKVIntList list;
    for (int day : days)
        list.Add(day);
    return list;
}

// The item numbers the rows show, top to bottom.
std::vector<int> RowNumbers(TKVDialogSelect& dialog) {
    std::vector<int> numbers;
    // Row 0 is the title row, so the items start at 1. The numbers read are the items' places in
    // the list passed in, which is how a sort becomes visible.
    for (int row = 1; row < dialog.Grid->RowCount(); ++row) {
        WideString text;
        TKVGridColType type = 0;
        // GridGetCell counts columns from 1, while CellRect counts them from 0: the number column
        // is 1 here and 0 for Inside.
        dialog.GridGetCell(dialog.Grid, 1, row, text, type);
        numbers.push_back(std::stoi(rtl::Utf16ToUtf8(text)));
    }
    return numbers;
}

// A point inside a cell (absolute column and row), as the grid shows it.
TPoint Inside(TKVDialogSelect& dialog, int col, int row) {
    // Five pixels in from the corner keeps the click off the cell's borders.
    const TRect cell = dialog.Grid->CellRect(col, row);
    return TPoint{cell.Left + 5, cell.Top + 5};
}

// The column is absolute: 0 is the number, 1 the title, 2 the date.
void DoubleClickTitle(TKVDialogSelect& dialog, int col) {
    const TPoint at = Inside(dialog, col, 0);
    ui::SimulateDoubleClick(*dialog.Grid, at.X, at.Y);
}

TEST(SelectFromList, TheDateTitleSortsNewestFirstAndAnotherTitleBack) {
    testsupport::ModalScript script;
    std::vector<std::vector<int>> shown;
    script.Form([&](TForm& form) {
        TKVDialogSelect& dialog = Select(form);
        shown.push_back(RowNumbers(dialog));
        DoubleClickTitle(dialog, 2);
        shown.push_back(RowNumbers(dialog));
        DoubleClickTitle(dialog, 1);
        shown.push_back(RowNumbers(dialog));
        // Sorted by date once more, so that the double click on the number column has an order to
        // undo; otherwise the check after it would hold without any effect.
        DoubleClickTitle(dialog, 2);
        DoubleClickTitle(dialog, 0); // the number column has no title: back in order too
        shown.push_back(RowNumbers(dialog));
        DoubleClickTitle(dialog, 2);
        // The first row, now item 2, chosen with Enter.
        ui::SimulateKey(*dialog.Grid, VK_RETURN);
    });
    // The result is the item's number in the list passed in, not the row: row 1 is chosen while it
    // shows item 2, so 2 comes back.
    EXPECT_EQ(
        SelectFromList(u"Epreuves", Titles({u"A", u"B", u"C"}), Dates({kMay10, kMay12, kMay10}), 0),
        2);
    // Items 1 and 3 share a date, and {2, 1, 3} also requires that equal dates keep the order of
    // the list.
    EXPECT_EQ(shown, (std::vector<std::vector<int>>{{1, 2, 3}, {2, 1, 3}, {1, 2, 3}, {1, 2, 3}}));
}

TEST(SelectFromList, EachWayOut) {
    // Row 2 is preselected in each case, so Enter and OK give 2 without any move, and 3 or 1 can
    // only come from the row that was clicked.
    const struct {
        const char* Name;
        std::function<void(TKVDialogSelect&)> Act;
        int Expected;
    } cases[] = {
        {"Enter", [](TKVDialogSelect& d) { ui::SimulateKey(*d.Grid, VK_RETURN); }, 2},
        {"double click on a row",
         [](TKVDialogSelect& d) {
             const TPoint at = Inside(d, 1, 3);
             ui::SimulateDoubleClick(*d.Grid, at.X, at.Y);
         },
         3},
        {"the OK button", [](TKVDialogSelect& d) { d.BtnOk()->Click(); }, 2},
        {"Esc", [](TKVDialogSelect& d) { ui::SimulateKey(*d.Grid, VK_ESCAPE); }, 0},
        {"the Cancel button", [](TKVDialogSelect& d) { d.BtnCancel()->Click(); }, 0},
        {"a click on a row, then Enter",
         [](TKVDialogSelect& d) {
             const TPoint at = Inside(d, 1, 1);
             ui::SimulateClick(*d.Grid, at.X, at.Y);
             ui::SimulateKey(*d.Grid, VK_RETURN);
         },
         1},
    };
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        // Read inside the script, while the form is still at hand, because SelectFromList gives
        // back only a number.
        TModalResult result = mrNone;
        script.Form([&](TForm& form) {
            c.Act(Select(form));
            result = form.ModalResult();
        });
        EXPECT_EQ(SelectFromList(u"Epreuves", Titles({u"A", u"B", u"C"}), Dates({}), 2), c.Expected)
            << c.Name;
        // The two cancelling ways need not leave the same modal result; it is enough that neither
        // leaves mrOk.
        if (c.Expected == 0) {
            EXPECT_NE(result, mrOk) << c.Name;
        }
    }
}

TEST(SelectFromList, ThePreselectedRowShowsInTheMiddle) {
    std::vector<WideString> texts;
    for (int i = 1; i <= 200; ++i)
        texts.push_back(u"N.C.+BITMAP2");
    // Anything outside 1 to 200 falls back to row 1, including 201, the first number past the end.
    const struct {
        int Preselected, Row;
    } cases[] = {{0, 1}, {-1, 1}, {999, 1}, {201, 1}, {1, 1}, {150, 150}, {200, 200}};
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            TKVDialogSelect& dialog = Select(form);
            EXPECT_EQ(dialog.Grid->Row(), c.Row) << c.Preselected;
            // With 20 visible rows, for example, row 150 puts row 140 at the top, row 1 gives -9,
            // raised to 1, and row 200 gives 190, held to 181 so that the last page stays full.
            const int visible = dialog.Grid->VisibleRowCount();
            EXPECT_GT(visible, 5);
            // The top row as far as the grid lets it scroll.
            EXPECT_EQ(dialog.Grid->TopRow(),
                      std::min(std::max(1, c.Row - visible / 2), 201 - visible))
                << c.Preselected;
            ui::SimulateKey(*dialog.Grid, VK_RETURN);
        });
        EXPECT_EQ(SelectFromList(u"", Titles(texts), Dates({}), c.Preselected), c.Row);
    }
}

TEST(SelectFromList, RowsAndCells) {
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        TKVDialogSelect& dialog = Select(form);
        TKVStringGrid& grid = *dialog.Grid;
        EXPECT_EQ(dialog.Caption(), u"Epreuves");
        EXPECT_EQ(dialog.ClientWidth(), 520);
        // The width is a fixed number but the height depends on the screen, so the expected value
        // is computed rather than written out.
        EXPECT_EQ(dialog.ClientHeight(), TKVDialog::FitHeight(Screen->Height()));
        EXPECT_EQ(grid.ColCount(), 3);
        EXPECT_EQ(grid.FixedCols(), 0);
        EXPECT_EQ(grid.FixedRows(), 1);
        EXPECT_TRUE(grid.ShowAlwaysCaption);
        EXPECT_EQ(grid.ImageList()->Count(), 5);
        // One line keeps the default height; each further line adds 16.
        const int base = grid.DefaultRowHeight();
        EXPECT_EQ(grid.RowHeights(1), base);
        // Item 2 has two line breaks, three lines in all, hence 2 x 16 = 32 more; item 3 has
        // twenty lines.
        EXPECT_EQ(grid.RowHeights(2), base + 32);
        EXPECT_EQ(grid.RowHeights(3), base + 19 * 16);
        // GridGetCell returns the title with its line breaks and its +BITMAP0 suffix intact; the
        // picture itself is looked for further down, in what the grid paints.
        const struct {
            int Col, Row;
            const char16_t* Text;
            TKVGridColType Type;
        } cells[] = {
            {1, 1, u"1", 1},          {2, 1, u"Coupe des Écrins+BITMAP0", 6},
            {3, 1, u"10/05/2026", 0}, {2, 2, u"Slalom\r\nNocturne\r\nU16+BITMAP0", 6},
            {3, 3, u"", 0}, // no date of its own
        };
        for (const auto& c : cells) {
            WideString text;
            TKVGridColType type = 0;
            dialog.GridGetCell(&grid, c.Col, c.Row, text, type);
            EXPECT_EQ(text, c.Text) << c.Col << "," << c.Row;
            EXPECT_EQ(type, c.Type) << c.Col << "," << c.Row;
        }
        WideString title;
        TKVGridColType type = 0;
        for (const auto& [col, text] :
             std::vector<std::pair<int, WideString>>{{1, u""}, {2, u"Titre"}, {3, u"Date"}}) {
            // Emptied before each call, so that a title left by the column before cannot pass for
            // this one's.
            title.clear();
            dialog.GridGetCellTitle(&grid, col, 1, title, type);
            EXPECT_EQ(title, text) << col;
        }
        // The number column in the tool-tip colours, bold, whatever the selection.
        TRecordingCanvas canvas(FixedTextMetric(6, 10));
        // Painted on a recording canvas, the grid gives lines of text to search. "Nocturne" in
        // quotes of its own shows that a title of several lines is drawn line by line.
        grid.PaintTo(canvas, 0, 0);
        const std::vector<std::string> lines = canvas.Lines();
        EXPECT_TRUE(HasLineWith(lines, "\"1\""));
        EXPECT_TRUE(HasLineWith(lines, "Arial"));
        EXPECT_TRUE(HasLineWith(lines, "\"Nocturne\""));
        EXPECT_TRUE(HasLineWith(lines, "Draw TPNGObject"));
        dialog.BtnOk()->Click();
    });
    std::vector<WideString> twenty;
    for (int i = 1; i <= 20; ++i)
        twenty.push_back(u"ligne " + rtl::Utf8ToUtf16(std::to_string(i)));
    WideString twentyLines;
    // The break goes before each line but the first, so twenty lines get nineteen breaks and no
    // empty line at either end.
    for (const WideString& line : twenty)
        twentyLines += (twentyLines.empty() ? u"" : u"\r\n") + line;
    EXPECT_EQ(SelectFromList(u"Epreuves",
                             Titles({u"Coupe des Écrins+BITMAP0",
                                     u"Slalom\r\nNocturne\r\nU16+BITMAP0", twentyLines}),
                             Dates({kMay10, kMay12}), 1),
              1);
}

TEST(SelectFromList, EmptyListsAndNoDates) {
    // The columns follow the dates, not the titles: one date without any title still gives three
    // columns.
    const struct {
        const char* Name;
        std::vector<WideString> Titles;
        std::vector<int> Dates;
        int Columns;
    } cases[] = {
        {"nothing at all", {}, {}, 2},
        {"dates without titles", {}, {kMay10}, 3},
        {"titles without dates", {u"A", u"B"}, {}, 2},
    };
    for (const auto& c : cases) {
        testsupport::ModalScript script;
        script.Form([&](TForm& form) {
            TKVDialogSelect& dialog = Select(form);
            EXPECT_EQ(dialog.Grid->ColCount(), c.Columns) << c.Name;
            EXPECT_EQ(dialog.Grid->RowCount(), static_cast<int>(c.Titles.size()) + 1) << c.Name;
            // Without rows, Enter and a double click on a title are tried before OK. The result
            // must be 0 although row 1 was asked for, the same answer as for a cancelled dialog.
            if (c.Titles.empty()) {
                ui::SimulateKey(*dialog.Grid, VK_RETURN);
                DoubleClickTitle(dialog, 1);
                dialog.BtnOk()->Click();
            } else {
                dialog.BtnOk()->Click();
            }
        });
        EXPECT_EQ(SelectFromList(u"", Titles(c.Titles), Dates(c.Dates), 1),
                  c.Titles.empty() ? 0 : 1)
            << c.Name;
    }
}

} // namespace

namespace {

// Resized, the grid fills what the button band leaves and the buttons keep
// to the bottom-right corner.
TEST(SelectFromList, AResizedDialogKeepsItsLayout) {
    TKVDialogSelect dialog(nullptr, false);
    // The second size shows that the buttons follow the right edge: Cancel ends at 496 in a width
    // of 520 and at 676 in a width of 700.
    for (const auto& [width, height] : std::vector<std::pair<int, int>>{{520, 491}, {700, 600}}) {
        dialog.SetBounds(0, 0, width, height);
        EXPECT_EQ(dialog.Grid->BoundsRect(), Bounds(0, 0, width, height - 54)) << width;
        EXPECT_EQ(dialog.BtnCancel()->Left() + dialog.BtnCancel()->Width(), width - 24) << width;
        EXPECT_EQ(dialog.PanelButtons->BoundsRect(), Bounds(0, height - 54, width, 54)) << width;
        // The button's position is relative to the 54-pixel band, not to the dialog, so its bottom
        // is at 40 for both heights.
        EXPECT_EQ(dialog.BtnCancel()->Top() + dialog.BtnCancel()->Height(), 54 - 14) << width;
        EXPECT_EQ(dialog.BtnOk()->Left(), width - 232) << width;
    }
}

} // namespace
