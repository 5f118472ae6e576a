// The list view's styles other than report: every item in a cell of one
// size, laid out in lines (icon, small icon: scrolled up and down, the top
// line's first item is TopIndex) or in columns (list: scrolled sideways by
// LeftPos, in pixels).
#include <algorithm>

#include "platform/graphics/colors.h"
#include "platform/graphics/image_list.h"
#include "unicode/controls/uc_list_view.h"

namespace {

// The width of an icon's cell, as the platform spaces its icons.
constexpr int kIconSpacing = 76;
constexpr int kLargeImageSize = 32;
// Owner-data views have no captions to measure: their cells are this wide.
constexpr int kOwnerDataCellWidth = 150;

// Rounds up, so a last line that is only part full still counts: 10 items at 4 a line give 13 / 4
// = 3 lines, and no items give 0. The divisor must be at least 1, which the callers ensure by
// clamping it.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

} // namespace

// The scroll positions count different things in each style (rows, cells or pixels), so neither
// carries over. They and the cached cell width are reset before MakeVisible, which then scrolls to
// the focused item by the new style's measures.
void TUcCustomListView::SetViewStyle(TViewStyle style) {
    if (style == FViewStyle) return;
    FViewStyle = style;
    FTopIndex = 0;
    FLeftPos = 0;
    FCellWidth = -1;
    if (FFocused >= 0) MakeVisible(FFocused);
    Invalidate();
}

void TUcCustomListView::FontChanged() {
    FCellWidth = -1;
    TUcWideControl<TCustomControl>::FontChanged();
}

// An icon's cell depends only on the image and row height. The other styles take the widest
// caption plus 8 pixels plus the lead, so a widest caption of 90 with a lead of 16 gives 114.
// Measuring walks every item, hence the cache.
TSize TUcCustomListView::CellSize() const {
    const int rowHeight = std::max(RowHeight, 1);
    if (FViewStyle == TViewStyle::vsIcon) {
        const int image = LargeImages ? LargeImages->Height() : kLargeImageSize;
        const int width = std::max(kIconSpacing, (LargeImages ? LargeImages->Width() : 0) + 8);
        return TSize{width, image + 6 + rowHeight};
    }
    // SmallImages and StateImages are plain fields that can change without a call to the view, so
    // the lead is compared each time as well as the width's reset mark of -1.
    if (FCellWidth < 0 || FCellLead != LeadWidth()) {
        // The margin and lead taken off here are added again below, so an owner-data cell comes to
        // 150 pixels whatever its images, and no item is fetched to measure it.
        int widest = kOwnerDataCellWidth - 8 - LeadWidth();
        if (!FOwnerData) {
            auto& canvas = const_cast<TUcCustomListView*>(this)->Canvas();
            canvas.Font().Assign(&Font());
            widest = 0;
            for (const auto& item : FItems.FItems)
                widest = std::max(widest, canvas.TextWidth(item->FCaption));
        }
        FCellLead = LeadWidth();
        FCellWidth = widest + 8 + FCellLead;
    }
    return TSize{FCellWidth, rowHeight};
}

// For icons this counts cells across, for list cells down: a width of 300 holds three cells of 76.
// It is at least 1 even in a tiny view, because the other layout methods divide by it.
int TUcCustomListView::CellsPerLine() const {
    const TSize cell = CellSize();
    if (Flows()) return std::max(ItemsWidth() / std::max(cell.cx, 1), 1);
    return std::max(RowsBottom() / std::max(cell.cy, 1), 1);
}

int TUcCustomListView::LineCount() const { return CeilDiv(FItems.Count(), CellsPerLine()); }

int TUcCustomListView::LinesShown() const {
    return std::max(RowsBottom() / std::max(CellSize().cy, 1), 1);
}

int TUcCustomListView::CellsShown() const {
    if (Flows()) return LinesShown() * CellsPerLine();
    return std::max(ItemsWidth() / std::max(CellSize().cx, 1), 1) * CellsPerLine();
}

// Flowing cells scroll by whole lines, so the result is a multiple of the line's length: with 5
// lines, 3 of them shown and 4 cells a line, it is (5 - 3) * 4 = 8. List stays at 0, since it
// scrolls by FLeftPos instead.
int TUcCustomListView::LastTopIndex() const {
    if (Report()) return std::max(FItems.Count() - VisibleRows(), 0);
    if (!Flows()) return 0;
    return std::max(LineCount() - LinesShown(), 0) * CellsPerLine();
}

int TUcCustomListView::ContentWidth() const {
    if (Report()) return FColumns.Count() > 0 ? ColumnsWidth() : 0;
    if (Flows()) return 0;
    return LineCount() * CellSize().cx;
}

// This works from the full Width and ClientHeight, because ItemsWidth and RowsBottom already leave
// room for the bars being decided here. For flowing cells one test is enough: the bar narrows the
// lines, which can only add more of them.
TUcCustomListView::TBars TUcCustomListView::CellBars() const {
    TBars bars;
    const TSize cell = CellSize();
    const int count = FItems.Count();
    const auto across = [&](int width) { return std::max(width / std::max(cell.cx, 1), 1); };
    const auto down = [&](int height) { return std::max(height / std::max(cell.cy, 1), 1); };
    if (Flows()) {
        bars.Vert = CeilDiv(count, across(Width())) > down(ClientHeight());
        return bars;
    }
    bars.Horz = CeilDiv(count, down(ClientHeight())) * cell.cx > Width();
    if (bars.Horz)
        bars.Horz = CeilDiv(count, down(ClientHeight() - ui::kScrollBarSize)) * cell.cx > Width();
    return bars;
}

// The rectangle is empty for an index out of range or a cell wholly out of view, while a partly
// shown cell keeps its full size. In list with 5 cells a column, 100 wide, and FLeftPos 150, item
// 13 is in column 2, row 3, so its left is 200 - 150 = 50.
TRect TUcCustomListView::CellRect(int index) const {
    if (index < 0 || index >= FItems.Count()) return TRect{};
    const TSize cell = CellSize();
    const int perLine = CellsPerLine();
    int left = 0, top = 0;
    if (Flows()) {
        const int line = index / perLine - FTopIndex / perLine;
        left = index % perLine * cell.cx;
        top = line * cell.cy;
        if (line < 0 || top >= RowsBottom()) return TRect{};
    } else {
        left = index / perLine * cell.cx - FLeftPos;
        top = index % perLine * cell.cy;
        if (left >= ItemsWidth() || left + cell.cx <= 0) return TRect{};
    }
    return TRect{left, top, left + cell.cx, top + cell.cy};
}

// The reverse of CellRect. A point beside the last whole cell of a line, or below the last one of
// a list column, gives -1. The item count is not checked, so a point after the last item gives an
// index of Count or more, which the caller has to handle.
int TUcCustomListView::CellAt(int x, int y) const {
    const TSize cell = CellSize();
    const int perLine = CellsPerLine();
    const int column = (Flows() ? x : x + FLeftPos) / std::max(cell.cx, 1);
    const int row = y / std::max(cell.cy, 1);
    if (Flows()) return column < perLine ? FTopIndex + row * perLine + column : -1;
    return row < perLine ? column * perLine + row : -1;
}

TRect TUcCustomListView::CellLabel(const TRect& cell) const {
    if (FViewStyle != TViewStyle::vsIcon) return cell;
    const int image = LargeImages ? LargeImages->Height() : kLargeImageSize;
    return TRect{cell.Left + 2, cell.Top + image + 4, cell.Right - 2, cell.Bottom};
}

// Moves the scroll position only as far as needed and leaves the repaint to the caller. With 4
// cells a line and 3 lines shown from index 0, item 14 starts its line at 12, so the top becomes
// 12 - 12 + 4 = 4 and that line is the last one shown.
void TUcCustomListView::MakeCellVisible(int index) {
    if (Flows()) {
        const int perLine = CellsPerLine();
        const int shown = LinesShown() * perLine;
        if (index < FTopIndex)
            FTopIndex = LineStart(index);
        else if (index >= FTopIndex + shown)
            FTopIndex = std::max(LineStart(index) - shown + perLine, 0);
        return;
    }
    const int width = CellSize().cx;
    const int left = index / CellsPerLine() * width;
    if (left < FLeftPos)
        FLeftPos = left;
    else if (left + width > FLeftPos + ItemsWidth())
        FLeftPos = std::min(left + width - ItemsWidth(), LastLeftPos());
}

// The bar counts lines, not items: FTopIndex is divided by the cells per line here, and ScrollTo
// multiplies by it on the way back. The position is capped at the last page in case the top index
// lies beyond it.
ui::TScrollBarParts TUcCustomListView::CellScrollBarParts() const {
    const int lines = LineCount(), shown = LinesShown();
    const int last = std::max(lines - shown, 0);
    return ui::LayoutScrollBar(TRect{ItemsWidth(), 0, Width(), RowsBottom()}, true, 0, last,
                               std::min(FTopIndex / CellsPerLine(), last), shown, lines);
}

int TUcCustomListView::TopPosition() const {
    return Report() ? FTopIndex : FTopIndex / CellsPerLine();
}

void TUcCustomListView::ScrollTo(int top) {
    if (Report()) return SetTopIndex(std::clamp(top, 0, LastTopIndex()));
    SetTopIndex(std::clamp(top * CellsPerLine(), 0, LastTopIndex()));
}

// With 10 icons, 4 a line and the focus on 5, Right gives 6 and Down gives 9; Down again would be
// 13, so the focus stays on 9. Left from the start of a line goes to the end of the line before.
int TUcCustomListView::CellKeyTarget(uint16_t key) const {
    if (FFocused < 0) return kNoTarget;
    const int perLine = CellsPerLine();
    // Along a line (icon, small icon) the keys across step one cell; in list
    // the keys up and down do, and the others a column.
    const int across = Flows() ? 1 : perLine, down = Flows() ? perLine : 1;
    int next = kNoTarget;
    switch (key) {
    case VK_LEFT:
        next = FFocused - across;
        break;
    case VK_RIGHT:
        next = FFocused + across;
        break;
    case VK_UP:
        next = FFocused - down;
        break;
    case VK_DOWN:
        next = FFocused + down;
        break;
    default:
        return kNoTarget;
    }
    return next >= 0 && next < FItems.Count() ? next : FFocused; // no cell there: stay
}

void TUcCustomListView::PaintCells() {
    TCanvas& canvas = Canvas();
    // List starts at the column cut by the left edge: FLeftPos 150 with cells 100 wide and 5 to a
    // column starts at item 5. Starting any earlier would meet an empty rectangle and end the loop
    // before anything is drawn.
    const int first = Flows() ? FTopIndex : FLeftPos / std::max(CellSize().cx, 1) * CellsPerLine();
    for (int index = std::max(first, 0); index < FItems.Count(); ++index) {
        const TRect cell = CellRect(index);
        if (cell.IsEmpty()) break; // past the last cell shown
        TUcListItem* item = FItems.Item(index);
        if (!item) break;
        TOwnerDrawState state;
        // While a drag has a drop target, only that item is drawn as selected and the real
        // selection is not shown.
        state.Selected = FDropTarget >= 0 ? index == FDropTarget : item->FSelected;
        state.Disabled = !Enabled();
        // The font is set again for each cell, since a selected one before it leaves the highlight
        // text colour behind.
        canvas.Font().Assign(&Font());
        canvas.Brush().SetColor(state.Selected ? clHighlight : Color());
        if (state.Selected) canvas.Font().SetColor(clHighlightText);
        if (OwnerDraw)
            DrawItem(item, cell, state);
        else
            DrawCell(*item, cell, state);
    }
}

void TUcCustomListView::DrawCell(TUcListItem& item, const TRect& cell, TOwnerDrawState state) {
    TCanvas& canvas = Canvas();
    // PaintCells hands over the background colour in the brush, so it is read before the brush is
    // reused to clear the cell. Only the caption's box is filled with it later.
    const TColor highlight = canvas.Brush().Color();
    canvas.Brush().SetColor(Color());
    canvas.FillRect(cell);
    TRect label = CellLabel(cell);
    if (FViewStyle == TViewStyle::vsIcon) {
        if (FCheckboxes) DrawCheckBox(CheckBoxRect(item.FIndex), item.FChecked);
        if (LargeImages && item.ImageIndex >= 0 && item.ImageIndex < LargeImages->Count())
            LargeImages->Draw(&canvas, cell.Left + (cell.Width() - LargeImages->Width()) / 2,
                              cell.Top + 2, item.ImageIndex);
    } else {
        DrawLead(item, cell, cell.Left + 2);
        label.Left += 2 + LeadWidth();
    }
    // The box is the text plus 2 pixels on each side, cut to the label. An icon's is centred: a
    // text of 40 in a label of 72 gives a box of 44, moved in by 14.
    const int width = std::min(canvas.TextWidth(item.FCaption) + 4, label.Width());
    TRect text = label;
    if (FViewStyle == TViewStyle::vsIcon) text.Left += (label.Width() - width) / 2;
    text.Right = text.Left + width;
    text.Bottom = text.Top + std::max(RowHeight, 1);
    if (state.Selected) {
        canvas.Brush().SetColor(highlight);
        canvas.FillRect(text);
    }
    text.Left += 2;
    canvas.DrawText(item.FCaption, text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}
