#pragma once
// TDisplayGrid: the board module of type 11 ("GRID"): one of the five grid
// kinds (classification, last finished, running times, at start, start list)
// shown by an owner-drawn string grid with one title row. It lays its columns
// out from the timing program's zones, counts the rows it shows (its host
// hands them to the mediator), repaints when the mediator's counters move,
// scrolls in speaker mode and reads and writes its keys of the display model.
//
// The row count the model stores is the one loaded or set by the dialog:
// speaker scrolling enlarges the control only while it lasts.
#include "display/modules/display_module.h"
#include "foundation/smart_ptr.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"
#include "platform/ui/controls/draw_grid.h"

class TKVStringGrid;
struct TBoardState;

class TDisplayGrid : public TDisplayModule {
public:
    explicit TDisplayGrid(TDisplayHost& host);
    TDisplayGrid(const TDisplayGrid&) = delete;
    TDisplayGrid& operator=(const TDisplayGrid&) = delete;
    ~TDisplayGrid() override;

    int GetTypeCode() const override { return DISPLAY_MODULE_GRID; }
    // The kind's name ("GRID : RUNNING TIMES"); empty outside kinds 0 to 4.
    WideString GetDescription() const override;
    void SetParent(TWinControl* parent) override;
    void Show() override;
    void Load(TKVDbParameters& parameters) override;
    bool Save(TKVDbParameters& parameters) override;
    void Move(int dx, int dy) override;
    void Rescale(int oldWidth, int newWidth, int oldHeight, int newHeight) override;
    void ChangeFontSize(int step) override;
    void Refresh() override;

    // Column count and widths from the zones, in proportion to their widths,
    // over the client width less a scroll bar that shows.
    void LayoutColumns();
    // Heights of the stored rows (not the ranking a speaker grid scrolls
    // through) that fill the client height; row 0 takes what is left.
    void LayoutRows();
    // In speaker scrolling, puts the row near the middle of the view. The
    // view never stays below the last row that holds something (Refresh
    // brings it back when the ranking shrinks).
    void ScrollToRow(int row);
    // Copies the column widths to every grid of the board with as many
    // columns (after a mouse release, when SynchroColWidths is on).
    void SyncColumnWidths();

    // The data rows a page (or a list drawn bottom-up) counts: those that
    // show whole, so that no rank falls between two pages; a speaker grid,
    // which scrolls, counts them all.
    int CountedRows() const;
    // The stored row count, title rows included (what the dialog sets).
    int GetRowCount() const { return FRowCount; }
    void SetRowCount(int rows);

    TKVStringGrid& GetGrid() { return *Grid; }

    int GridType = 0;
    int LastCounter = 0;
    int LastRankingCounter = 0; // the classification's counter as last seen
    int LastGeneration = 0;
    bool SpeakerShown = false;
    SmartPtr<TKVStringGrid> Grid;
    SmartPtr<TFont> CellFont;
    SmartPtr<TFont> FixedFont;
    TColor Color1 = clWhite;
    TColor Color2 = 0x00E0E0E0; // light grey
    TColor FixedColor = clBlack;
    bool SynchroColWidths = false;
    bool SpecRank = false;
    bool SpecNum = false;
    TColor SpecRankColor1 = clBlack;
    TColor SpecRankColor2 = clYellow;
    TColor SpecRankColor3 = clBlack;
    TColor SpecNumColor1 = clWhite;
    TColor SpecNumColor2 = clNavy;
    TColor SpecNumColor3 = clBlack;

    // The control's handlers (display_grid_cells.cpp).
    void GridTitleCell(int column, uint8_t& colType, WideString& text);
    void GridDataCell(int column, int row, const TRect& rect);
    // A box as wide and high as the sample in the canvas's font plus the pen
    // width on each side, centred in the cell, with the text centred in it.
    // A longer text widens the box; one that the cell cannot hold so is drawn
    // smaller, whole.
    static void DrawMarkBox(TCanvas& canvas, const TRect& rect, const WideString& sample,
                            const WideString& text);

private:
    const TBoardState& Board() const;
    void KeepFilledRowsInView();
    void DrawLogo(TCanvas& canvas, const TRect& rect, const WideString& text);

    int FRowCount = 0;
    int FLaidOutWidth = -1; // the width the columns were last laid out in
};
