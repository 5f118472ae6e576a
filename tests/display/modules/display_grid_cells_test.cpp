// The grid module's cells as drawing operations on a recording canvas with
// fixed metrics (characters 6 x 10): three columns of 50, 50 and 100 pixels
// (zones rank, bib and category), rows of 20 under one title row.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/kv_string_grid.h"
#include "display/grid_board.h"
#include "display/modules/display_grid.h"
#include "display/test_board.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/recording_canvas.h"

namespace {

using testsupport::GridBoard;

// Bib 15 leads with the category "BITMAP3", bib 43 second with "BREAK",
// bib 48 third with "BITMAP9" (no such logo).
fixtures::Race DrawingRace() {
    fixtures::Race race = testsupport::LiveRace();
    const int codes[] = {101, 1, 10};
    const int widths[] = {1, 1, 2};
    race.TimingParameters.Set("LUMENO_ZONE_COUNT", 3);
    for (int n = 1; n <= 3; ++n) {
        race.TimingParameters.Set("LUMENO_ZONE" + std::to_string(n), codes[n - 1]);
        race.TimingParameters.Set("LUMENO_ZONE_WIDTH" + std::to_string(n), widths[n - 1]);
        race.TimingParameters.Set("LUMENO_ZONE_ALIGN" + std::to_string(n), 1);
    }
    for (fixtures::Competitor& c : race.Competitors) {
        if (c.Bib == 15) c.Category = "BITMAP3";
        if (c.Bib == 43) c.Category = "BREAK";
        if (c.Bib == 48) c.Category = "BITMAP9";
    }
    return race;
}

struct DrawnGrid {
    explicit DrawnGrid(uint32_t lines = goVertLine | goHorzLine) {
        // Four logos of 10 x 8.
        TBitmap logo;
        logo.SetSize(10, 8);
        Host.Logos.Clear();
        for (int i = 0; i < 4; ++i)
            Host.Logos.AddPicture(logo);
        TKVStringGrid& g = Grid.GetGrid();
        g.SetBounds(0, 0, 200, 80);
        Grid.SetRowCount(4);
        g.SetFixedRows(1);
        g.SetDefaultRowHeight(20);
        g.SetOptions((g.Options() & ~(goVertLine | goHorzLine)) | lines);
        g.SetLinesColor(clGray);
        Grid.Color1 = clWhite;
        Grid.Color2 = clSilver;
        Grid.SpecRank = true;
        Grid.SpecNum = true;
        Grid.SpecRankColor1 = clBlack;
        Grid.SpecRankColor2 = clYellow;
        Grid.SpecRankColor3 = clRed;
        Grid.SpecNumColor1 = clWhite;
        Grid.SpecNumColor2 = clNavy;
        Grid.SpecNumColor3 = clBlue;
        Grid.Refresh();
    }
    // The operations of the data rows, after the title row.
    std::vector<std::string> DataRows() {
        TRecordingCanvas canvas(FixedTextMetric(6, 10));
        Grid.GetGrid().PaintTo(canvas, 0, 0);
        const std::vector<std::string>& lines = canvas.Lines();
        // The title row ends with the title of column 3.
        auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("\"Catégorie\"") != std::string::npos;
        });
        if (first != lines.end()) ++first;
        return std::vector<std::string>(first, lines.end());
    }
    GridBoard Board{DrawingRace()};
    testsupport::TestBoard Host{&Board.M()};
    TDisplayGrid Grid{Host};
};

TEST(GridDrawing, RowsMarksLogosAndBreaks) {
    DrawnGrid grid;
    const std::vector<std::string> expected = {
        // Row 1, white: the rank box with its pen of 2, the bib box with a
        // pen of 1 again, logo 3 (10 x 8) centred.
        "Line 49,20 49,39 pen=clGray",
        "Line 49,39 -1,39 pen=clGray",
        "FillRect (0,20,49,39) brush=clWhite",
        "Rectangle (13,22,36,37) pen=clRed,2 brush=clYellow",
        "TextRect (21,24,27,34) 21,24 \"1\" font=MS Sans Serif,8,b,clBlack brush=clear",
        "Line 99,20 99,39 pen=clGray",
        "Line 99,39 49,39 pen=clGray",
        "FillRect (50,20,99,39) brush=clWhite",
        "Rectangle (64,23,85,36) pen=clBlue brush=clNavy",
        "TextRect (68,24,80,34) 68,24 \"15\" font=MS Sans Serif,8,b,clWhite brush=clear",
        "Line 199,20 199,39 pen=clGray",
        "Line 199,39 99,39 pen=clGray",
        "FillRect (100,20,199,39) brush=clWhite",
        "Draw TPNGObject (144,25,154,33)",
        // Row 2, silver: "BREAK" leaves the cell to what was on screen.
        "Line 49,40 49,59 pen=clGray",
        "Line 49,59 -1,59 pen=clGray",
        "FillRect (0,40,49,59) brush=clSilver",
        "Rectangle (13,42,36,57) pen=clRed,2 brush=clYellow",
        "TextRect (21,44,27,54) 21,44 \"2\" font=MS Sans Serif,8,b,clBlack brush=clear",
        "Line 99,40 99,59 pen=clGray",
        "Line 99,59 49,59 pen=clGray",
        "FillRect (50,40,99,59) brush=clSilver",
        "Rectangle (64,43,85,56) pen=clBlue brush=clNavy",
        "TextRect (68,44,80,54) 68,44 \"43\" font=MS Sans Serif,8,b,clWhite brush=clear",
        "Line 199,40 199,59 pen=clGray",
        "Line 199,59 99,59 pen=clGray",
        // Row 3, white again: a logo number the list lacks leaves the background.
        "Line 49,60 49,79 pen=clGray",
        "Line 49,79 -1,79 pen=clGray",
        "FillRect (0,60,49,79) brush=clWhite",
        "Rectangle (13,62,36,77) pen=clRed,2 brush=clYellow",
        "TextRect (21,64,27,74) 21,64 \"3\" font=MS Sans Serif,8,b,clBlack brush=clear",
        "Line 99,60 99,79 pen=clGray",
        "Line 99,79 49,79 pen=clGray",
        "FillRect (50,60,99,79) brush=clWhite",
        "Rectangle (64,63,85,76) pen=clBlue brush=clNavy",
        "TextRect (68,64,80,74) 68,64 \"48\" font=MS Sans Serif,8,b,clWhite brush=clear",
        "Line 199,60 199,79 pen=clGray",
        "Line 199,79 99,79 pen=clGray",
        "FillRect (100,60,199,79) brush=clWhite",
    };
    EXPECT_EQ(grid.DataRows(), expected);
}

TEST(GridDrawing, LinesOfEachOptionPair) {
    struct Case {
        uint32_t Options;
        std::vector<std::string> First; // the first cell's lines and text (their start)
    };
    const Case cases[] = {
        {goVertLine, {"Line 49,20 49,40 pen=clGray", "TextRect (0,20,49,40) 21,25 \"1\""}},
        {goHorzLine, {"Line 49,39 -1,39 pen=clGray", "TextRect (0,20,50,39) 22,24 \"1\""}},
        {0, {"TextRect (0,20,50,40) 22,25 \"1\""}},
    };
    for (const Case& c : cases) {
        DrawnGrid grid(c.Options);
        grid.Grid.SpecRank = false;
        const std::vector<std::string> rows = grid.DataRows();
        ASSERT_GE(rows.size(), c.First.size());
        for (size_t i = 0; i < c.First.size(); ++i)
            EXPECT_EQ(rows[i].rfind(c.First[i], 0), 0u) << c.Options << ": " << rows[i];
    }
}

} // namespace
