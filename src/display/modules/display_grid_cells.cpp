// The grid module's cell handlers: the title cells the control draws with
// the module's font, colour and alignment, and the data cells the module
// draws itself: row colours, lines, the painter's text, the rank and bib
// boxes and logos.
#include <algorithm>

#include "controls/kv_image_list.h"
#include "controls/kv_string_grid.h"
#include "display/grid/grid_cells.h"
#include "display/grid/grid_titles.h"
#include "display/live/mediator.h"
#include "display/modules/display_grid.h"
#include "display/modules/display_host.h"
#include "foundation/canvas_text.h"
#include "foundation/int_text.h"
#include "foundation/text_utils.h"

namespace {

void SetBold(TCanvas& canvas) {
    TFontStyles style = canvas.Font().Style();
    style.Include(TFontStyle::fsBold);
    canvas.Font().SetStyle(style);
}

// The width of a mark's box: the sample's, or a longer text's, so that the
// box holds every digit (drawn in the mark's colour over the row's, digits
// outside the box would vanish). A text that would not fit the cell with the
// box's frame and a margin the width of "." is brought down as a plain
// cell's text is (FitFontToWidth); the font keeps the size it fits at.
int MarkBoxWidth(TCanvas& canvas, const TRect& cell, const WideString& sample,
                 const WideString& text) {
    const int sampleWidth = canvas.TextWidth(sample);
    const int textWidth = canvas.TextWidth(text);
    if (textWidth <= sampleWidth) return sampleWidth;
    const int room = cell.Width() - 2 * canvas.Pen().Width() - canvas.TextWidth(u".");
    if (textWidth <= room) return textWidth;
    FitFontToWidth(&canvas, text, room, canvas.Font().Size());
    return std::max(sampleWidth, canvas.TextWidth(text));
}

} // namespace

void TDisplayGrid::GridTitleCell(int column, uint8_t& colType, WideString& text) {
    TCanvas& canvas = Grid->Canvas();
    canvas.Brush().SetColor(FixedColor);
    canvas.Font().Assign(FixedFont.get());
    text = KVreplace(GetGridColumnTitleText(Board(), GridType, column), u"\r\n", u" / ");
    const int align = Board().GetZoneAlign(GridType, column);
    if (align >= 0 && align <= 2) colType = static_cast<uint8_t>(align);
}

void TDisplayGrid::GridDataCell(int column, int row, const TRect& rect) {
    TCanvas& canvas = Grid->Canvas();
    const TBoardState& board = Board();
    canvas.Font().Assign(CellFont.get());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(row % 2 != 0 ? Color1 : Color2);
    // Every cell starts with a thin pen, whatever a rank box left.
    canvas.Pen().SetWidth(1);
    const TRect r = TKVStringGrid::DrawSeparators(canvas, rect, (Grid->Options() & goVertLine) != 0,
                                                  (Grid->Options() & goHorzLine) != 0);
    const WideString text = GetGridCellText(board, GridType, column, row, &canvas);
    if (text == kGridKeepCellText) return;
    if (SpecRank && !text.empty() && board.IsRankColumn(GridType, column)) {
        canvas.FillRect(r);
        SetBold(canvas);
        canvas.Font().SetColor(SpecRankColor1);
        canvas.Brush().SetColor(SpecRankColor2);
        canvas.Pen().SetColor(SpecRankColor3);
        canvas.Pen().SetWidth(2);
        DrawMarkBox(canvas, r, u"999", text);
    } else if (SpecNum && !text.empty() && board.IsBibColumn(GridType, column)) {
        canvas.FillRect(r);
        SetBold(canvas);
        canvas.Font().SetColor(SpecNumColor1);
        canvas.Brush().SetColor(SpecNumColor2);
        canvas.Pen().SetColor(SpecNumColor3);
        DrawMarkBox(canvas, r, u"999", text);
    } else if (text.rfind(u"BITMAP", 0) == 0) {
        DrawLogo(canvas, r, text);
    } else {
        DrawTextInRect(&canvas, r, text, static_cast<uint8_t>(board.GetZoneAlign(GridType, column)),
                       true);
    }
}

void TDisplayGrid::DrawMarkBox(TCanvas& canvas, const TRect& r, const WideString& sample,
                               const WideString& text) {
    const int h = canvas.TextHeight(sample);
    const int w = MarkBoxWidth(canvas, r, sample, text);
    const int p = canvas.Pen().Width();
    const int x1 = r.Left + (r.Width() - w) / 2 - p;
    const int x2 = r.Right - (r.Width() - w) / 2 + p;
    const int y1 = std::max(r.Top + (r.Height() - h) / 2 - p, r.Top + 1);
    const int y2 = std::min(r.Bottom - (r.Height() - h) / 2 + p, r.Bottom - 1);
    canvas.Rectangle(x1, y1, x2, y2);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // A text brought down is centred at its own height.
    const int textHeight = canvas.TextHeight(sample);
    DrawTextAt(&canvas, x1 + (x2 - x1 - 1) / 2, y1 + (y2 - y1 - textHeight) / 2, text, 1);
}

// "BITMAP" and a number: that image of the board's logo list, centred on the
// cell's background; a number naming no image leaves the background only.
void TDisplayGrid::DrawLogo(TCanvas& canvas, const TRect& r, const WideString& text) {
    if (canvas.Brush().Style() != TBrushStyle::bsClear) canvas.FillRect(r);
    const int index = StrToIntDef(text.substr(6), 0);
    TKVImageList* logos = GetHost().GetLogoList();
    if (!logos || index < 0 || index >= logos->Count()) return;
    const int w = logos->GetItemWidth(index);
    const int h = logos->GetItemHeight(index);
    logos->Draw(&canvas, r.Left + (r.Width() - w) / 2, r.Top + (r.Height() - h) / 2, index, true);
}
