#pragma once
// TKVStringGrid: an owner-drawn grid that holds no cell data. For each cell
// it asks its owner for the text and the column type (OnGetCellTitle for
// title rows, OnGetCell for data rows) and draws it: flat lines or a raised
// frame around title cells, a title band shaded darker at its top and bottom,
// the text left, centred or right. An owner that draws a data cell itself
// does so in OnDrawCell and calls StopDrawingCell.
//
// This cut draws the column types 0 to 2 and 4 to 6; the others draw like
// type 0.
#include <array>
#include <cstdint>
#include <functional>

#include "controls/kv_draw_grid.h"

class TImageList;

// How a cell's text is drawn: 0 left, 1 centred, 2 right; 4 several lines
// (CR LF between them) each left in its band of the cell, 5 each centred,
// 6 as 4 with the image a "+BITMAP" suffix names at the right.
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
    // The images of the image types (not owned; none by default).
    TImageList* ImageList() const { return FImageList; }
    void SetImageList(TImageList* list);

    // 0 for an empty text, else 1 + the CR LF pairs.
    static int CountLines(const WideString& text);
    // Line n from 1; "" when there is none.
    static WideString GetLine(const WideString& text, int n);
    // The first n characters.
    static WideString Cut(const WideString& text, int n);
    // Takes a "+BITMAP" suffix off the text: the number after it, -1 when
    // that is no number or there is no suffix.
    static int TakeImageSuffix(WideString& text);

    // Valid while a cell is drawn: the cell needs nothing more.
    void StopDrawingCell() { FStop = true; }

    // Draws the separator lines of a cell with the canvas's pen: the right
    // line, the bottom line, or both (ends left out, as LineTo does); the
    // rectangle left inside them.
    static TRect DrawSeparators(TCanvas& canvas, TRect rect, bool vertical, bool horizontal);

    int CanvasTextHeight();
    int CanvasTextWidth(const WideString& text);

    // The room between a cell's text and its left or right side.
    static constexpr int kMargin = 4;

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;

private:
    // Lines of a title or data cell; returns the rectangle left inside them.
    TRect DrawCellLines(TCanvas& canvas, TRect rect, bool title);
    // The title band: darker rows at the top and bottom 15 % of the cell.
    void ShadeTitle(TCanvas& canvas, const TRect& rect);
    // The selection bar: the caption colour shaded toward its gradient at
    // the top and bottom 12 %, in the inactive colours without the keys.
    void ShadeSelection(TCanvas& canvas, const TRect& rect, bool focused);
    void DrawCellText(TCanvas& canvas, const TRect& rect, const WideString& text,
                      TKVGridColType colType);
    // Types 4 to 6: each line in its band of the cell.
    void DrawCellLines(TCanvas& canvas, const TRect& rect, const WideString& text,
                       TKVGridColType colType);
    // An image of the list, when it has one of that index.
    void DrawImage(TCanvas& canvas, int index, int x, int y);
    int ImageWidth() const;
    int ImageHeight() const;

    bool FStop = false;
    TImageList* FImageList = nullptr;
    bool FFixedFlat = false;
    TColor FLinesColor = clBtnFace;
    std::array<TKVGridColType, 20> FColTypes{};
    // The title shade as last computed: for which colour, its components
    // and the darker ones.
    TColor FShadeFor = clBlack;
    std::array<int, 3> FShadeBase{};
    std::array<int, 3> FShadeDark{};
};
