/*
 * Keeps a string grid control in step with a board state that it polls. Load fills the control and
 * the module's fields from the model's keys, and Save writes them back under the same keys. At run
 * time Refresh leads: it compares speaker mode, row total, width, generation and change counters
 * with what it last saw, and lays out or repaints when one differs. Rescale and ChangeFontSize
 * reset some of those remembered values rather than repaint. FRowCount stays apart from the
 * control's row count, which speaker mode replaces.
 */
#include "display/modules/display_grid.h"

#include <algorithm>
#include <map>

#include "controls/kv_string_grid.h"
#include "display/live/mediator.h"
#include "display/modules/display_host.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"

namespace {

void SetOption(TKVStringGrid& grid, uint32_t option, bool on) {
    grid.SetOptions(on ? grid.Options() | option : grid.Options() & ~option);
}

} // namespace

TDisplayGrid::TDisplayGrid(TDisplayHost& host)
    : TDisplayModule(host), Grid(new TKVStringGrid(nullptr)), CellFont(new TFont),
      FixedFont(new TFont) {
    TKVStringGrid& grid = *Grid;
    grid.SetFixedCols(0);
    grid.SetLeftCol(0);
    grid.SetFixedFlat(true);
    grid.FixedColor = clBlack;
    grid.BorderSingle = false;
    grid.DoubleBuffered = true;
    grid.SetScrollBars(TScrollStyle::ssNone);
    FixedFont->SetColor(clWhite);
    // Until Load or SetRowCount runs, the stored count is the control's own, so Save, LayoutRows
    // and leaving speaker mode have a value to use.
    FRowCount = grid.RowCount();
    // The handlers capture this, so the module must stay at its address while the control lives;
    // the header deletes its copy operations.
    grid.OnGetCellTitle = [this](TObject*, int col, int, WideString& text, TKVGridColType& type) {
        GridTitleCell(col, type, text);
    };
    grid.OnDrawCell = [this](TObject*, int col, int row, const TRect& rect, TGridDrawState) {
        GridDataCell(col, row, rect);
        Grid->StopDrawingCell();
    };
    grid.OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { SyncColumnWidths(); };
}

TDisplayGrid::~TDisplayGrid() = default;

const TBoardState& TDisplayGrid::Board() const { return GetHost().GetBoard(); }

WideString TDisplayGrid::GetDescription() const {
    std::map<int, WideString> types;
    TMediator::ListGridTypes(types);
    const auto found = types.find(GridType);
    return found == types.end() ? u"" : found->second;
}

void TDisplayGrid::SetParent(TWinControl* parent) { Grid->SetParent(parent); }

void TDisplayGrid::Show() {
    Grid->AdjustColsToClient();
    Grid->Show();
}

void TDisplayGrid::SetRowCount(int rows) {
    FRowCount = rows;
    Grid->SetRowCount(rows);
}

void TDisplayGrid::Load(TKVDbParameters& p) {
    TKVStringGrid& grid = *Grid;
    GridType = p.GetIntValue("TYPE", 0);
    LoadModuleBounds(p, grid);
    SetRowCount(p.GetIntValue("ROW_COUNT", 0));
    grid.SetDefaultRowHeight(p.GetIntValue("ROW_HEIGHT", 0));
    grid.SetFixedRows(p.GetIntValue("FIXED_ROWS", 0));
    FixedFont->Assign(p.GetFontValue("FIXED_FONT"));
    FixedColor = p.GetColorValue("FIXED_COLOR");
    grid.SetRowHeights(0, p.GetIntValue("FIXED_HEIGHT", 0));
    SynchroColWidths = p.GetBoolValue("SYNCHRO_COL_WIDTHS", false);
    CellFont->Assign(p.GetFontValue("FONT"));
    Color1 = p.GetColorValue("COLOR1");
    Color2 = p.GetColorValue("COLOR2");
    grid.SetLinesColor(p.GetColorValue("LINE_COLOR"));
    SetOption(grid, goVertLine, p.GetBoolValue("VERT_LINE", false));
    SetOption(grid, goHorzLine, p.GetBoolValue("HORZ_LINE", false));
    SpecRank = p.GetBoolValue("SPEC_RNK", false);
    SpecNum = p.GetBoolValue("SPEC_NUM", false);
    SpecRankColor1 = p.GetColorValue("SPEC_RNK_COLOR1");
    SpecRankColor2 = p.GetColorValue("SPEC_RNK_COLOR2");
    SpecRankColor3 = p.GetColorValue("SPEC_RNK_COLOR3");
    SpecNumColor1 = p.GetColorValue("SPEC_NUM_COLOR1");
    SpecNumColor2 = p.GetColorValue("SPEC_NUM_COLOR2");
    SpecNumColor3 = p.GetColorValue("SPEC_NUM_COLOR3");
    // Comes last, because zone widths are looked up by GridType and shared out over a width that
    // depends on the loaded bounds.
    LayoutColumns();
}

bool TDisplayGrid::Save(TKVDbParameters& p) {
    const TKVStringGrid& grid = *Grid;
    try {
        p.SetIntValue("TYPE", GridType);
        SaveModuleBounds(p, grid);
        // In speaker mode the control's count is the ranking's total, so the stored count is
        // written instead.
        p.SetIntValue("ROW_COUNT", FRowCount);
        p.SetIntValue("ROW_HEIGHT", grid.DefaultRowHeight());
        p.SetIntValue("FIXED_ROWS", grid.FixedRows());
        p.SetFontValue("FIXED_FONT", FixedFont.get());
        p.SetColorValue("FIXED_COLOR", FixedColor);
        p.SetIntValue("FIXED_HEIGHT", grid.RowHeights(0));
        p.SetBoolValue("SYNCHRO_COL_WIDTHS", SynchroColWidths);
        p.SetFontValue("FONT", CellFont.get());
        p.SetColorValue("COLOR1", Color1);
        p.SetColorValue("COLOR2", Color2);
        p.SetColorValue("LINE_COLOR", grid.LinesColor());
        p.SetBoolValue("VERT_LINE", (grid.Options() & goVertLine) != 0);
        p.SetBoolValue("HORZ_LINE", (grid.Options() & goHorzLine) != 0);
        p.SetBoolValue("SPEC_RNK", SpecRank);
        p.SetBoolValue("SPEC_NUM", SpecNum);
        p.SetColorValue("SPEC_RNK_COLOR1", SpecRankColor1);
        p.SetColorValue("SPEC_RNK_COLOR2", SpecRankColor2);
        p.SetColorValue("SPEC_RNK_COLOR3", SpecRankColor3);
        p.SetColorValue("SPEC_NUM_COLOR1", SpecNumColor1);
        p.SetColorValue("SPEC_NUM_COLOR2", SpecNumColor2);
        p.SetColorValue("SPEC_NUM_COLOR3", SpecNumColor3);
    } catch (const TKVDbException&) {
        // Keys written before the failure stay in p, so the caller has to drop them, as
        // SaveDisplay does by cancelling its update.
        return false;
    }
    return true;
}

void TDisplayGrid::Move(int dx, int dy) { MoveModuleControl(*Grid, dx, dy); }

void TDisplayGrid::Rescale(int oldWidth, int newWidth, int oldHeight, int newHeight) {
    RescaleModuleControl(*Grid, oldWidth, newWidth, oldHeight, newHeight);
    for (TFont* font : {FixedFont.get(), CellFont.get()})
        font->SetSize(ScaleModuleFontSize(font->Size(), oldWidth, newWidth, oldHeight, newHeight));
    LayoutRows();
    // Zeroed so that the next Refresh finds a difference from the board's non-zero values; the
    // column widths are left to it, as only the rows are laid out here.
    LastCounter = 0;
    LastGeneration = 0;
}

void TDisplayGrid::ChangeFontSize(int step) {
    FixedFont->SetSize(FixedFont->Size() + step);
    CellFont->SetSize(CellFont->Size() + step);
    LastCounter = 0;
}

// With 20 rows, 1 of them fixed, and 15 visible, a normal grid counts min(19, 15) = 15 and a
// speaker grid 19.
int TDisplayGrid::CountedRows() const {
    const TKVStringGrid& grid = *Grid;
    const int rows = grid.RowCount() - grid.FixedRows();
    return SpeakerShown ? rows : std::min(rows, grid.VisibleRowCount());
}

void TDisplayGrid::Refresh() {
    const TBoardState& board = Board();
    TKVStringGrid& grid = *Grid;
    const bool speaker = board.IsSpeakerGrid(GridType);
    if (speaker != SpeakerShown) {
        SpeakerShown = speaker;
        grid.SetScrollBars(speaker ? TScrollStyle::ssVertical : TScrollStyle::ssNone);
        // Leaving speaker mode restores the module's own count; on entering it, the block below
        // sets the ranking's total.
        if (!speaker) grid.SetRowCount(FRowCount);
        LayoutColumns();
    }
    if (SpeakerShown) {
        const int total = board.GetGridTotalRows(GridType);
        if (total != grid.RowCount()) grid.SetRowCount(total);
        KeepFilledRowsInView();
    } else if (grid.FixedRows() == 1 && grid.TopRow() != 1) {
        grid.SetTopRow(1);
    }
    // A scroll bar that came or went changed the width the columns share.
    if (grid.CellsWidth() != FLaidOutWidth) LayoutColumns();
    // A new generation can change the zones, so the columns are laid out again. The early return
    // leaves the counters and the visibility untouched, and the next Refresh still sees any
    // difference in them.
    const int generation = board.GetClassificationGeneration();
    if (generation != LastGeneration) {
        LastGeneration = generation;
        LayoutColumns();
        return;
    }
    // Every kind shows values of the classification (ranks, times, gaps), so
    // its changes repaint the list grids as well as their own counter.
    const int counter = board.GetGridChangeCounter(GridType);
    const int ranking = board.GetGridChangeCounter(gkClassification);
    if (counter != LastCounter || ranking != LastRankingCounter) {
        LastCounter = counter;
        LastRankingCounter = ranking;
        grid.Invalidate();
    }
    if (grid.Visible() != board.IsGridVisible()) grid.SetVisible(board.IsGridVisible());
}

void TDisplayGrid::LayoutColumns() {
    const TBoardState& board = Board();
    TKVStringGrid& grid = *Grid;
    // Recorded before the early returns below, so that a board without usable zones is not laid
    // out again at every Refresh for the same width.
    FLaidOutWidth = grid.CellsWidth(); // the client width less a scroll bar that shows
    const int count = board.GetZoneCount();
    grid.SetColCount(count);
    if (count <= 0) return;
    int sum = 0;
    for (int n = 1; n <= count; ++n)
        sum += std::max(0, board.GetZoneWidth(GridType, n));
    // Guards the division below; negative zone widths count as zero, so the sum is zero when no
    // zone has a positive width.
    if (sum <= 0) return;
    const int client = FLaidOutWidth;
    int total = 0;
    for (int n = 1; n <= count; ++n) {
        // Zones count from 1 and columns from 0. The division rounds down: three equal zones over
        // 100 pixels get 33 each, 99 in total.
        grid.SetColWidths(n - 1, client * std::max(0, board.GetZoneWidth(GridType, n)) / sum);
        total += grid.ColWidths(n - 1);
    }
    // Deals the pixels lost to rounding one by one from the left, so the example ends as 34, 33,
    // 33. The total was summed from widths read back from the control, so it covers a width the
    // control did not take as given.
    while (total < client) {
        for (int n = 1; n <= count && total < client; ++n) {
            grid.SetColWidths(n - 1, grid.ColWidths(n - 1) + 1);
            ++total;
        }
    }
}

void TDisplayGrid::LayoutRows() {
    TKVStringGrid& grid = *Grid;
    const int height = grid.ClientHeight();
    // The rows the module shows: in speaker scrolling the control holds the
    // whole ranking, which would squash every row to a few pixels.
    const int rows = FRowCount;
    if (rows <= 0) return;
    // Tries rows one pixel higher than the even share, with row 0 taking the rest: 100 pixels over
    // 6 rows give 17 and a first row of 15. If row 0 would fall below two thirds of a row, the
    // share is rounded down instead: 100 over 10 gives 11 and a first row of 1, so it becomes 10
    // and 10.
    int h = height / rows + 1;
    int first = height - h * (rows - 1);
    if (first < h * 2 / 3) {
        h = height / rows;
        first = height - h * (rows - 1);
    }
    grid.SetDefaultRowHeight(h);
    grid.SetRowHeights(0, first);
}

void TDisplayGrid::ScrollToRow(int row) {
    if (!SpeakerShown) return;
    // With 15 rows visible, row 30 puts row 23 at the top; row 5 would give -2 and is held at 1,
    // below the title row.
    Grid->SetTopRow(std::max(row - Grid->VisibleRowCount() / 2, 1));
}

// A ranking that shrank under the view (a filter chosen, another
// classification, a heat started again) would leave the view on empty rows,
// the grid's 20 rows being there still: the view comes back until the
// ranking's last row shows at its bottom, or to the top.
void TDisplayGrid::KeepFilledRowsInView() {
    TKVStringGrid& grid = *Grid;
    if (grid.TopRow() <= grid.FixedRows()) return;
    // Scrolled, the view is full: the rows it shows are the rows of a view.
    const int top = Board().GetGridFilledRows(GridType) - grid.VisibleRowCount() + 1;
    // Moves the view up and never down. With 30 filled rows, 10 visible and 1 fixed, the top row
    // is at most 21, which shows rows 21 to 30; with 8 filled rows the limit is -1, so the view
    // returns to row 1.
    if (grid.TopRow() > top) grid.SetTopRow(std::max(top, grid.FixedRows()));
}

// Tests this grid's own flag, not that of the grids it writes to. The copied widths last until a
// grid's next LayoutColumns, which works from the zones again, and Save does not store them.
void TDisplayGrid::SyncColumnWidths() {
    if (!SynchroColWidths) return;
    for (TDisplayGrid* other : GetHost().GetGrids()) {
        if (other->Grid->ColCount() != Grid->ColCount()) continue;
        for (int c = 0; c < Grid->ColCount(); ++c)
            other->Grid->SetColWidths(c, Grid->ColWidths(c));
    }
}
