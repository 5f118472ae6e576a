#pragma once
// What the list and tree views share for a person's drag of an item within
// the view: the modes, the events, and the press that becomes a drag once
// the mouse moves kThreshold pixels away with the button held (at once in
// dmAutomatic; after BeginDrag in dmManual).
#include <cstdlib>
#include <functional>

#include "platform/graphics/geometry.h"
#include "platform/rtl/object.h"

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
