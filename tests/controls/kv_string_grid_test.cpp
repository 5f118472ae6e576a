#include "controls/kv_string_grid.h"

#include "controls/kv_image_list.h"
#include "platform/graphics/bitmap.h"

#include <gtest/gtest.h>

#include "platform/rtl/utf.h"

#include <string>
#include <vector>

#include "platform/graphics/recording_canvas.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "support/canvas_lines.h"

namespace {

using testsupport::HasLineWith;

// A grid of 3 columns of 50 and rows of 20, one title row, 3 data rows, no
// scroll bars, painted on a recording canvas with fixed metrics (6 x 10).
struct Grid {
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
        EXPECT_EQ(grid.G.ToAbsRow(1), c.fixedRows);
        EXPECT_EQ(grid.G.FromAbsRow(c.fixedRows), 1);
    }
}

TEST(KVStringGrid, StopDrawingCellLeavesTheCellToItsHandler) {
    Grid grid;
    grid.G.SetFixedFlat(true);
    grid.G.OnDrawCell = [&](TObject*, int col, int, const TRect&, TGridDrawState) {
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
    EXPECT_TRUE(HasLineWith(lines, "TextRect (0,0,49,19) 4,4 \"abc\""));      // left, margin 4
    EXPECT_TRUE(HasLineWith(lines, "TextRect (50,0,99,19) 65,4 \"abc\""));    // centred
    EXPECT_TRUE(HasLineWith(lines, "TextRect (100,0,149,19) 127,4 \"abc\"")); // right, margin 4
}

TEST(KVStringGrid, CellLinesByOptions) {
    struct Case {
        uint32_t options;
        std::vector<std::string> lines; // of the first data cell (0,20,50,40)
    };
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
    void Log(const std::string& what, int col, int row = 0) {
        Events.push_back(what + " " + std::to_string(col) + (row ? "," + std::to_string(row) : ""));
    }
    std::vector<std::string> Take() { return std::exchange(Events, {}); }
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
