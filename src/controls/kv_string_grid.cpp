/*
 * Draws the cells of a grid that keeps no text of its own, asking handlers as each cell is
 * painted. DrawCell prepares font, pen and brush, lets OnDrawCell step in, fetches text and type,
 * then draws the lines, the shaded band, the text and the marker square. The canvas brush carries
 * state between these steps: its colour picks the band, and a clear style afterwards tells the
 * text steps that the background is already painted. Square, disabled look and right margin are
 * members set anew per cell, so DrawSquare and SetImageDisabled count only from inside the
 * handlers.
 */
#include "controls/kv_string_grid.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "foundation/text_utils.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/image_list.h"
#include "platform/ui/timer.h"

namespace {

std::array<int, 3> ColorParts(TColor color) {
    const auto rgb = static_cast<uint32_t>(ColorToRGB(color));
    return {static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
            static_cast<int>((rgb >> 16) & 0xFF)};
}

TColor FromParts(int r, int g, int b) {
    return static_cast<TColor>(static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
                               (static_cast<uint32_t>(b) << 16));
}

} // namespace

TKVStringGrid::TKVStringGrid(TComponent* owner) : TKVDrawGrid(owner) {
    SetOptions(Options() | goColSizing | goThumbTracking);
    // The separators are drawn by DrawCellLines inside each cell's own rectangle, so no room is
    // kept between cells for them.
    SetGridLineWidth(0);
}

// Defined here, where timer.h is included, because the unique_ptr of FNoticeTimer needs the
// complete TTimer to delete it.
TKVStringGrid::~TKVStringGrid() = default;

void TKVStringGrid::DrawSquare(TColor color, int size) {
    FSquare = true;
    FSquareColor = color;
    // Bounded so the margins it makes cannot overflow.
    FSquareSize = std::clamp(size, 0, 10000);
}

void TKVStringGrid::SetFixedFlat(bool flat) {
    FFixedFlat = flat;
    Invalidate();
}

void TKVStringGrid::SetLinesColor(TColor color) {
    FLinesColor = color;
    Invalidate();
}

void TKVStringGrid::SetColType(int col, TKVGridColType colType) {
    // Column 1 is entry 0, the one DrawCell reads for absolute column 0. The type is a default
    // that a handler may replace for one cell.
    if (col >= 1 && col <= static_cast<int>(FColTypes.size()))
        FColTypes[static_cast<size_t>(col - 1)] = colType;
}

int TKVStringGrid::CanvasTextHeight() { return Canvas().TextHeight(u"Wp"); }

int TKVStringGrid::CanvasTextWidth(const WideString& text) { return Canvas().TextWidth(text); }

void TKVStringGrid::DrawCell(int col, int row, const TRect& rect, TGridDrawState state) {
    TCanvas& canvas = Canvas();
    // Only fixed rows count as titles: a fixed column in a data row takes the title colour, but
    // data lines and the text of OnGetCell.
    const bool title = row < FixedRows();
    canvas.Font().Assign(&Font());
    canvas.Pen().SetColor(FLinesColor);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(title || col < FixedCols() ? FixedColor : Color());
    const bool focused = Focused();
    // The brush takes clActiveCaption even without the keys; ShadeSelection picks the inactive
    // colours itself, and the later tests on this colour still find the bar.
    if (!title && col >= FixedCols() && (state.Selected || state.Focused) &&
        (ShowAlwaysCaption || focused))
        canvas.Brush().SetColor(clActiveCaption);
    TKVGridColType colType = col < static_cast<int>(FColTypes.size()) ? FColTypes[col] : 0;
    // Cleared for each cell because the handlers below set them; otherwise one cell's square or
    // disabled images would carry over to the next.
    FSquare = false;
    FImageDisabled = false;
    if (!title && OnDrawCell) {
        FStop = false;
        OnDrawCell(this, FromAbsCol(col), FromAbsRow(row), rect, state);
        if (FStop) return;
    }
    WideString text;
    if (title && OnGetCellTitle) OnGetCellTitle(this, FromAbsCol(col), row + 1, text, colType);
    if (!title && OnGetCell) OnGetCell(this, FromAbsCol(col), FromAbsRow(row), text, colType);
    // Worked out after the handlers, as any of them may ask for a square: size 10 gives a margin
    // of 14, while the square spans 12 to 2 pixels from the right edge.
    FMargin = FSquare ? FSquareSize + kMargin : kMargin;
    const TRect inner = DrawCellLines(canvas, rect, title);
    // The brush colour decides, not the kind of cell: a handler that set another colour gets no
    // band, and the solid brush then fills behind the text.
    if (canvas.Brush().Color() == FixedColor)
        ShadeTitle(canvas, inner);
    else if (canvas.Brush().Color() == clActiveCaption)
        ShadeSelection(canvas, inner, focused);
    DrawCellText(canvas, inner, text, colType);
    if (FSquare) DrawMarkerSquare(canvas, inner);
}

void TKVStringGrid::DrawMarkerSquare(TCanvas& canvas, const TRect& r) {
    const TColor pen = canvas.Pen().Color();
    const TColor brush = canvas.Brush().Color();
    const TBrushStyle style = canvas.Brush().Style();
    canvas.Pen().SetColor(brush == clActiveCaption ? clWhite : clBlack);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FSquareColor);
    const int mid = r.Top + (r.Bottom - r.Top) / 2;
    const int s = FSquareSize;
    if (s == 6)
        canvas.Rectangle(r.Right - 8, mid, r.Right - 2, mid + 6);
    else
        canvas.Rectangle(r.Right - s - 2, mid - s / 2, r.Right - 2, mid + s / 2);
    canvas.Pen().SetColor(pen);
    canvas.Brush().SetColor(brush);
    canvas.Brush().SetStyle(style);
}

TRect TKVStringGrid::DrawCellLines(TCanvas& canvas, TRect r, bool title) {
    // LineTo leaves out its end point, so the white line keeps the bottom left and top right
    // corners, and the black one starts a pixel lower and stops a pixel short.
    if (title && !FFixedFlat) {
        canvas.Pen().SetColor(clWhite);
        canvas.MoveTo(r.Left, r.Bottom - 1);
        canvas.LineTo(r.Left, r.Top);
        canvas.LineTo(r.Right, r.Top);
        canvas.Pen().SetColor(clBlack);
        canvas.MoveTo(r.Right - 1, r.Top + 1);
        canvas.LineTo(r.Right - 1, r.Bottom - 1);
        canvas.LineTo(r.Left, r.Bottom - 1);
        canvas.Pen().SetColor(FLinesColor);
        return TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    const bool vertical = (Options() & (title ? goFixedVertLine : goVertLine)) != 0;
    const bool horizontal = (Options() & (title ? goFixedHorzLine : goHorzLine)) != 0;
    return DrawSeparators(canvas, r, vertical, horizontal);
}

TRect TKVStringGrid::DrawSeparators(TCanvas& canvas, TRect r, bool vertical, bool horizontal) {
    if (vertical && horizontal) {
        canvas.MoveTo(r.Right - 1, r.Top);
        canvas.LineTo(r.Right - 1, r.Bottom - 1);
        // Ending at Left - 1 makes the line reach the Left pixel. A cell of 0,0,50,20 comes back
        // as 0,0,49,19.
        canvas.LineTo(r.Left - 1, r.Bottom - 1);
        --r.Right;
        --r.Bottom;
    } else if (vertical) {
        canvas.MoveTo(r.Right - 1, r.Top);
        canvas.LineTo(r.Right - 1, r.Bottom);
        --r.Right;
    } else if (horizontal) {
        canvas.MoveTo(r.Right - 1, r.Bottom - 1);
        canvas.LineTo(r.Left - 1, r.Bottom - 1);
        --r.Bottom;
    }
    return r;
}

void TKVStringGrid::ShadeTitle(TCanvas& canvas, const TRect& r) {
    // The starting cache, black with all parts 0, already fits black, since the darker parts stop
    // at 0.
    if (FShadeFor != FixedColor) {
        FShadeFor = FixedColor;
        FShadeBase = ColorParts(FixedColor);
        for (size_t i = 0; i < 3; ++i)
            FShadeDark[i] = std::max(0, FShadeBase[i] - 25);
    }
    const TColor pen = canvas.Pen().Color();
    const int n = r.Bottom - r.Top - 1;
    for (int y = r.Top; y < r.Bottom; ++y) {
        // A band of one row has n 0; taking t as 1 avoids dividing by it and gives the edge shade.
        const float t = n <= 0 ? 1.0f : static_cast<float>(y - r.Top) / static_cast<float>(n);
        float f = 0.0f;
        // f is the share of the dark colour, 1 at the edge and 0 from 15 % inwards. In 21 rows
        // with a colour part of 240, row 0 gets 215, row 1 223, row 2 231, and row 3 the plain
        // 240; the foot mirrors this.
        if (t < 0.15f) f = static_cast<float>(1 - 6.666666666666667 * t);
        if (t > 0.85f) f = static_cast<float>(1 - 6.666666666666667 * (1 - t));
        std::array<int, 3> c{};
        for (size_t i = 0; i < 3; ++i)
            c[i] = static_cast<int>((1 - f) * static_cast<float>(FShadeBase[i]) +
                                    f * static_cast<float>(FShadeDark[i]));
        canvas.Pen().SetColor(FromParts(c[0], c[1], c[2]));
        canvas.MoveTo(r.Left, y);
        canvas.LineTo(r.Right, y);
    }
    canvas.Pen().SetColor(pen);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
}

void TKVStringGrid::ShadeSelection(TCanvas& canvas, const TRect& r, bool focused) {
    const std::array<int, 3> caption = ColorParts(focused ? clActiveCaption : clInactiveCaption);
    const std::array<int, 3> gradient =
        ColorParts(focused ? clGradientActiveCaption : clGradientInactiveCaption);
    const TColor pen = canvas.Pen().Color();
    const int n = r.Bottom - r.Top - 1;
    for (int y = r.Top; y < r.Bottom; ++y) {
        const float t = n <= 0 ? 1.0f : static_cast<float>(y - r.Top) / static_cast<float>(n);
        float f = 0.0f;
        // The gradient colour never takes over fully: its share is 0.7 at the edge, falls to about
        // 0.1 near 12 %, and is 0 in between.
        if (t < 0.12f) f = 0.7f - 5 * t;
        if (t > 0.88f) f = 0.7f - 5 * (1 - t);
        std::array<int, 3> c{};
        for (size_t i = 0; i < 3; ++i)
            c[i] = static_cast<int>((1 - f) * static_cast<float>(caption[i]) +
                                    f * static_cast<float>(gradient[i]));
        canvas.Pen().SetColor(FromParts(c[0], c[1], c[2]));
        canvas.MoveTo(r.Left, y);
        canvas.LineTo(r.Right, y);
    }
    canvas.Pen().SetColor(pen);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Font().SetColor(focused ? clCaptionText : clInactiveCaptionText);
}

void TKVStringGrid::SetImageList(TImageList* list) {
    // Only the pointer is kept and later paints read it, so the list must outlive its use here or
    // be replaced by null first.
    FImageList = list;
    Invalidate();
}

int TKVStringGrid::CountLines(const WideString& text) { return CountWideLines(text); }

WideString TKVStringGrid::GetLine(const WideString& text, int n) {
    if (n < 1) return {};
    size_t start = 0;
    for (int line = 1; line < n; ++line) {
        const size_t end = text.find(u"\r\n", start);
        if (end == WideString::npos) return {};
        start = end + 2;
    }
    // For the last line find gives npos, and substr cuts the huge count that remains to the text's
    // end.
    return text.substr(start, text.find(u"\r\n", start) - start);
}

WideString TKVStringGrid::Cut(const WideString& text, int n) {
    return text.substr(0, static_cast<size_t>(std::max(n, 0)));
}

int TKVStringGrid::TakeImageSuffix(WideString& text) {
    const size_t at = text.find(kImageMarker);
    if (at == WideString::npos) return -1;
    const WideString number = text.substr(at + kImageMarker.size());
    text = Cut(text, static_cast<int>(at));
    return ReadIndex(number);
}

int TKVStringGrid::ReadIndex(const WideString& number) {
    // Decimal digits with an optional sign, within 32 bits.
    size_t i = number.size() > 0 && (number[0] == u'-' || number[0] == u'+') ? 1 : 0;
    // At most ten digits keep the sum within 64 bits; the range test at the end then turns down
    // 2147483648. Leading zeros count as digits. An empty text also ends here, before number[0] is
    // read again.
    if (i == number.size() || number.size() - i > 10) return -1;
    int64_t value = 0;
    for (; i < number.size(); ++i) {
        if (number[i] < u'0' || number[i] > u'9') return -1;
        value = value * 10 + (number[i] - u'0');
    }
    if (number[0] == u'-') value = -value;
    return value < INT32_MIN || value > INT32_MAX ? -1 : static_cast<int>(value);
}

int TKVStringGrid::ImageWidth() const { return FImageList ? FImageList->Width() : 0; }

int TKVStringGrid::ImageHeight() const { return FImageList ? FImageList->Height() : 0; }

void TKVStringGrid::DrawImage(TCanvas& canvas, int index, int x, int y) {
    // Index -1, the answer for no suffix or a bad number, ends here, so callers pass it on
    // unchecked.
    if (!FImageList || index < 0 || index >= FImageList->Count()) return;
    FImageList->Draw(&canvas, x, y, index, !FImageDisabled);
}

void TKVStringGrid::FitLineFont(TCanvas& canvas, const WideString& line, int lineNumber,
                                int width) {
    const int gridSize = Font().Size();
    const int floor = std::max(1, std::min(kSmallestSize, gridSize));
    // Counted down from the grid's size; a cell of more lines than points
    // keeps the floor rather than a size of 0 or below.
    canvas.Font().SetSize(std::max(floor, gridSize - std::min(lineNumber, gridSize) + 1));
    while (CanvasTextWidth(line) + kMargin > width && canvas.Font().Size() > kSmallestSize)
        canvas.Font().SetSize(canvas.Font().Size() - 1);
}

void TKVStringGrid::DrawCellLines(TCanvas& canvas, const TRect& r, const WideString& text,
                                  TKVGridColType colType) {
    const int n = CountLines(text);
    // Reached when a type 6 text was nothing but its suffix; no TextRect follows to paint the
    // background, so it is filled here.
    if (n == 0) {
        if (canvas.Brush().Style() != TBrushStyle::bsClear) canvas.FillRect(r);
        return;
    }
    const int height = r.Bottom - r.Top;
    // One walk along the text; a line without a band of at least a pixel
    // shows nothing and is neither measured nor drawn.
    size_t start = 0;
    for (int i = 1; i <= n; ++i) {
        const size_t end = std::min(text.find(u"\r\n", start), text.size());
        const size_t lineStart = start;
        start = end + 2;
        // The product is taken in 64 bits so that many lines cannot overflow it. With 40 lines in
        // 20 pixels height / n is 0, so only the last line, from 19 to 20, is drawn.
        const int top = r.Top + static_cast<int>(int64_t{i - 1} * height / n);
        const int bottom = i == n ? r.Bottom : top + height / n;
        if (bottom <= top) continue;
        const WideString line = text.substr(lineStart, end - lineStart);
        if (colType == 7) FitLineFont(canvas, line, i, r.Right - r.Left);
        int x = r.Left + kMargin;
        if (colType == 5) x = r.Left + (r.Right - r.Left - CanvasTextWidth(line)) / 2;
        canvas.TextRect(TRect{r.Left, top, r.Right, bottom}, x,
                        top + (bottom - top - CanvasTextHeight()) / 2, line);
    }
}

void TKVStringGrid::DrawTextAndImage(TCanvas& canvas, const TRect& r, WideString text,
                                     TKVGridColType colType) {
    const int image = TakeImageSuffix(text);
    const int h = CanvasTextHeight();
    const int w = CanvasTextWidth(text);
    const int imageW = ImageWidth();
    const int imageH = ImageHeight();
    if (colType == 8) {
        canvas.TextRect(r, r.Right - w - FMargin, r.Top + (r.Bottom - r.Top - h) / 2, text);
        // Comes after the text, because TextRect with a solid brush fills the whole cell and would
        // cover an image drawn earlier.
        DrawImage(canvas, image, r.Left + kMargin, r.Top + (r.Bottom - r.Top - imageH) / 2);
        return;
    }
    const int k = 3 * imageH / 2;
    canvas.TextRect(r, r.Left + (r.Right - r.Left - w) / 2, r.Top + (r.Bottom - r.Top - h + k) / 2,
                    text);
    DrawImage(canvas, image, r.Left + (r.Right - r.Left - imageW) / 2,
              r.Top + (h + r.Bottom - r.Top - k) / 2);
}

void TKVStringGrid::DrawCellText(TCanvas& canvas, const TRect& r, const WideString& shown,
                                 TKVGridColType colType) {
    const bool filled = canvas.Brush().Style() != TBrushStyle::bsClear;
    if (shown.empty()) {
        if (filled) canvas.FillRect(r);
        return;
    }
    if (colType == 3) {
        if (filled) canvas.FillRect(r);
        DrawImage(canvas, ReadIndex(shown), r.Left + (r.Right - r.Left - ImageWidth()) / 2,
                  r.Top + (r.Bottom - r.Top - ImageHeight()) / 2);
        return;
    }
    if (colType >= 4 && colType <= 7) {
        WideString text = shown;
        const int image = colType == 6 ? TakeImageSuffix(text) : -1;
        DrawCellLines(canvas, r, text, colType);
        if (colType == 6)
            DrawImage(canvas, image, r.Right - ImageWidth() - FMargin,
                      r.Top + (r.Bottom - r.Top - ImageHeight()) / 2);
        return;
    }
    if (colType == 8 || colType == 9) {
        DrawTextAndImage(canvas, r, shown, colType);
        return;
    }
    const int h = CanvasTextHeight();
    const int w = CanvasTextWidth(shown);
    const int y = r.Top + (r.Bottom - r.Top - h) / 2;
    // Left serves type 0 and numbers above 9. Type 2 uses FMargin rather than kMargin to stay
    // clear of a marker square.
    int x = r.Left + kMargin;
    if (colType == 1) x = r.Left + (r.Right - r.Left - w) / 2;
    if (colType == 2) x = r.Right - w - FMargin;
    canvas.TextRect(r, x, y, shown);
}
