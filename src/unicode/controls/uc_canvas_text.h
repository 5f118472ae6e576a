#pragma once
// Wide text on a canvas: the board's texts, the components' captions and the
// grids' cells are drawn and measured through these. The canvas keeps wide
// text itself, so each is its canvas operation: TextOut and TextRect add the
// canvas's text flags and follow its orientation (canvas.h), and measuring
// takes every UTF-16 unit as it is (no tab expansion, no prefix handling).
#include <cstdint>

#include "platform/graphics/canvas.h"

// Draws the text at (x, y) unclipped; on a right-to-left canvas from
// x + width + 1. The pen moves to the text's end.
void WideCanvasTextOut(TCanvas& canvas, int32_t x, int32_t y, const WideString& text);
// Draws the text at (x, y) clipped to the rectangle, which a brush that is
// not clear fills first.
void WideCanvasTextRect(TCanvas& canvas, const TRect& rect, int32_t x, int32_t y,
                        const WideString& text);
TSize WideCanvasTextExtent(TCanvas& canvas, const WideString& text);
int32_t WideCanvasTextWidth(TCanvas& canvas, const WideString& text);
int32_t WideCanvasTextHeight(TCanvas& canvas, const WideString& text);
