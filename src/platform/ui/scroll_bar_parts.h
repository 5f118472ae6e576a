#pragma once
// A scroll bar drawn by the control that shows it (the grid's, the list
// box's): an arrow button at each end steps one position, a press on the
// track turns a page, and the thumb, as long as its share of the positions
// that show, drags.
#include "platform/graphics/canvas.h"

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

} // namespace ui
