#pragma once
// Measuring and drawing wide text on a canvas with its current font, for the
// board's cells and text modules. Every function takes a canvas that may be
// null: nothing is drawn and the result is 0.
//
// Alignment codes: 0 left, 1 centred, 2 right; any other code draws nothing.
#include <cstdint>

#include "platform/graphics/canvas.h"

// Fitting a text to a width never goes below this point size (a box of no
// width fits no text), and starts from this one at most (a damaged size of
// a billion points is no size a board shows).
inline constexpr int32_t kMinimumFitFontSize = 4;
inline constexpr int32_t kMaximumFitFontSize = 1000;

int32_t GetTextWidth(TCanvas* canvas, const WideString& text);
int32_t GetTextHeight(TCanvas* canvas, const WideString& text);

// Gives the canvas's font the largest whole point size, from `size` (or
// kMaximumFitFontSize when larger) down, at which the text is at most
// `width` pixels wide, but not below kMinimumFitFontSize (a smaller size
// given stays): the size a point at a time would find, as a text's width
// grows with its size. It searches from the size the width measured at
// `size` predicts, so a few measures find it, some twenty at most. Returns
// that size; 0 for a null canvas.
int32_t FitFontToWidth(TCanvas* canvas, const WideString& text, int32_t width, int32_t size);

// Draws the text with its top at y and its left edge at x (0), its right
// edge at x (2) or centred on x (1), unclipped, with the canvas's brush.
// Returns the text's width (0 for an empty text, which draws nothing).
int32_t DrawTextAt(TCanvas* canvas, int32_t x, int32_t y, const WideString& text,
                   uint8_t alignment);

// Draws the text in the rectangle, centred vertically, one "." width in from
// the side it is aligned to (or centred), clipped to the rectangle, which a
// brush that is not clear fills first. With shrink, a text that does not fit
// with the margin is fitted to the width left beside it (FitFontToWidth); the
// smaller font stays on the canvas. Returns the text's width after shrinking.
int32_t DrawTextInRect(TCanvas* canvas, const TRect& rect, const WideString& text,
                       uint8_t alignment, bool shrink);
