// The grid module's cells as drawing operations on a recording canvas with
// fixed metrics (characters 6 x 10): three columns of 50, 50 and 100 pixels
// (zones rank, bib and category), rows of 20 under one title row.
//
// The grid's rank and bib boxes hold their whole text: a longer number
// widens its box, and one the cell cannot hold is drawn smaller, whole. Shown
// on a recording canvas with sized characters, then on the built-in models'
// boards grabbed offscreen, with the ranks of a race of 100,000 competitors.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "controls/kv_string_grid.h"
#include "display/board_access.h"
#include "display/grid_board.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_model.h"
#include "display/test_board.h"
#include "foundation/text_utils.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/ui/grab.h"
#include "rankings/kv_classification.h"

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

namespace {

// Every character as wide as the font's size in points, every text twice as
// high: what fits is plain arithmetic.
TSize SizedCharacters(const TFont& font, const WideString& text) {
    return TSize{font.Size() * static_cast<int32_t>(text.size()), 2 * font.Size()};
}

// A cell 20 high with a pen of 2 and a font of 8 points: the sample "999" is
// 24 wide and "." 8, so the box holds 28 pixels of text in a cell of 40.
TEST(GridCellMarks, TheBoxHoldsItsWholeTextAndTheCellBringsItDown) {
    struct TCase {
        int CellWidth;
        const char16_t* Text;
        const char* Box;
        const char* Drawn;
    };
    const TCase cases[] = {
        // Up to the sample's width, the box of three digits.
        {40, u"9", "Rectangle (6,1,34,19)", "TextOut 15,2 \"9\" font=MS Sans Serif,8,b"},
        {40, u"999", "Rectangle (6,1,34,19)", "TextOut 7,2 \"999\" font=MS Sans Serif,8,b"},
        // Longer, the box widens as far as the cell allows it and its margin...
        {50, u"9999", "Rectangle (7,1,43,19)", "TextOut 8,2 \"9999\" font=MS Sans Serif,8,b"},
        // ...and further the text is brought down, a point at a time.
        {40, u"9999", "Rectangle (4,1,36,19)", "TextOut 5,3 \"9999\" font=MS Sans Serif,7,b"},
        {40, u"14568", "Rectangle (5,1,35,19)", "TextOut 7,5 \"14568\" font=MS Sans Serif,5,b"},
        {40, u"100000", "Rectangle (6,1,34,19)", "TextOut 7,6 \"100000\" font=MS Sans Serif,4,b"},
    };
    for (const TCase& c : cases) {
        TRecordingCanvas canvas(&SizedCharacters);
        canvas.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
        canvas.Pen().SetWidth(2);
        TDisplayGrid::DrawMarkBox(canvas, TRect{0, 0, c.CellWidth, 20}, u"999", c.Text);
        ASSERT_EQ(canvas.Lines().size(), 2u);
        EXPECT_EQ(canvas.Lines()[0].rfind(c.Box, 0), 0u) << canvas.Lines()[0];
        EXPECT_EQ(canvas.Lines()[1].rfind(c.Drawn, 0), 0u) << canvas.Lines()[1];
    }
}

// The ranking of a mass start of 100,000. Its competitors of the category
// "Masters" hold places 1 to 9,999, 14,568 and the last; bibs of no
// competitor fill the places between. The times run from 11h00:00.00 up, a
// hundredth a place.
constexpr int kPlaces = 100000;
constexpr int kFirstMaster = 1001;
constexpr int kMasters = 10001;

class TMassStartRanking : public TKVClassification {
public:
    TMassStartRanking() {
        int master = kFirstMaster;
        for (int place = 1; place <= kPlaces; ++place) {
            const bool isMaster = place < 10000 || place == 14568 || place == kPlaces;
            const int bib = isMaster ? master++ : 200000 + place;
            FPlaces[bib] = place;
            FOrder.push_back(bib);
        }
    }
    void FillItems(TKVList2<int>& list) override {
        for (int bib : FOrder)
            list.Add(bib);
    }
    bool IsRanked(int bib) const override { return FPlaces.count(bib) != 0; }
    bool IsBefore(int a, int b) const override { return Place(a) < Place(b); }
    bool IsTie(int /*a*/, int /*b*/) const override { return false; }
    int64_t Value(int bib) const override {
        return bib == 0 ? 0 : 39600000 + 10 * int64_t{Place(bib)};
    }

protected:
    int GetSortKeyLength() const override { return 1; }
    void FillSortKey(int bib, int64_t* key) const override { key[0] = Place(bib); }

private:
    int Place(int bib) const {
        const auto found = FPlaces.find(bib);
        return found == FPlaces.end() ? 0 : found->second;
    }
    std::unordered_map<int, int> FPlaces;
    std::vector<int> FOrder;
};

fixtures::Race MassStartRace() {
    fixtures::Race race = testsupport::LiveRace();
    for (int bib = kFirstMaster; bib < kFirstMaster + kMasters; ++bib)
        race.Competitors.push_back(
            {bib, bib, std::to_string(400000 + bib), "NOM" + std::to_string(bib), "Prénom",
             "M" + std::to_string(bib), 1, 1970, "Masters", "FRA", "Club", 0});
    race.LastCompetitorKey = kFirstMaster + kMasters - 1;
    return race;
}

int Brightness(TColor color) {
    return (color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF);
}

// The columns, within [left, right), of the pixels of the row span that are
// brighter than `threshold` (or darker, for dark ink), as [first, last];
// {right, left - 1} when none is.
std::pair<int, int> InkColumns(TBitmap& picture, int left, int right, int top, int bottom,
                               bool bright, int threshold) {
    std::pair<int, int> ink{right, left - 1};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const int b = Brightness(picture.Canvas().Pixels(x, y));
            if (bright ? b > threshold : b < threshold) {
                ink.first = std::min(ink.first, x);
                ink.second = std::max(ink.second, x);
            }
        }
    return ink;
}

// The point size of the text drawn with its left edge within [left, right),
// among the operations a paint recorded; 0 when there is none.
int DrawnSize(const std::vector<AnsiString>& lines, const std::string& text, int left, int right) {
    const std::string drawn = " \"" + text + "\" font=";
    for (const AnsiString& line : lines) {
        const size_t at = line.find(drawn);
        if (at == std::string::npos || line.rfind("Text", 0) != 0) continue;
        // "TextOut x,y ..." or "TextRect (l,t,r,b) x,y ..."
        std::istringstream words(line.substr(0, at));
        std::string operation, first, second;
        words >> operation >> first >> second;
        const int x = std::stoi(second.empty() ? first : second);
        if (x < left || x >= right) continue;
        return std::stoi(line.substr(line.find(',', at + drawn.size()) + 1));
    }
    return 0;
}

// The width of the text's ink drawn alone in the font on the background.
int InkWidthAlone(const WideString& text, const TFont& font, TColor background, bool bright,
                  int threshold) {
    TBitmap alone;
    alone.SetSize(400, 120);
    alone.Canvas().Brush().SetColor(background);
    alone.Canvas().FillRect(TRect{0, 0, 400, 120});
    alone.Canvas().Font().Assign(&font);
    alone.Canvas().Brush().SetStyle(TBrushStyle::bsClear);
    alone.Canvas().TextOut(20, 10, text);
    const std::pair<int, int> ink = InkColumns(alone, 0, 400, 0, 120, bright, threshold);
    return ink.second - ink.first + 1;
}

// The box of a mark in the cell: the columns and rows where its fill shows.
TRect MarkBox(TBitmap& picture, const TRect& cell, TColor fill) {
    TRect box{cell.Right, cell.Bottom, cell.Left - 1, cell.Top - 1};
    for (int y = cell.Top; y < cell.Bottom; ++y)
        for (int x = cell.Left; x < cell.Right; ++x)
            if (picture.Canvas().Pixels(x, y) == fill) {
                box.Left = std::min(box.Left, x);
                box.Top = std::min(box.Top, y);
                box.Right = std::max(box.Right, x + 1);
                box.Bottom = std::max(box.Bottom, y + 1);
            }
    return box;
}

struct TShownCell {
    int Column; // from 1
    WideString Text;
    bool Mark;    // in a rank box, bold
    int SizeStep; // the painter's step of the cell font (the category rank's -2)
};

// Looks at one cell of the grid's data row in the board's grab: its text is
// drawn whole (its ink as wide as the text drawn alone in the font the grid
// used), inside the cell and, for a mark, inside its box.
void ExpectWhole(TDisplayGrid& grid, TBitmap& picture, const std::vector<AnsiString>& lines,
                 int row, const TShownCell& shown, const std::string& what) {
    TKVStringGrid& control = grid.GetGrid();
    const TRect inGrid = control.CellRect(shown.Column - 1, row);
    const TRect cell{inGrid.Left + control.Left(), inGrid.Top + control.Top(),
                     inGrid.Right + control.Left(), inGrid.Bottom + control.Top()};
    const int size = DrawnSize(lines, WideToUtf8(shown.Text), inGrid.Left, inGrid.Right);
    ASSERT_GT(size, 0) << what << ": no text drawn within the cell";
    TFont font;
    font.Assign(grid.CellFont.get());
    font.SetSize(size);
    if (shown.Mark) font.SetStyle(TFontStyles{TFontStyle::fsBold});
    // The size the painter gave, or a fit below it, still readable; a mark's
    // text no longer than the box's three digits keeps the painter's size.
    const int painted = grid.CellFont->Size() + shown.SizeStep;
    EXPECT_LE(size, painted) << what;
    EXPECT_GE(size, 7) << what;
    if (shown.Mark && shown.Text.size() <= 3) {
        EXPECT_EQ(size, painted) << what;
    }

    TRect area = cell;
    TColor background = picture.Canvas().Pixels(cell.Left, cell.Top);
    if (shown.Mark) {
        area = MarkBox(picture, cell, grid.SpecRankColor2);
        EXPECT_GE(area.Left, cell.Left) << what;
        EXPECT_LE(area.Right, cell.Right) << what;
        background = grid.SpecRankColor2;
    }
    // Light ink on the dark box, dark ink on the light rows.
    const TColor inkColor = shown.Mark ? grid.SpecRankColor1 : grid.CellFont->Color();
    font.SetColor(inkColor);
    const bool bright = Brightness(inkColor) > Brightness(background);
    const int threshold = (Brightness(background) + Brightness(inkColor)) / 2;
    const std::pair<int, int> ink =
        InkColumns(picture, area.Left, area.Right, area.Top, area.Bottom, bright, threshold);
    ASSERT_LE(ink.first, ink.second) << what << ": no ink";
    EXPECT_GE(ink.first, cell.Left) << what;
    EXPECT_LT(ink.second, cell.Right) << what;
    EXPECT_EQ(ink.second - ink.first + 1,
              InkWidthAlone(shown.Text, font, background, bright, threshold))
        << what << " at " << size << " points: cut";
}

// A built-in model's board on the mass start: each of the ranks 9, 999,
// 14,568 and 100,000 on its page of the ranking grid, with its category
// rank and its time, each drawn whole in the model's own cells and boxes.
void CheckMassStartBoard(testsupport::GridBoard& live, const std::string& model) {
    testsupport::TestBoard board(&live.M());
    ASSERT_TRUE(LoadDisplay(
        board, Utf8ToWide(std::string(LUMENO_MODELS_DIR) + "/" + model + ".dis"), false));
    TDisplayGrid* ranking = nullptr;
    for (int i = 1; i <= board.Modules.Count(); ++i) {
        auto* grid = dynamic_cast<TDisplayGrid*>(board.Modules.Get(i));
        if (grid && grid->GridType == gkClassification) ranking = grid;
    }
    ASSERT_NE(ranking, nullptr) << model;
    board.HandGridRows();
    const int rows = live.M().GetBoard().RowsPerPage;
    board.Window.Show();
    struct TCase {
        int Place;
        const char16_t* Rank;
        const char16_t* CategoryRank;
        const char16_t* Time;
    };
    // The columns of the standard race: rank, bib, name, category, category
    // rank, two intermediates, time, gap.
    for (const TCase& c :
         {TCase{9, u"9", u"9", u"11h00:00.09"}, TCase{999, u"999", u"999", u"11h00:09.99"},
          TCase{14568, u"14568", u"10000", u"11h02:25.68"},
          TCase{kPlaces, u"100000", u"10001", u"11h16:40.00"}}) {
        live.M().ShowPage((c.Place - 1) / rows + 1);
        const int row = (c.Place - 1) % rows + 1;
        for (int i = 1; i <= board.Modules.Count(); ++i)
            board.Modules.Get(i)->Refresh();
        const std::unique_ptr<TBitmap> shot = ui::GrabImage(board.Window);
        TRecordingCanvas recorded;
        ranking->GetGrid().PaintTo(recorded, 0, 0);
        const std::string what = model + ", place " + std::to_string(c.Place);
        for (const TShownCell& shown :
             {TShownCell{1, c.Rank, true, 0}, TShownCell{5, c.CategoryRank, true, -2},
              TShownCell{8, c.Time, false, 0}})
            ExpectWhole(*ranking, *shot, recorded.Lines(), row, shown,
                        what + ", column " + std::to_string(shown.Column));
    }
    board.ClearModules();
}

TEST(GridCellMarks, MassStartRanksShowWholeOnTheBuiltInBoards) {
    testsupport::GridBoard live(MassStartRace());
    TBoardState& state = testsupport::FakeBoard(live.M());
    ASSERT_TRUE(state.EventLoaded);
    // Times show for the ranking's competitors, not the live heat's.
    state.Tables.HeatClassification.reset();
    state.Tables.ShownClassification = std::make_unique<TMassStartRanking>();
    state.Tables.ShownClassification->Build();
    ASSERT_EQ(state.Tables.ShownClassification->GetCount(), kPlaces);
    for (const std::string model : {"default_800_600", "default1_800_600"})
        CheckMassStartBoard(live, model);
}

} // namespace
