// The list view's columns: their places in the header, the header's mouse
// (resizing, sizing to the texts, moving, clicking), the horizontal scroll
// bar and the check boxes' places.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/graphics/colors.h"
#include "unicode/controls/uc_list_view.h"

namespace {

// A press dragged this far is a move, not a click.
constexpr int kDragThreshold = 5;

} // namespace

int TUcCustomListView::ColumnsWidth() const {
    int width = 0;
    for (int column = 0; column < FColumns.Count(); ++column)
        width += FColumns.Items(column)->Width();
    return width;
}

// The spans come in header order, so a span's index is its place while Column holds the column's
// number. With widths 100 and 50, order 1, 0 and FLeftPos 20, column 1 spans -20 to 30 and column
// 0 spans 30 to 130.
std::vector<TUcCustomListView::TColumnSpan> TUcCustomListView::ColumnSpans() const {
    std::vector<TColumnSpan> spans;
    spans.reserve(FColumns.Order().size());
    int left = -FLeftPos;
    for (const int column : FColumns.Order()) {
        const int width = FColumns.Items(column)->Width();
        spans.push_back(TColumnSpan{column, left, left + width});
        left += width;
    }
    return spans;
}

void TUcCustomListView::SetLeftPos(int left) {
    left = std::clamp(left, 0, LastLeftPos());
    if (left == FLeftPos) return;
    FLeftPos = left;
    Invalidate();
}

void TUcCustomListView::BoundsChanged() {
    TUcWideControl<TCustomControl>::BoundsChanged();
    FLeftPos = std::min(FLeftPos, LastLeftPos()); // a wider view shows more at the left
}

// Range and position are in steps of kHorzStep, rounded up so that the last pixels can be reached:
// a furthest position of 50 pixels makes 7 steps, or 56 pixels, which SetLeftPos clamps back to
// 50.
ui::TScrollBarParts TUcCustomListView::HorzBarParts() const {
    const auto steps = [](int pixels) { return (pixels + kHorzStep - 1) / kHorzStep; };
    return ui::LayoutScrollBar(TRect{0, RowsBottom(), ItemsWidth(), ClientHeight()}, false, 0,
                               steps(LastLeftPos()), steps(FLeftPos),
                               std::max(ItemsWidth() / kHorzStep, 1), steps(ContentWidth()));
}

// In report the box goes with column 0, which may have been moved from the first place, so its
// left comes from the spans and not from the row.
TRect TUcCustomListView::CheckBoxRect(int index) const {
    const TRect row = ItemRect(index);
    if (!FCheckboxes || row.IsEmpty()) return TRect{};
    int left = row.Left;
    if (Report())
        for (const TColumnSpan& span : ColumnSpans())
            if (span.Column == 0) left = span.Left;
    // An icon's box sits at the top of its cell, 2 pixels down, as (17 - 13) / 2; in the other
    // styles it is centred in the row's height.
    const int line = FViewStyle == TViewStyle::vsIcon ? kCheckBoxSize + 4 : row.Height();
    const int top = row.Top + (line - kCheckBoxSize) / 2;
    return TRect{left + 2, top, left + 2 + kCheckBoxSize, top + kCheckBoxSize};
}

int TUcCustomListView::ColumnContentWidth(int column, bool withCaption) {
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(&Font());
    int widest = 0;
    // Owner data: the rows shown, not every row the data may have.
    const int first = FOwnerData ? FTopIndex : 0;
    // One row more than the whole ones takes in a row cut at the foot: from top row 10 with 5
    // visible, rows 10 to 15 are measured, or fewer where the data ends.
    const int last =
        FOwnerData ? std::min(FTopIndex + VisibleRows() + 1, FItems.Count()) : FItems.Count();
    for (int index = first; index < last; ++index)
        if (TUcListItem* item = FItems.Item(index))
            widest = std::max(widest, canvas.TextWidth(CellText(*item, column)));
    widest += 8; // the text's margins and a little air
    if (column == 0) widest += LeadWidth();
    // The header caption is compared after the lead is added, as no check box or image stands
    // before it. Its own margin is 12 pixels.
    if (withCaption)
        if (const TUcListColumn* each = FColumns.Items(column))
            widest = std::max(widest, canvas.TextWidth(each->Caption()) + 12);
    return widest;
}

// Dividers are tried before the columns themselves, so a point just right of an edge still belongs
// to the column on its left: with an edge at 100, x from 97 to 103 grips that divider. The result
// is a place in the spans.
int TUcCustomListView::HeaderHit(int x, bool& divider) const {
    divider = false;
    const std::vector<TColumnSpan> spans = ColumnSpans();
    // The last divider in reach: a column of no width can be widened again.
    for (int place = static_cast<int>(spans.size()) - 1; place >= 0; --place)
        if (std::abs(x - spans[static_cast<size_t>(place)].Right) <= kDividerGrip) {
            divider = true;
            return place;
        }
    for (size_t place = 0; place < spans.size(); ++place)
        if (x >= spans[place].Left && x < spans[place].Right) return static_cast<int>(place);
    return -1;
}

// True means the press was the header's, even beyond the last column where nothing starts. An open
// caption edit is ended first, without cancelling it.
bool TUcCustomListView::HeaderMouseDown(TShiftState shift, int x, int y) {
    if (FColumns.Count() == 0 || y < 0 || y >= HeaderHeight() || x < 0 || x >= ItemsWidth())
        return false;
    EndEdit(false);
    FHeaderClick = true;
    bool divider = false;
    const int place = HeaderHit(x, divider);
    if (place < 0) return true;
    const TColumnSpan span = ColumnSpans()[static_cast<size_t>(place)];
    // Returning here leaves FHeaderPress as it is, so moving the mouse after the double click does
    // not resize the column again.
    if (divider && shift.Double) {
        FColumns.Items(span.Column)->SetWidth(ColumnHeaderWidth);
        return true;
    }
    FHeaderPress = divider ? THeaderPress::Resize : THeaderPress::Press;
    FHeaderSpan = place;
    // For a resize this is the distance from the divider, so the edge does not jump to the mouse:
    // a divider at 100 gripped at 102 and dragged to 130 ends at 128. For a press it is the place
    // pressed, from which the drag is measured.
    FHeaderGrip = divider ? x - span.Right : x;
    return true;
}

bool TUcCustomListView::HeaderMouseMove(int x) {
    const std::vector<TColumnSpan> spans = ColumnSpans();
    switch (FHeaderPress) {
    case THeaderPress::None:
        return false;
    case THeaderPress::Resize: {
        const TColumnSpan& span = spans.at(static_cast<size_t>(FHeaderSpan));
        FColumns.Items(span.Column)->SetWidth(std::max(x - FHeaderGrip - span.Left, 0));
        return true;
    }
    case THeaderPress::Press:
        // Up to 5 pixels of movement still count as a click. Without DragReorderColumns the press
        // never becomes a move, however far it goes.
        if (!DragReorderColumns || std::abs(x - FHeaderGrip) <= kDragThreshold) return true;
        FHeaderPress = THeaderPress::Move;
        [[fallthrough]];
    case THeaderPress::Move:
        // From here on the field holds the mouse's current x, from which DrawHeader places the
        // landing mark.
        FHeaderGrip = x;
        Invalidate();
        return true;
    }
    return false;
}

bool TUcCustomListView::HeaderMouseUp(int x) {
    // The press is cleared before any handler runs, so one that leads back into the header's mouse
    // code finds no press under way.
    const THeaderPress press = std::exchange(FHeaderPress, THeaderPress::None);
    const std::vector<TColumnSpan> spans = ColumnSpans();
    if (press == THeaderPress::None || FHeaderSpan >= static_cast<int>(spans.size())) return false;
    const TColumnSpan& span = spans[static_cast<size_t>(FHeaderSpan)];
    // It is a click only when released over the column that was pressed; a press on a divider is a
    // Resize and never gets here.
    if (press == THeaderPress::Press && ColumnClick && OnColumnClick && x >= span.Left &&
        x < span.Right)
        OnColumnClick(this, FColumns.Items(span.Column));
    if (press == THeaderPress::Move) {
        const int place = DropPlace(x);
        Invalidate();
        // Dropping a column on its own place changes nothing and tells nobody.
        if (place != FHeaderSpan) {
            FColumns.MoveOrder(FHeaderSpan, place);
            if (OnColumnDragged) OnColumnDragged(this);
        }
    }
    return true;
}

// A point left of the header gives place 0 and one past the end gives the last place, so a drop
// always lands while there are columns; with none the result is -1. With right edges at 100 and
// 150, both 120 and 400 give place 1.
int TUcCustomListView::DropPlace(int x) const {
    const std::vector<TColumnSpan> spans = ColumnSpans();
    for (size_t place = 0; place < spans.size(); ++place)
        if (x < spans[place].Right) return static_cast<int>(place);
    return static_cast<int>(spans.size()) - 1;
}

void TUcCustomListView::DrawHeader() {
    if (HeaderHeight() == 0) return;
    TCanvas& canvas = Canvas();
    const int width = ItemsWidth(), height = HeaderHeight();
    canvas.Brush().SetColor(clBtnFace);
    canvas.FillRect(TRect{0, 0, width, height});
    for (const TColumnSpan& span : ColumnSpans()) {
        if (span.Right <= 0 || span.Left >= width) continue;
        // The caption is cut at the header's visible width as well as at its column, so it does
        // not run into the area beside the rows.
        TRect cell{span.Left + 4, 0, std::min(span.Right - 2, width), height};
        canvas.DrawText(FColumns.Items(span.Column)->Caption(), cell,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        canvas.Brush().SetColor(clBtnShadow); // the divider
        canvas.FillRect(TRect{span.Right - 1, 2, span.Right, height - 2});
        canvas.Brush().SetColor(clBtnFace);
    }
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FillRect(TRect{0, height - 1, width, height});
    if (FHeaderPress == THeaderPress::Move) { // where the moved column lands
        const int place = DropPlace(FHeaderGrip);
        const TColumnSpan target = ColumnSpans().at(static_cast<size_t>(place));
        // A column moved right lands after the target and one moved left lands before it. With
        // three columns of 100, moving the first to the end marks 298, and moving the last to the
        // front marks 0.
        const int at = place > FHeaderSpan ? target.Right - 2 : target.Left;
        canvas.Brush().SetColor(clHighlight);
        canvas.FillRect(TRect{at, 0, at + 2, height});
    }
}
