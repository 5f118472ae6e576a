#pragma once
// TKVStringGrid: an owner-drawn grid that holds no cell data. For each cell
// it asks its owner for the text and the column type (OnGetCellTitle for
// title rows, OnGetCell for data rows) and draws it: flat lines or a raised
// frame around title cells, a title band shaded darker at its top and bottom,
// the text left, centred or right, in lines, with images of its ImageList and
// a coloured marker square. An owner that draws a data cell itself does so in
// OnDrawCell and calls StopDrawingCell. Ctrl+C copies the whole grid to the
// clipboard as text, a notice box showing over the grid for a moment.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "controls/kv_draw_grid.h"

class TImageList;
class TTimer;

// How a cell's text is drawn: 0 left, 1 centred, 2 right; 3 the text is the
// index of an image, centred; 4 several lines (CR LF between them) each left
// in its band of the cell, 5 each centred, 6 as 4 with the image a "+BITMAP"
// suffix names at the right, 7 as 4 each line a point smaller than the one
// above and shrunk to fit; 8 right with the suffix's image at the left, 9
// centred under the suffix's image. Other values draw as 0.
using TKVGridColType = uint8_t;

using TKVGetCellEvent = std::function<void(TObject* sender, int col, int row, WideString& text,
                                           TKVGridColType& colType)>;

class TKVStringGrid : public TKVDrawGrid {
public:
    explicit TKVStringGrid(TComponent* owner);
    TKVStringGrid(const TKVStringGrid&) = delete;
    TKVStringGrid& operator=(const TKVStringGrid&) = delete;
    ~TKVStringGrid() override;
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
    // A text read as an image index: -1 when it is no 32-bit decimal number.
    static int ReadIndex(const WideString& number);

    // Valid while a cell is drawn: the cell needs nothing more.
    void StopDrawingCell() { FStop = true; }
    // Valid while a cell is drawn: its images in the disabled look.
    void SetImageDisabled() { FImageDisabled = true; }
    // Valid while a cell is drawn: a square of that colour and size at the
    // cell's right (a right-aligned text keeps clear of it).
    void DrawSquare(TColor color, int size);

    // The whole grid as text on the clipboard: title rows, then data rows,
    // each cell followed by a TAB, each row ended by CR LF. A notice box
    // shows over the grid's top left corner until a timer ends it.
    void CopyToClipboard();
    // A cell's text as it is copied: an image suffix cut off, the lines
    // joined.
    static WideString ClipboardText(const WideString& text);
    bool CopyNoticeShown() const { return FNoticeShown; }
    // Ctrl+C copies the grid (and goes no further); other keys as the base.
    void KeyDown(uint16_t& key, TShiftState shift) override;

    // Draws the separator lines of a cell with the canvas's pen: the right
    // line, the bottom line, or both (ends left out, as LineTo does); the
    // rectangle left inside them.
    static TRect DrawSeparators(TCanvas& canvas, TRect rect, bool vertical, bool horizontal);

    int CanvasTextHeight();
    int CanvasTextWidth(const WideString& text);

    // The suffix of a text that names an image of the list.
    static constexpr std::u16string_view kImageMarker = u"+BITMAP";
    // The room between a cell's text and its left or right side.
    static constexpr int kMargin = 4;

    // How long the copy notice shows, in milliseconds.
    static constexpr unsigned kNoticeTime = 333;
    // The type 7 lines shrink no further (nor start smaller, however many
    // lines a cell has), unless the grid's font is smaller still.
    static constexpr int kSmallestSize = 6;

protected:
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    void PaintControl() override;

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
    // Types 4 to 7: each line in its band of the cell.
    void DrawCellLines(TCanvas& canvas, const TRect& rect, const WideString& text,
                       TKVGridColType colType);
    // Types 8 and 9: one line and the image of the text's suffix.
    void DrawTextAndImage(TCanvas& canvas, const TRect& rect, WideString text,
                          TKVGridColType colType);
    void DrawMarkerSquare(TCanvas& canvas, const TRect& rect);
    // The type 7 line's font: a point less per line, shrunk to the width.
    void FitLineFont(TCanvas& canvas, const WideString& line, int lineNumber, int width);
    // The copy notice and the progress marks of the copy.
    void PaintCopyNotice(TCanvas& canvas);
    // The grid's rows as the clipboard gets them.
    WideString GridText();
    // An image of the list, when it has one of that index.
    void DrawImage(TCanvas& canvas, int index, int x, int y);
    int ImageWidth() const;
    int ImageHeight() const;

    bool FStop = false;
    bool FImageDisabled = false;
    bool FSquare = false;
    int FSquareSize = 0;
    TColor FSquareColor = clBlack;
    int FMargin = kMargin;
    bool FNoticeShown = false;
    int FNoticeMarks = 0; // progress marks reached by the last copy
    std::unique_ptr<TTimer> FNoticeTimer;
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
