#pragma once
// The raised face of a small push button and the arrow drawn on it: the
// up-down's two buttons, the scroll bars' arrow buttons and thumb.
#include "platform/graphics/canvas.h"

namespace ui {

enum class TArrowDirection { adUp, adDown, adLeft, adRight };

// A face of clBtnFace with a light top and left edge and a dark bottom and
// right edge, inside the rectangle.
void DrawButtonFace(TCanvas& canvas, const TRect& rect);
// A filled triangle pointing that way, centred in the rectangle, a third of
// its smaller side high.
void DrawArrow(TCanvas& canvas, const TRect& rect, TArrowDirection direction, TColor color);

// The raised part of a disabled text: a copy one pixel down and right in
// clBtnHighlight, under the text then drawn in clBtnShadow in place.
void DrawTextHighlight(TCanvas& canvas, const WideString& text, const TRect& rect, uint32_t flags);

} // namespace ui
