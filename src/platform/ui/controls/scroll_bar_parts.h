#pragma once
// A scroll bar drawn by the control that shows it (the grid's, the list
// box's): an arrow button at each end steps one position, a press on the
// track turns a page, and the thumb, as long as its share of the positions
// that show, drags.
#include <utility>

#include "platform/graphics/canvas.h"
#include "platform/ui/ui_types.h"

namespace ui {

inline constexpr int kScrollBarSize = 16;

struct TScrollBarParts {
    TRect Band, Before, After, Track, Thumb; // no thumb: an empty one
    int First = 0, Last = 0, Position = 0, Page = 1;
};

// The parts of a bar in its band for positions First..Last (the first item
// that shows), of count items of which page show.
TScrollBarParts LayoutScrollBar(const TRect& band, bool vertical, int first, int last, int position,
                                int page, int count);
void DrawScrollBar(TCanvas& canvas, const TScrollBarParts& bar, bool vertical);
// A press on the bar: the position it asks for, or the bar's own when it
// takes the thumb (onThumb set, grip: where in the thumb).
int ScrollBarPress(const TScrollBarParts& bar, bool vertical, TPoint point, bool& onThumb,
                   int& grip);
// The position the thumb dragged to the point (held at grip) stands for.
int ScrollBarDragPosition(const TScrollBarParts& bar, bool vertical, TPoint point, int grip);

// The mouse on a bar a control draws at its side: a left press in the bar
// is the bar's, and so are the moves, the release and the click that follow
// (the control's rows get none of them).
class TScrollBarMouse {
public:
    explicit TScrollBarMouse(bool vertical) : FVertical(vertical) {}
    // A press at the point: true when it is the bar's (a bar shown, the left
    // button, on the bar), with the position the bar asks for (its own for a
    // press on the thumb, which then drags).
    bool Down(bool shown, const TScrollBarParts& bar, TMouseButton button, TPoint point,
              int& position);
    // A move: true while the thumb is dragged, with the position the point
    // stands for.
    bool Move(const TScrollBarParts& bar, TPoint point, int& position) const;
    // A release: true when it ends the bar's press.
    bool Up(TMouseButton button);
    // The click after the bar's press: true once, for the control to drop.
    bool TakeClick() { return std::exchange(FPress, false); }

private:
    bool FVertical;
    bool FPress = false;
    bool FThumbDrag = false;
    int FGrip = 0;
};

} // namespace ui
