/*
 * Turns a view's mouse and key reports into drag events, with the state of the press and drag kept
 * in FDrag. An item press must come first; BeginDrag or DragMove can then start the drag, moves
 * ask OnDragOver and update the drop mark, and a left release or Esc ends it.
 */
#include "unicode/controls/uc_item_drag.h"

void TUcItemDragSource::BeginDrag(bool immediate) {
    FDrag.Allow(immediate);
    if (FDrag.Dragging()) DragOverAt(-1, -1, TDragState::dsDragEnter);
}

bool TUcItemDragSource::DragMove(TShiftState shift, int x, int y) {
    if (shift.Left && FDrag.Starts(TPoint{x, y}, DragMode)) {
        DragOverAt(x, y, TDragState::dsDragEnter);
        return true;
    }
    if (!FDrag.Dragging()) return false;
    DragOverAt(x, y, TDragState::dsDragMove);
    return true;
}

bool TUcItemDragSource::DragRelease(TMouseButton button, int x, int y) {
    if (button != TMouseButton::mbLeft) return false;
    if (!FDrag.Dragging()) {
        // Forgets a plain click's press, or a later move could start a drag from its old point.
        FDrag.Finish(false);
        return false;
    }
    EndDrag(x, y, true);
    return true;
}

bool TUcItemDragSource::DragCancelKey(uint16_t& key) {
    if (key != VK_ESCAPE || !FDrag.Dragging()) return false;
    DragOverAt(-1, -1, TDragState::dsDragLeave);
    EndDrag(-1, -1, false);
    key = 0;
    return true;
}

void TUcItemDragSource::DragOverAt(int x, int y, TDragState state) {
    MarkDropTarget(x, y, FDrag.Over(&FView, OnDragOver, x, y, state));
}

void TUcItemDragSource::EndDrag(int x, int y, bool drop) {
    // Clears the drag state before the handlers run, so they see Dragging() false.
    const bool dropped = FDrag.Finish(drop);
    if (dropped && OnDragDrop) OnDragDrop(&FView, &FView, x, y); // the drop target still marked
    MarkDropTarget(x, y, false);
    if (OnEndDrag) OnEndDrag(&FView, dropped ? &FView : nullptr, x, y);
}
