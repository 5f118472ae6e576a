#pragma once
// The raised face of a small push button and the arrow drawn on it: the
// up-down's two buttons, the scroll bars' arrow buttons and thumb.
#include <cstdint>

#include "platform/graphics/canvas.h"

// The frame-control drawing of a push button and its flags.
inline constexpr uint32_t DFCS_BUTTONPUSH = 0x10;
inline constexpr uint32_t DFCS_INACTIVE = 0x100;
inline constexpr uint32_t DFCS_PUSHED = 0x200;
inline constexpr uint32_t DFCS_ADJUSTRECT = 0x2000;
// The edges of DrawEdge and its flags.
inline constexpr uint32_t BDR_RAISEDOUTER = 0x1;
inline constexpr uint32_t BDR_SUNKENOUTER = 0x2;
inline constexpr uint32_t BDR_RAISEDINNER = 0x4;
inline constexpr uint32_t BDR_SUNKENINNER = 0x8;
inline constexpr uint32_t BF_RECT = 0xF;
inline constexpr uint32_t BF_MIDDLE = 0x800;

namespace ui {

enum class TArrowDirection { adUp, adDown, adLeft, adRight };

// A face of clBtnFace with a light top and left edge and a dark bottom and
// right edge, inside the rectangle.
void DrawButtonFace(TCanvas& canvas, const TRect& rect);
// A filled triangle pointing that way, centred in the rectangle, a third of
// its smaller side high.
void DrawArrow(TCanvas& canvas, const TRect& rect, TArrowDirection direction, TColor color);

// A push button's frame around the rectangle, two pixels deep: raised, or
// sunken with DFCS_PUSHED; its inside filled with clBtnFace. With
// DFCS_ADJUSTRECT the rectangle shrinks to that inside.
void DrawFrameControl(TCanvas& canvas, TRect& rect, uint32_t flags);
// A one-pixel edge per BDR_ bit given (outer, then inner) along the four
// sides (BF_RECT), the inside filled with clBtnFace with BF_MIDDLE.
void DrawEdge(TCanvas& canvas, const TRect& rect, uint32_t edge, uint32_t flags);
// A dotted frame just inside the rectangle, in the pen colour.
void DrawFocusRect(TCanvas& canvas, const TRect& rect);

// The raised part of a disabled text: a copy one pixel down and right in
// clBtnHighlight, under the text then drawn in clBtnShadow in place.
void DrawTextHighlight(TCanvas& canvas, const WideString& text, const TRect& rect, uint32_t flags);

} // namespace ui
