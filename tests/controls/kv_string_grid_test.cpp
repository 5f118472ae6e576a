/*
 * Checks the string and draw grids by what they paint, report and copy. Handlers supply texts and
 * column types while the grid paints, and a recording canvas with fixed text metrics turns the
 * result into lines that the tests search for exact coordinates. Simulated mouse and key input
 * drives the grids that sit on a form, and a log gathers their events. Handlers count columns and
 * data rows from 1, whereas Row, Col and ColWidths count from 0, with the title row as row 0.
 */
#include "controls/kv_string_grid.h"

#include "controls/kv_image_list.h"
#include "platform/graphics/bitmap.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/net/event_loop.h"
#include "platform/ui/form.h"
#include "platform/ui/grab.h"
#include "platform/ui/input.h"
#include "support/canvas_lines.h"
#include "unicode/controls/uc_clipboard.h"

namespace {

using testsupport::HasLineWith;

// A grid of 3 columns of 50 and rows of 20, one title row, 3 data rows, no
// scroll bars, painted on a recording canvas with fixed metrics (6 x 10).
struct Grid {
    // The cells fill the bounds exactly, 3 x 50 = 150 across and 4 x 20 = 80 down, so nothing is
    // scrolled or cut off. Column c and row r, from 0, start at (50c, 20r), the base of the
    // coordinates expected below unless a test changes the sizes.
    Grid() {
        G.SetBounds(0, 0, 150, 80);
        G.SetScrollBars(TScrollStyle::ssNone);
        G.SetFixedCols(0);
        G.SetLeftCol(0); // the platform grid keeps its left column
        G.SetColCount(3);
        G.SetRowCount(4);
        G.SetDefaultColWidth(50);
        G.SetDefaultRowHeight(20);
    }
    // A new canvas for each pass keeps the lines of an earlier paint out of the result, so a test
    // may check that something is no longer drawn.
    std::vector<std::string> Paint() {
        TRecordingCanvas canvas(FixedTextMetric(6, 10));
        G.PaintTo(canvas, 0, 0);
        return canvas.Lines();
    }
    TKVStringGrid G{nullptr};
};

TEST(KVStringGrid, ConstructionDefaults) {
    TKVStringGrid grid(nullptr);
    EXPECT_FALSE(grid.FixedFlat());
    EXPECT_EQ(grid.LinesColor(), clBtnFace);
    EXPECT_FALSE(grid.DefaultDrawing);
    EXPECT_EQ(grid.GridLineWidth(), 0);
    EXPECT_TRUE(grid.Options() & goColSizing);
    EXPECT_TRUE(grid.Options() & goThumbTracking);
    EXPECT_EQ(grid.Font().Name(), u"Microsoft Sans Serif");
    EXPECT_EQ(grid.Font().Height(), -11);
}

TEST(KVStringGrid, EventsNumberColumnsAndDataRowsFromOne) {
    struct Case {
        int fixedRows;
        std::vector<std::pair<int, int>> drawn; // (column, row) of the first column
    };
    // Both cases list all four rows of the first column. With a title row the list starts at 0 and
    // its first entry is dropped before the comparison, as that row goes to the title handler;
    // without one the top row is already data row 1.
    for (const Case& c :
         {Case{1, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}}, Case{0, {{1, 1}, {1, 2}, {1, 3}, {1, 4}}}}) {
        Grid grid;
        grid.G.SetFixedRows(c.fixedRows);
        std::vector<std::pair<int, int>> drawn;
        std::vector<int> titleRows;
        grid.G.OnDrawCell = [&](TObject*, int col, int row, const TRect&, TGridDrawState) {
            if (col == 1) drawn.emplace_back(col, row);
        };
        grid.G.OnGetCellTitle = [&](TObject*, int col, int row, WideString&, TKVGridColType&) {
            if (col == 1) titleRows.push_back(row);
        };
        grid.Paint();
        // Title rows reach OnGetCellTitle (row from 1), not OnDrawCell.
        std::vector<std::pair<int, int>> data(c.drawn.begin() + c.fixedRows, c.drawn.end());
        EXPECT_EQ(drawn, data) << c.fixedRows;
        EXPECT_EQ(titleRows.size(), static_cast<size_t>(c.fixedRows));
        // Data row 1 is absolute row 1 under one title row and absolute row 0 without it, so the
        // conversion is row + fixedRows - 1.
        EXPECT_EQ(grid.G.ToAbsRow(1), c.fixedRows);
        EXPECT_EQ(grid.G.FromAbsRow(c.fixedRows), 1);
    }
}

TEST(KVStringGrid, StopDrawingCellLeavesTheCellToItsHandler) {
    Grid grid;
    grid.G.SetFixedFlat(true);
    grid.G.OnDrawCell = [&](TObject*, int col, int, const TRect&, TGridDrawState) {
        // Called from inside OnDrawCell, it suppresses the grid's own text for column 2; columns 1
        // and 3 of the same row still get theirs.
        if (col == 2) grid.G.StopDrawingCell();
    };
    grid.G.OnGetCell = [](TObject*, int col, int row, WideString& text, TKVGridColType&) {
        text = u"c" + WideString(1, static_cast<char16_t>(u'0' + col)) +
               WideString(1, static_cast<char16_t>(u'0' + row));
    };
    const auto lines = grid.Paint();
    EXPECT_TRUE(HasLineWith(lines, "\"c11\""));
    EXPECT_TRUE(HasLineWith(lines, "\"c31\""));
    EXPECT_FALSE(HasLineWith(lines, "\"c21\""));
    // The handler of the next cell cannot stop it by a call made for another.
    EXPECT_TRUE(HasLineWith(lines, "\"c33\""));
}

TEST(KVStringGrid, TitleTextsByColumnType) {
    // Text 3 characters (18 px) wide, 10 high, in the flat title cells of
    // 50 x 20 less their lines (49 x 19).
    Grid grid;
    grid.G.SetFixedFlat(true);
    grid.G.FixedColor = clRed; // no shading: the text fills the cell
    grid.G.OnGetCellTitle = [](TObject*, int col, int, WideString& text, TKVGridColType& type) {
        text = u"abc";
        type = static_cast<TKVGridColType>(col - 1);
    };
    const auto lines = grid.Paint();
    // Columns 1, 2 and 3 have types 0, 1 and 2. Down, (19 - 10) / 2 gives 4. Across, the centred
    // text starts at 50 + (49 - 18) / 2 = 65, halves dropped, and the right one at 149 - 4 - 18 =
    // 127.
    EXPECT_TRUE(HasLineWith(lines, "TextRect (0,0,49,19) 4,4 \"abc\""));      // left, margin 4
    EXPECT_TRUE(HasLineWith(lines, "TextRect (50,0,99,19) 65,4 \"abc\""));    // centred
    EXPECT_TRUE(HasLineWith(lines, "TextRect (100,0,149,19) 127,4 \"abc\"")); // right, margin 4
}

TEST(KVStringGrid, CellLinesByOptions) {
    struct Case {
        uint32_t options;
        std::vector<std::string> lines; // of the first data cell (0,20,50,40)
    };
    // A line stops short of its end point, hence the -1 that lets a leftward line reach x 0. Where
    // both lines are drawn, the vertical one ends before y 39 and the horizontal one covers the
    // corner pixel (49,39). The fill gives up one pixel on the side of each line, so they do not
    // overlap.
    const std::vector<Case> cases = {
        {goVertLine | goHorzLine,
         {"Line 49,20 49,39", "Line 49,39 -1,39", "FillRect (0,20,49,39)"}},
        {goVertLine, {"Line 49,20 49,40", "FillRect (0,20,49,40)"}},
        {goHorzLine, {"Line 49,39 -1,39", "FillRect (0,20,50,39)"}},
        {0, {"FillRect (0,20,50,40)"}},
    };
    for (const Case& c : cases) {
        Grid grid;
        grid.G.SetOptions(c.options);
        grid.G.SetLinesColor(clGreen);
        const auto lines = grid.Paint();
        for (const auto& wanted : c.lines)
            EXPECT_TRUE(HasLineWith(lines, wanted)) << c.options << " " << wanted;
    }
}

TEST(KVStringGrid, RaisedTitleFrameAndShadedBand) {
    Grid grid;
    grid.G.FixedColor = static_cast<TColor>(0x00646464); // grey 100
    const auto lines = grid.Paint();
    // The raised frame: white top-left, black bottom-right.
    EXPECT_TRUE(HasLineWith(lines, "Line 0,19 0,0 pen=clWhite"));
    EXPECT_TRUE(HasLineWith(lines, "Line 49,1 49,19 pen=clBlack"));
    // Inside it, 18 rows from y 1 to 18: the first darker (100 - 25), the
    // middle in the title colour, the last darker again.
    EXPECT_TRUE(HasLineWith(lines, "Line 1,1 49,1 pen=$004B4B4B"));
    EXPECT_TRUE(HasLineWith(lines, "Line 1,9 49,9 pen=$00646464"));
    EXPECT_TRUE(HasLineWith(lines, "Line 1,18 49,18 pen=$004B4B4B"));
}

// Row height 2 less the horizontal line leaves a band of one row, which is first and last at once.
// It takes the shade of the ends, 75, not the title colour of the middle.
TEST(KVStringGrid, OneRowTitleBandTakesTheDarkShade) {
    Grid grid;
    grid.G.SetFixedFlat(true);
    grid.G.SetOptions(goFixedHorzLine);
    grid.G.SetRowHeights(0, 2); // one pixel left inside the line
    grid.G.FixedColor = static_cast<TColor>(0x00646464);
    const auto lines = grid.Paint();
    EXPECT_TRUE(HasLineWith(lines, "Line 0,0 50,0 pen=$004B4B4B"));
}

TEST(KVDrawGrid, AdjustColsToClientKeepsTheFirstProportions) {
    TKVStringGrid grid(nullptr);
    grid.SetBounds(0, 0, 800, 100);
    grid.SetRowCount(2); // no row hidden, so no scroll bar
    grid.SetColCount(3);
    // The widths 100, 200, 100 are set before the first adjustment, which takes them as 1:2:1.
    // Over 800 pixels that gives 200, 400, 200, and over 400 the middle column gets 200.
    grid.SetColWidths(0, 100);
    grid.SetColWidths(1, 200);
    grid.SetColWidths(2, 100);
    grid.AdjustColsToClient();
    EXPECT_EQ(grid.ColWidths(0), 200);
    EXPECT_EQ(grid.ColWidths(1), 400);
    EXPECT_EQ(grid.ColWidths(2), 200);
    grid.SetWidth(400);
    grid.AdjustColsToClient();
    EXPECT_EQ(grid.ColWidths(1), 200);
    // A new column count takes the widths of that moment as proportions.
    grid.SetColCount(2);
    grid.SetColWidths(0, 30);
    grid.SetColWidths(1, 10);
    grid.AdjustColsToClient();
    EXPECT_EQ(grid.ColWidths(0), 300);
    EXPECT_EQ(grid.ColWidths(1), 100);
    // A vertical scroll bar that shows takes its 16 pixels from the columns.
    grid.SetScrollBars(TScrollStyle::ssVertical);
    // Fifty rows cannot fit in a height of 100, so the bar shows: 400 - 16 = 384 pixels, split 3:1
    // into 288 and 96.
    grid.SetRowCount(50);
    grid.AdjustColsToClient();
    EXPECT_EQ(grid.ColWidths(0), 288);
    EXPECT_EQ(grid.ColWidths(1), 96);
}

// The grid of 3 columns of 50 and rows of 20 on a shown form, 40 pixels of
// empty area below its last row, logging its cell and title events.
struct ShownGrid : Grid {
    ShownGrid() {
        G.SetHeight(120);
        G.SetParent(&Form);
        Form.SetBounds(0, 0, 300, 200);
        Form.Show();
        Form.SetActiveControl(nullptr); // the grid starts without the focus the form gave it
        G.OnClickCell = [this](TObject*, int col, int row) { Log("click", col, row); };
        G.OnDblClickCell = [this](TObject*, int col, int row) { Log("dblclick", col, row); };
        G.OnClickTitle = [this](TObject*, int col) { Log("title", col); };
        G.OnDblClickTitle = [this](TObject*, int col) { Log("dbltitle", col); };
    }
    // A row of 0 means that the event has none and is left out of the text; this works because
    // rows are numbered from 1. Column and row moves use the pair for from and to, as in "column
    // 1,3".
    void Log(const std::string& what, int col, int row = 0) {
        Events.push_back(what + " " + std::to_string(col) + (row ? "," + std::to_string(row) : ""));
    }
    // Empties the log as it is read, so a case sees only the events since the last call.
    std::vector<std::string> Take() { return std::exchange(Events, {}); }
    // The form is the grid's parent but not its owner. As a member of the derived struct it is
    // destroyed first, while the grid in the base struct still exists.
    TForm Form{nullptr};
    std::vector<std::string> Events;
};

TEST(KVDrawGrid, CellAndTitleEventsNumberFromOne) {
    ShownGrid grid;
    struct Case {
        const char* name;
        int x, y;
        bool twice;
        std::vector<std::string> events;
    };
    // One grid serves all cases. A point maps to a cell by 50 across and 20 down: (75,50) lies in
    // column 2 and absolute row 2, which is data row 2; (75,100) lies below the last row, which
    // ends at 80.
    for (const Case& c : {
             Case{"data cell", 75, 50, false, {"click 2,2"}},
             Case{"title: no cell click", 125, 5, false, {"title 3"}},
             Case{"data cell again", 25, 25, false, {"click 1,1"}},
             Case{"below the last row: nothing", 75, 100, false, {}},
             Case{"double click on a cell: no second click",
                  125,
                  70,
                  true,
                  {"click 3,3", "dblclick 3,3"}},
             Case{"double click on a title", 25, 5, true, {"title 1", "dbltitle 1"}},
         }) {
        if (c.twice)
            ui::SimulateDoubleClick(grid.G, c.x, c.y);
        else
            ui::SimulateClick(grid.G, c.x, c.y);
        EXPECT_EQ(grid.Take(), c.events) << c.name;
    }
}

// A title dragged across the columns and let go moves its column there
// (goColMoving), a fixed column's cell its row (goRowMoving): the widths and
// the current cell go with it, and the events number columns and data rows
// from 1, like the grid's other events. The press on a row's fixed cell
// clicks, as any press on a cell does (down, click, up), before the row
// moves at the release.
TEST(KVDrawGrid, DraggingATitleMovesItsColumnOrRow) {
    struct Case {
        const char* name;
        uint32_t options;
        // With one fixed column the press at x 10 is on the fixed cell, yet the click names column
        // 2, the first data column.
        int fixedCols;
        TPoint from, to;
        std::vector<std::string> events;
        std::vector<int> widths;
        std::optional<TPoint> marker; // in the highlight colour while dragged
    };
    // The columns are 30, 50 and 70 wide and so start at 0, 30 and 80. In the first case the press
    // at x 15 takes column 1 and the release at 130 is over column 3, which leaves the widths 50,
    // 70, 30. The marker stands at the edge where the column would land: at 148 on the right, at 0
    // on the left.
    for (const Case& c : {
             Case{"column to the right",
                  goColMoving,
                  0,
                  {15, 5},
                  {130, 5},
                  {"title 1", "column 1,3"},
                  {50, 70, 30},
                  TPoint{148, 10}},
             Case{"column to the left",
                  goColMoving,
                  0,
                  {100, 5},
                  {10, 5},
                  {"title 3", "column 3,1"},
                  {70, 30, 50},
                  TPoint{0, 10}},
             Case{"past the last column",
                  goColMoving,
                  0,
                  {40, 5},
                  {149, 5},
                  {"title 2", "column 2,3"},
                  {30, 70, 50},
                  TPoint{148, 10}},
             Case{"columns not movable",
                  goRowMoving,
                  0,
                  {15, 5},
                  {130, 5},
                  {"title 1"},
                  {30, 50, 70},
                  std::nullopt},
             Case{"row down, the current cell with it",
                  goRowMoving,
                  1,
                  {10, 30},
                  {10, 70},
                  {"click 2,1", "row 1,3"},
                  {30, 50, 70},
                  TPoint{10, 79}},
             Case{"rows not movable",
                  goColMoving,
                  1,
                  {10, 30},
                  {10, 70},
                  {"click 2,1"},
                  {30, 50, 70},
                  std::nullopt},
         }) {
        ShownGrid grid;
        grid.G.SetFixedCols(c.fixedCols);
        grid.G.SetOptions(grid.G.Options() | c.options);
        for (int col = 0; col < 3; ++col)
            grid.G.SetColWidths(col, 30 + 20 * col);
        grid.G.OnColumnMoved = [&](TObject*, int from, int to) { grid.Log("column", from, to); };
        grid.G.OnRowMoved = [&](TObject*, int from, int to) { grid.Log("row", from, to); };
        const TShiftState held{.Left = true};
        ui::SimulateMouseDown(grid.G, TMouseButton::mbLeft, c.from.X, c.from.Y);
        ui::SimulateMouseMove(grid.G, (c.from.X + c.to.X) / 2, (c.from.Y + c.to.Y) / 2, held);
        ui::SimulateMouseMove(grid.G, c.to.X, c.to.Y, held);
        if (c.marker) {
            // The marker is looked for while the button is still down, in the pixels of a grabbed
            // image; the mask leaves out the top byte, so just the colour is compared.
            const auto shot = ui::GrabImage(grid.G);
            EXPECT_EQ(shot->ScanLine(c.marker->Y)[c.marker->X] & 0xFFFFFF,
                      ColorToPixel(ColorToRGB(clHighlight)) & 0xFFFFFF)
                << c.name << ": where it would go";
        }
        ui::SimulateMouseUp(grid.G, TMouseButton::mbLeft, c.to.X, c.to.Y);
        EXPECT_EQ(grid.Take(), c.events) << c.name;
        EXPECT_EQ((std::vector<int>{grid.G.ColWidths(0), grid.G.ColWidths(1), grid.G.ColWidths(2)}),
                  c.widths)
            << c.name;
        const bool rowMoved = c.events.size() == 2 && c.events[1].starts_with("row");
        EXPECT_EQ(grid.G.Row(), rowMoved ? 3 : 1) << c.name << ": the current row";
    }
}

// A title drag given up moves nothing: Escape pressed or the focus lost
// before the release, or the release lost (taken by another window) and the
// next press on a data cell; the marker goes with the drag.
TEST(KVDrawGrid, ATitleDragGivenUpMovesNothing) {
    const TShiftState held{.Left = true};
    // The three ways to give up share the start of the drag and the final release, so a drag still
    // alive would have its chance to move the column at that release.
    for (const char* how : {"escape", "focus lost", "release lost"}) {
        ShownGrid grid;
        grid.G.SetFixedCols(0);
        grid.G.SetOptions(grid.G.Options() | goColMoving);
        for (int col = 0; col < 3; ++col)
            grid.G.SetColWidths(col, 30 + 20 * col);
        grid.G.OnColumnMoved = [&](TObject*, int from, int to) { grid.Log("column", from, to); };
        const auto marked = [&] {
            const auto shot = ui::GrabImage(grid.G);
            return (shot->ScanLine(10)[148] & 0xFFFFFF) ==
                   (ColorToPixel(ColorToRGB(clHighlight)) & 0xFFFFFF);
        };
        ui::SimulateMouseDown(grid.G, TMouseButton::mbLeft, 15, 5);
        ui::SimulateMouseMove(grid.G, 130, 5, held);
        ASSERT_TRUE(marked()) << how << ": the marker shows";
        if (how == std::string("escape")) ui::SimulateKey(grid.G, VK_ESCAPE);
        if (how == std::string("focus lost")) ui::SimulateExit(grid.G);
        if (how == std::string("release lost")) {
            // A second press with no release between stands for the lost one; (40,60) is in column
            // 2 and data row 3.
            ui::SimulateMouseDown(grid.G, TMouseButton::mbLeft, 40, 60);
            ui::SimulateMouseMove(grid.G, 130, 60, held);
        }
        ui::SimulateMouseUp(grid.G, TMouseButton::mbLeft, 130, 60);
        const std::vector<std::string> events = grid.Take();
        EXPECT_TRUE(std::ranges::none_of(events, [](const std::string& e) {
            return e.starts_with("column");
        })) << how;
        EXPECT_EQ((std::vector<int>{grid.G.ColWidths(0), grid.G.ColWidths(1), grid.G.ColWidths(2)}),
                  (std::vector<int>{30, 50, 70}))
            << how;
        EXPECT_FALSE(marked()) << how << ": the marker is gone";
    }
}

// Row and Col count from 0, so the title row makes 1 the lowest data row, while column 0 is
// allowed as no column is fixed. From row 2, -5 stops at 1 and +9 at 3.
TEST(KVDrawGrid, MovesStayWithinTheDataCells) {
    ShownGrid grid;
    grid.G.SetRow(2);
    grid.G.MoveRow(-5);
    EXPECT_EQ(grid.G.Row(), 1);
    grid.G.MoveRow(9);
    EXPECT_EQ(grid.G.Row(), 3);
    grid.G.MoveCol(1);
    EXPECT_EQ(grid.G.Col(), 2);
    grid.G.MoveCol(-9);
    EXPECT_EQ(grid.G.Col(), 0);
}

TEST(KVDrawGrid, ABlockOfRowsIsSelected) {
    ShownGrid grid;
    grid.G.SetOptions(grid.G.Options() | goRowSelect);
    ui::SimulateClick(grid.G, 25, 30);
    // Shift held at the press stretches the selection from the row clicked before, y 30 in row 1,
    // to y 70 in row 3.
    ui::SimulateMouseDown(grid.G, TMouseButton::mbLeft, 25, 70, TShiftState{true, false, false});
    ui::SimulateMouseUp(grid.G, TMouseButton::mbLeft, 25, 70);
    EXPECT_EQ(grid.G.FirstSelectedRow(), 1);
    EXPECT_EQ(grid.G.LastSelectedRow(), 3);
}

TEST(KVStringGrid, SelectionBarInTheCaptionColours) {
    struct Case {
        const char* name;
        bool showAlways;
        bool focused;
        const char* font; // of the selected cell's text, "" when no bar
    };
    // Without a bar the text must be in clWindowText, so the empty font name is checked too. The
    // bar shows with the focus, or without it when ShowAlwaysCaption is set, then in the inactive
    // colour.
    for (const Case& c : {Case{"no focus, not always", false, false, ""},
                          Case{"no focus, always", true, false, "clInactiveCaptionText"},
                          Case{"focused", false, true, "clCaptionText"}}) {
        ShownGrid grid;
        grid.G.ShowAlwaysCaption = c.showAlways;
        grid.G.OnGetCell = [](TObject*, int col, int row, WideString& text, TKVGridColType&) {
            text = u"r" + rtl::Utf8ToUtf16(std::to_string(row)) + u"c" +
                   rtl::Utf8ToUtf16(std::to_string(col));
        };
        grid.G.SetRow(2);
        grid.G.SetCol(1);
        if (c.focused) grid.G.SetFocus();
        const auto lines = grid.Paint();
        const bool bar = *c.font != '\0';
        EXPECT_EQ(HasLineWith(lines, std::string("\"r2c2\" font=Microsoft Sans Serif,8,") +
                                         (bar ? c.font : "clWindowText")),
                  true)
            << c.name;
        EXPECT_FALSE(HasLineWith(lines, "\"r1c2\" font=Microsoft Sans Serif,8,clCaptionText"))
            << c.name;
    }
}

} // namespace

namespace {

TEST(KVStringGrid, TextHelpersAndTheImageSuffix) {
    // The line count is the number of breaks plus one, so a break at the end opens an empty last
    // line: two breaks give 3. The empty text counts 0. GetLine numbers from 1 and gives an empty
    // text for 0 or a number past the end.
    EXPECT_EQ(TKVStringGrid::CountLines(u""), 0);
    EXPECT_EQ(TKVStringGrid::CountLines(u"a\r\nb\r\n"), 3);
    EXPECT_EQ(TKVStringGrid::GetLine(u"a\r\nbc\r\n", 2), u"bc");
    EXPECT_EQ(TKVStringGrid::GetLine(u"a\r\nbc\r\n", 3), u"");
    EXPECT_EQ(TKVStringGrid::GetLine(u"a\r\nbc", 4), u"");
    EXPECT_EQ(TKVStringGrid::GetLine(u"a", 0), u"");
    EXPECT_EQ(TKVStringGrid::Cut(u"abcdef", 3), u"abc");
    EXPECT_EQ(TKVStringGrid::Cut(u"ab", -1), u"");
    const struct {
        const char16_t* Text;
        // The result needs a range check before it is used as an index: -1 stands for no suffix or
        // a number that does not fit, such as 2147483648, one above the largest 32-bit int, and a
        // negative number comes back as written. The suffix is removed even when its number is
        // unreadable.
        int Index;
        const char16_t* Left;
    } cases[] = {
        {u"N.C.+BITMAP2", 2, u"N.C."},
        {u"a\r\nb+BITMAP0", 0, u"a\r\nb"},
        {u"+BITMAP14", 14, u""},
        {u"x+BITMAP", -1, u"x"},
        {u"x+BITMAPz", -1, u"x"},
        {u"x+BITMAP-3", -3, u"x"},
        {u"x+BITMAP99999999999", -1, u"x"},
        {u"x+BITMAP2147483648", -1, u"x"},
        {u"no suffix", -1, u"no suffix"},
    };
    for (const auto& c : cases) {
        WideString text = c.Text;
        EXPECT_EQ(TKVStringGrid::TakeImageSuffix(text), c.Index) << rtl::Utf16ToUtf8(c.Text);
        EXPECT_EQ(text, c.Left) << rtl::Utf16ToUtf8(c.Text);
    }
}

// Cells of 100 x 40 under a title row of 20, no lines: each line of a text
// in its band, and for type 6 the image of the suffix at the right.
TEST(KVStringGrid, LinesInBandsAndTheSuffixImage) {
    TKVImageList images(nullptr);
    for (int i = 0; i < 3; ++i) {
        TBitmap square;
        square.SetSize(16, 16);
        images.AddPicture(square);
    }
    // The data cell is (0,20,100,60). Two lines get 20 pixels each, and the first text is at 20 +
    // (20 - 10) / 2 = 25. With three, 40 / 3 gives 13, 13 and the remaining 14 for the last band,
    // whose text is at 46 + 2 = 48. Centred, "ab" of 12 pixels starts at (100 - 12) / 2 = 44. The
    // image of 16 pixels ends 4 from the right edge, at 96, and starts at 20 + (40 - 16) / 2 = 32
    // down.
    const struct {
        const char* Name;
        TKVGridColType Type;
        const char16_t* Text;
        std::vector<std::string> Lines;
        bool Image;
    } cases[] = {
        {"type 6 with image 2",
         6,
         u"Coupe\r\nSlalom+BITMAP2",
         {"TextRect (0,20,100,40) 4,25 \"Coupe\"", "TextRect (0,40,100,60) 4,45 \"Slalom\"",
          "Draw TPNGObject (80,32,96,48)"},
         true},
        {"type 6, index past the list",
         6,
         u"Coupe+BITMAP3",
         {"TextRect (0,20,100,60) 4,35"},
         false},
        {"type 6, no number", 6, u"Coupe+BITMAPx", {"\"Coupe\""}, false},
        {"type 6, the image alone", 6, u"+BITMAP0", {"Draw TPNGObject (80,32,96,48)"}, true},
        {"type 4 keeps the suffix as text",
         4,
         u"a\r\nb+BITMAP2",
         {"TextRect (0,20,100,40) 4,25 \"a\"", "TextRect (0,40,100,60) 4,45 \"b+BITMAP2\""},
         false},
        {"type 5 centres each line",
         5,
         u"ab\r\ncdef",
         {"TextRect (0,20,100,40) 44,25 \"ab\"", "TextRect (0,40,100,60) 38,45 \"cdef\""},
         false},
        {"three lines share the height",
         6,
         u"a\r\nb\r\nc",
         {"TextRect (0,20,100,33) 4,21 \"a\"", "TextRect (0,33,100,46) 4,34 \"b\"",
          "TextRect (0,46,100,60) 4,48 \"c\""},
         false},
    };
    for (const auto& c : cases) {
        Grid grid;
        grid.G.SetOptions(0);
        grid.G.SetColCount(1);
        grid.G.SetRowCount(2);
        grid.G.SetColWidths(0, 100);
        grid.G.SetRowHeights(1, 40);
        grid.G.SetImageList(&images);
        grid.G.OnGetCell = [&](TObject*, int, int, WideString& text, TKVGridColType& type) {
            text = c.Text;
            type = c.Type;
        };
        const auto lines = grid.Paint();
        for (const auto& wanted : c.Lines)
            EXPECT_TRUE(HasLineWith(lines, wanted)) << c.Name << ": " << wanted;
        EXPECT_EQ(HasLineWith(lines, "Draw TPNGObject"), c.Image) << c.Name;
    }
}

} // namespace

namespace {

// Three 16 x 16 images (indexes 0 to 2) that note whether each was drawn
// enabled.
struct ThreeImages : TKVImageList {
    ThreeImages() : TKVImageList(nullptr) {
        for (int i = 0; i < 3; ++i) {
            TBitmap square;
            square.SetSize(16, 16);
            AddPicture(square);
        }
    }
    // Notes the flag first and then lets the list draw as usual, so the canvas still gets the
    // image lines the test looks for.
    void DoDraw(int index, TCanvas* canvas, int x, int y, TDrawingStyle style,
                bool enabled) override {
        Enabled.push_back(enabled);
        TKVImageList::DoDraw(index, canvas, x, y, style, enabled);
    }
    std::vector<bool> Enabled;
};

// One data cell of 100 x 40 under a title row of 20, no lines, in a column of
// the type given; the handler's text, its type for this cell (-1 keeps the
// column's) and what it asks of the grid.
TEST(KVStringGrid, CellTypesImagesAndTheMarkerSquare) {
    ThreeImages images;
    const struct {
        // The name takes part in the checks: "disabled" in it means that the images must be drawn
        // disabled, and a first letter s on a case with Ask means that a square must be drawn. A
        // new case has to be named accordingly.
        const char* Name;
        TKVGridColType Column;
        int Type;
        const char16_t* Text;
        // Runs inside OnGetCell, since SetImageDisabled and DrawSquare apply to the cell being
        // drawn and no longer to the next one.
        std::function<void(TKVStringGrid&)> Ask;
        // Centred, an image of 16 starts at (100 - 16) / 2 = 42. For type 8 the text of 12 pixels
        // starts at 100 - 4 - 12 = 84 and the image at 4. A square ends 2 pixels from the right
        // edge: size 6 spans 92 to 98, size 9 spans 89 to 98 and, in height, 40 - 4 to 40 + 4.
        // Size 6 pushes right-aligned content by 6: the text from 78 to 72, the image from 80 to
        // 74.
        std::vector<std::string> Lines;
        std::vector<std::string> Absent;
    } cases[] = {
        {"type 3: the image of that index, centred",
         3,
         -1,
         u"1",
         nullptr,
         {"FillRect (0,20,100,60)", "Draw TPNGObject (42,32,58,48)"},
         {"TextRect"}},
        {"type 3: no number, no image", 3, -1, u"x1", nullptr, {"FillRect"}, {"Draw", "TextRect"}},
        {"type 3: a huge number, no image", 3, -1, u"99999999999", nullptr, {}, {"Draw"}},
        {"type 3: past the list, no image", 3, -1, u"3", nullptr, {}, {"Draw"}},
        {"type 3 disabled: the list's disabled look",
         3,
         -1,
         u"0",
         [](TKVStringGrid& g) { g.SetImageDisabled(); },
         {"Draw TPNGObject (42,32,58,48)"},
         {}},
        {"type 1 from the handler in a type 0 column",
         0,
         1,
         u"abc",
         nullptr,
         {"TextRect (0,20,100,60) 41,35 \"abc\""},
         {}},
        {"type 8: text right, image at the left",
         8,
         -1,
         u"12+BITMAP2",
         nullptr,
         {"TextRect (0,20,100,60) 84,35 \"12\"", "Draw TPNGObject (4,32,20,48)"},
         {}},
        {"type 8: index past the list, the text alone",
         8,
         -1,
         u"12+BITMAP3",
         nullptr,
         {"84,35 \"12\""},
         {"Draw"}},
        {"type 8: a non-numeric index", 8, -1, u"12+BITMAPtwo", nullptr, {"\"12\""}, {"Draw"}},
        {"type 9: centred under the image",
         9,
         -1,
         u"ab+BITMAP0",
         nullptr,
         {"TextRect (0,20,100,60) 44,47 \"ab\"", "Draw TPNGObject (42,33,58,49)"},
         {}},
        {"type 4: a band each",
         4,
         -1,
         u"one\r\ntwo",
         nullptr,
         {"TextRect (0,20,100,40) 4,25 \"one\"", "TextRect (0,40,100,60) 4,45 \"two\""},
         {}},
        {"square of 6: right of the middle, a type 2 text clear of it",
         2,
         -1,
         u"abc",
         [](TKVStringGrid& g) { g.DrawSquare(clRed, 6); },
         {"TextRect (0,20,100,60) 72,35 \"abc\"",
          "Rectangle (92,40,98,46) pen=clBlack brush=clRed"},
         {}},
        {"square of 9: centred on the middle",
         0,
         -1,
         u"abc",
         [](TKVStringGrid& g) { g.DrawSquare(clLime, 9); },
         {"Rectangle (89,36,98,44) pen=clBlack brush=clLime"},
         {}},
        {"square with the image of type 6 clear of it",
         6,
         -1,
         u"a+BITMAP1",
         [](TKVStringGrid& g) { g.DrawSquare(clRed, 6); },
         {"Draw TPNGObject (74,32,90,48)"},
         {}},
    };
    for (const auto& c : cases) {
        Grid grid;
        grid.G.SetOptions(0);
        grid.G.SetColCount(1);
        grid.G.SetRowCount(3);
        grid.G.SetColWidths(0, 100);
        grid.G.SetRowHeights(1, 40);
        grid.G.SetColType(1, c.Column);
        grid.G.SetImageList(&images);
        // The image list is shared by the cases, so flags left from an earlier one would be
        // checked against the wrong name.
        images.Enabled.clear();
        grid.G.OnGetCell = [&](TObject*, int, int row, WideString& text, TKVGridColType& type) {
            if (row == 2) { // the next cell of the column: the column's type again
                EXPECT_EQ(type, c.Column) << c.Name;
                return;
            }
            text = c.Text;
            if (c.Type >= 0) type = static_cast<TKVGridColType>(c.Type);
            if (c.Ask) c.Ask(grid.G);
        };
        const auto lines = grid.Paint();
        for (const auto& wanted : c.Lines)
            EXPECT_TRUE(HasLineWith(lines, wanted)) << c.Name << ": " << wanted;
        for (const auto& absent : c.Absent)
            EXPECT_FALSE(HasLineWith(lines, absent)) << c.Name << ": " << absent;

        // Only the cell that asked for it draws its image disabled.
        for (const bool enabled : images.Enabled)
            EXPECT_EQ(enabled, std::string(c.Name).find("disabled") == std::string::npos) << c.Name;
        // The next cell asks for nothing: no square.
        EXPECT_EQ(HasLineWith(lines, "Rectangle (") ? 1 : 0, c.Ask && c.Name[0] == 's' ? 1 : 0)
            << c.Name;
    }
}

// Type 7: each line a point smaller than the one above, shrunk while it is
// wider than the cell, never below 6 points, however many lines.
TEST(KVStringGrid, ShrinkingLinesKeepAFloor) {
    struct Case {
        const char* Name;
        int Lines;
        const char16_t* Line;
        std::vector<int> Sizes; // of the lines, from the first
    };
    // The long line has 30 characters, 30 x 6 = 180 pixels against a cell of 100, and the fixed
    // metrics do not shrink with the font, so it goes down to the floor of 6. Short lines start at
    // the grid's 10 points and lose one per line until they reach 6.
    for (const Case& c :
         {Case{"short lines: a point less each", 3, u"ab", {10, 9, 8}},
          Case{
              "a long line shrinks to 6 and is clipped", 1, u"a line far wider than the cell", {6}},
          Case{"twenty lines", 20, u"ab", {10, 9, 8, 7, 6, 6, 6, 6, 6, 6,
                                           6,  6, 6, 6, 6, 6, 6, 6, 6, 6}}}) {
        Grid grid;
        grid.G.SetHeight(500);
        grid.G.SetOptions(0);
        grid.G.SetColCount(1);
        grid.G.SetRowCount(2);
        grid.G.SetColWidths(0, 100);
        grid.G.SetRowHeights(1, 400);
        grid.G.Font().SetSize(10);
        grid.G.SetColType(1, 7);
        grid.G.OnGetCell = [&](TObject*, int, int, WideString& text, TKVGridColType&) {
            text.clear();
            for (int i = 0; i < c.Lines; ++i)
                text += (i ? u"\r\n" : u"") + WideString(c.Line);
        };
        std::vector<int> sizes;
        for (const auto& line : grid.Paint())
            if (line.rfind("TextRect", 0) == 0 && line.find("\"a") != std::string::npos) {
                // The 11 is the length of "Sans Serif,", so the number starts there, and stoi
                // stops at the comma behind it. The filter above takes texts that begin with a, so
                // the lines of a new case must do so too.
                const size_t at = line.find("Sans Serif,") + 11;
                sizes.push_back(std::stoi(line.substr(at)));
            }
        EXPECT_EQ(sizes, c.Sizes) << c.Name;
    }
}

// A cell of thousands of lines in a row of 20 pixels: only the lines that
// get a band of their own are measured and drawn, whatever the count.
TEST(KVStringGrid, ThousandsOfLinesMeasureOnlyTheLinesWithRoom) {
    for (const TKVGridColType type : {4, 7}) {
        Grid grid;
        grid.G.SetRowCount(2);
        grid.G.SetColType(1, type);
        WideString text = u"ab";
        for (int i = 1; i < 5000; ++i)
            text += u"\r\nab";
        grid.G.OnGetCell = [&](TObject*, int col, int, WideString& cell, TKVGridColType&) {
            cell = col == 1 ? text : WideString();
        };
        int measured = 0;
        const TTextMetric fixed = FixedTextMetric(6, 10);
        // Wraps the fixed metrics to count each measurement the grid asks for. Measuring all 5000
        // lines once would already be ten times the limit of 500.
        TRecordingCanvas canvas([&](const TFont& font, const WideString& s) {
            ++measured;
            return fixed(font, s);
        });
        grid.G.PaintTo(canvas, 0, 0);
        EXPECT_LT(measured, 500) << "type " << type;
        EXPECT_TRUE(HasLineWith(canvas.Lines(), "\"ab\"")) << "type " << type;
    }
}

TEST(KVStringGrid, ColumnTypesOnlyForColumnsOneToTwenty) {
    Grid grid;
    grid.G.SetColCount(22);
    // All four are outside 1 to 20 and must leave no trace: columns 21 and 22 exist in this grid
    // and still report type 0.
    for (int col : {0, 21, 22, -1})
        grid.G.SetColType(col, 2);
    std::vector<int> types;
    grid.G.OnGetCell = [&](TObject*, int col, int row, WideString&, TKVGridColType& type) {
        if (row == 1 && col >= 20) types.push_back(type);
    };
    grid.G.SetColType(20, 5);
    // At 5 pixels the 22 columns take 110 of the 150, so the last three are painted and the
    // handler runs for them; at 50 they would be out of view.
    grid.G.SetDefaultColWidth(5);
    grid.Paint();
    EXPECT_EQ(types, (std::vector<int>{5, 0, 0}));
}

WideString W(const std::string& text) { return rtl::Utf8ToUtf16(text); }

// Titles "t<col>", cells "<row>.<col>", on a grid of 2 columns and 2 data rows.
struct CopyGrid : Grid {
    CopyGrid() {
        G.SetColCount(2);
        G.SetRowCount(3);
        G.OnGetCellTitle = [](TObject*, int col, int, WideString& text, TKVGridColType&) {
            text = W("t" + std::to_string(col));
        };
        G.OnGetCell = [](TObject*, int col, int row, WideString& text, TKVGridColType&) {
            text = W(std::to_string(row) + "." + std::to_string(col));
        };
    }
};

TEST(KVStringGrid, CopiesTheGridAsTabbedLines) {
    CopyGrid grid;
    grid.G.CopyToClipboard();
    // Each cell is followed by a tab, the last of a row too, and each row by a line break; the
    // title row comes first.
    EXPECT_EQ(UcClipboard().GetAsWideText(), u"t1\tt2\t\r\n1.1\t1.2\t\r\n2.1\t2.2\t\r\n");
    // Images and line breaks of a cell: the suffix cut to the end of the
    // text (its index of any length), the lines joined.
    const struct {
        // The cut runs from the suffix to the end, so the x on the line after "+BITMAP1" goes too.
        // Just the pair \r\n is taken out; a lone \r or \n stays.
        const char16_t* Text;
        const char16_t* Copied;
    } cases[] = {
        {u"N.C.+BITMAP2", u"N.C."}, {u"Leader+BITMAP12345", u"Leader"},
        {u"a\r\nb\r\nc", u"abc"},   {u"a\rb\n", u"a\rb\n"},
        {u"+BITMAP1\r\nx", u""},    {u"plain", u"plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TKVStringGrid::ClipboardText(c.Text), c.Copied) << rtl::Utf16ToUtf8(c.Text);
}

TEST(KVStringGrid, CtrlCCopiesAndShowsTheNoticeUntilItsTimerEndsIt) {
    CopyGrid grid;
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    grid.G.SetParent(&form);
    form.Show();
    grid.G.SetFocus();
    int keyEvents = 0;
    // Alt+C still reaches this handler and is the one event counted at the end; Ctrl+C is consumed
    // by the grid before it.
    grid.G.OnKeyDown = [&](TObject*, uint16_t&, TShiftState) { ++keyEvents; };
    UcClipboard().SetAsWideText(u"before");
    ui::SimulateKey(grid.G, 'C', TShiftState{false, false, true}); // Alt+C: not a copy
    EXPECT_EQ(UcClipboard().GetAsWideText(), u"before");
    ui::SimulateKey(grid.G, 'C', TShiftState{false, true, false});
    EXPECT_EQ(UcClipboard().GetAsWideText(), u"t1\tt2\t\r\n1.1\t1.2\t\r\n2.1\t2.2\t\r\n");
    EXPECT_EQ(keyEvents, 1); // the copy goes no further than the grid
    ASSERT_TRUE(grid.G.CopyNoticeShown());
    auto lines = grid.Paint();
    EXPECT_TRUE(HasLineWith(lines, "FillRect (0,0,104,21) brush=clInfoBk"));
    EXPECT_TRUE(HasLineWith(lines, "0,2 \" Copy (Ctrl + C)... \" font=Arial,8,b,clInfoText"));
    EXPECT_TRUE(HasLineWith(lines, "FrameRect (0,0,104,21) brush=clBtnShadow"));
    // The timer needs the event loop, so events are pumped until the notice is gone; the limit
    // ends the wait if it stays.
    ASSERT_TRUE(net::PumpUntil([&] { return !grid.G.CopyNoticeShown(); }, 5000));
    EXPECT_FALSE(HasLineWith(grid.Paint(), "Copy (Ctrl + C)"));
}

// Ten thousand rows: each cell asked once, every row copied, at most 24
// progress marks.
TEST(KVStringGrid, CopiesTenThousandRowsInOnePass) {
    CopyGrid grid;
    // One title row and 10000 data rows of 2 columns: 20000 calls, as titles go to the other
    // handler.
    grid.G.SetRowCount(10001);
    int asked = 0;
    grid.G.OnGetCell = [&](TObject*, int, int row, WideString& text, TKVGridColType&) {
        ++asked;
        text = W(std::to_string(row));
    };
    grid.G.CopyToClipboard();
    EXPECT_EQ(asked, 20000);
    const WideString copied = UcClipboard().GetAsWideText();
    EXPECT_EQ(std::count(copied.begin(), copied.end(), u'\n'), 10001);
    // The last row is 5 + 1 + 5 + 1 + 2 = 14 characters long, so the end of the text shows that
    // the copy was not cut short.
    EXPECT_EQ(copied.substr(copied.size() - 14), u"10000\t10000\t\r\n");
    const auto lines = grid.Paint();
    // The mark at x 96 is there and one at 100 is not, so the marks stay within the notice despite
    // the many rows.
    EXPECT_TRUE(HasLineWith(lines, "Rectangle (96,17,99,19) pen=clActiveCaption"));
    EXPECT_FALSE(HasLineWith(lines, "Rectangle (100,17,"));
}

} // namespace
