#pragma once
// What the list and tree views share for a person's drag of an item within
// the view: the modes, the events, the press that becomes a drag once the
// mouse moves kThreshold pixels away with the button held (at once in
// dmAutomatic; after BeginDrag in dmManual), and the drag itself
// (TUcItemDragSource): the item under the mouse marked as the drop target
// while OnDragOver accepts, the release there OnDragDrop, then OnEndDrag; Esc
// ends it dropping nothing.
#include <cstdint>
#include <cstdlib>
#include <functional>

#include "platform/graphics/geometry.h"
#include "platform/rtl/object.h"
#include "platform/ui/ui_types.h"

enum class TDragMode { dmManual, dmAutomatic };
enum class TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// The source is the view the drag started in; accept starts true.
using TDragOverEvent = std::function<void(TObject* sender, TObject* source, int x, int y,
                                          TDragState state, bool& accept)>;
using TDragDropEvent = std::function<void(TObject* sender, TObject* source, int x, int y)>;
// The target is the view that took the drop, none when it was refused or cancelled.
using TEndDragEvent = std::function<void(TObject* sender, TObject* target, int x, int y)>;

class TUcItemDrag {
public:
    static constexpr int kThreshold = 5;
    void Press(TPoint at) {
        FPressed = true;
        FFrom = at;
    }
    // Manual mode: the press in progress drags once moved (immediate: at once).
    void Allow(bool immediate) {
        FAllowed = FPressed;
        FDragging = FPressed && immediate;
    }
    // A move with the button held: true when the drag starts with it.
    bool Starts(TPoint at, TDragMode mode) {
        if (!FPressed || FDragging) return false;
        if (mode != TDragMode::dmAutomatic && !FAllowed) return false;
        if (std::abs(at.X - FFrom.X) <= kThreshold && std::abs(at.Y - FFrom.Y) <= kThreshold)
            return false;
        FDragging = true;
        return true;
    }
    bool Dragging() const { return FDragging; }
    // The drag over a point of the view: OnDragOver's answer (without it
    // nothing is accepted; leaving accepts nothing), kept for the drop.
    bool Over(TObject* view, const TDragOverEvent& onDragOver, int x, int y, TDragState state) {
        bool accept = false;
        if (onDragOver) {
            accept = true;
            onDragOver(view, view, x, y, state, accept);
        }
        FAccepted = accept && state != TDragState::dsDragLeave;
        return FAccepted;
    }
    // Ends the press or the drag: true when a drag drops (accepted where it
    // ends, not cancelled).
    bool Finish(bool drop) {
        const bool dropped = drop && FDragging && FAccepted;
        FPressed = FAllowed = FDragging = FAccepted = false;
        return dropped;
    }

private:
    bool FPressed = false, FAllowed = false, FDragging = false, FAccepted = false;
    TPoint FFrom;
};

// The drag side of a view of items: its mode and events, and what its mouse
// and keys do while one of its items is dragged. The view tells it a press
// on an item, the moves, the release and the keys, and marks the drop
// target where it is asked to.
class TUcItemDragSource {
public:
    TUcItemDragSource(const TUcItemDragSource&) = delete;
    TUcItemDragSource& operator=(const TUcItemDragSource&) = delete;

    // In dmManual the press in progress on an item becomes a drag (once
    // dragged, or at once).
    void BeginDrag(bool immediate);
    bool Dragging() const { return FDrag.Dragging(); }

    TDragMode DragMode = TDragMode::dmManual;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;
    TEndDragEvent OnEndDrag;

protected:
    // The view, the sender and source of the events.
    explicit TUcItemDragSource(TObject& view) : FView(view) {}
    ~TUcItemDragSource() = default;

    // The item under x, y becomes the drop target when accepted; none else.
    virtual void MarkDropTarget(int x, int y, bool accepted) = 0;
    // A press on an item, which may become a drag.
    void PressItem(TPoint at) { FDrag.Press(at); }
    // A move with these buttons and keys: true when it moves a drag, one
    // that starts with it or goes on.
    bool DragMove(TShiftState shift, int x, int y);
    // A release: true when it ends a drag (dropped where OnDragOver accepts);
    // a press that never became one ends too, and the view goes on.
    bool DragRelease(TMouseButton button, int x, int y);
    // Esc while dragging ends the drag, dropping nothing: true, the key taken.
    bool DragCancelKey(uint16_t& key);

private:
    void DragOverAt(int x, int y, TDragState state);
    void EndDrag(int x, int y, bool drop);

    TObject& FView;
    TUcItemDrag FDrag;
};
