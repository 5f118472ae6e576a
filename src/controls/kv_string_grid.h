#pragma once
// TKVStringGrid: an owner-drawn grid that holds no cell data. For each cell
// it asks its owner for the text and the column type (OnGetCellTitle for
// title rows, OnGetCell for data rows) and draws it: flat lines or a raised
// frame around title cells, a title band shaded darker at its top and bottom,
// the text left, centred or right. An owner that draws a data cell itself
// does so in OnDrawCell and calls StopDrawingCell.
//
// This cut draws the column types 0 to 2; the other types draw like type 0.
#include <array>
#include <cstdint>
#include <functional>

#include "controls/kv_draw_grid.h"

// How a cell's text is drawn: 0 left, 1 centred, 2 right.
using TKVGridColType = uint8_t;

using TKVGetCellEvent = std::function<void(TObject* sender, int col, int row, WideString& text,
                                           TKVGridColType& colType)>;

class TKVStringGrid : public TKVDrawGrid {
public:
    explicit TKVStringGrid(TComponent* owner);
    WideString ClassName() const override { return u"TKVStringGrid"; }

    TKVGetCellEvent OnGetCell;      // data rows, row from 1
    TKVGetCellEvent OnGetCellTitle; // title rows, row from 1

    // The selection bar shows even when the grid has not the keys (then in
    // the inactive caption colours).
    bool ShowAlwaysCaption = false;

    bool FixedFlat() const { return FFixedFlat; }
    void SetFixedFlat(bool flat);
    TColor LinesColor() const { return FLinesColor; }
    void SetLinesColor(TColor color);
    // Columns 1 to 20; other numbers are ignored.
    void SetColType(int col, TKVGridColType colType);

    // Valid while a cell is drawn: the cell needs nothing more.
    void StopDrawingCell() { FStop = true; }

    // Draws the separator lines of a cell with the canvas's pen: the right
    // line, the bottom line, or both (ends left out, as LineTo does); the
    // rectangle left inside them.
    static TRect DrawSeparators(TCanvas& canvas, TRect rect, bool vertical, bool horizontal);

    int CanvasTextHeight();
    int CanvasTextWidth(const WideString& text);

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;

private:
    static constexpr int kMargin = 4;
    // Lines of a title or data cell; returns the rectangle left inside them.
    TRect DrawCellLines(TCanvas& canvas, TRect rect, bool title);
    // The title band: darker rows at the top and bottom 15 % of the cell.
    void ShadeTitle(TCanvas& canvas, const TRect& rect);
    // The selection bar: the caption colour shaded toward its gradient at
    // the top and bottom 12 %, in the inactive colours without the keys.
    void ShadeSelection(TCanvas& canvas, const TRect& rect, bool focused);
    void DrawCellText(TCanvas& canvas, const TRect& rect, const WideString& text,
                      TKVGridColType colType);

    bool FStop = false;
    bool FFixedFlat = false;
    TColor FLinesColor = clBtnFace;
    std::array<TKVGridColType, 20> FColTypes{};
    // The title shade as last computed: for which colour, its components
    // and the darker ones.
    TColor FShadeFor = clBlack;
    std::array<int, 3> FShadeBase{};
    std::array<int, 3> FShadeDark{};
};
