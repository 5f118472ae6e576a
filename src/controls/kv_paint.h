#pragma once
// Small drawing helpers shared by the controls that paint themselves.
#include "platform/graphics/canvas.h"

namespace kv {

// Each of red, green and blue: (w1 * c1 + w2 * c2) / (w1 + w2).
TColor Mix(TColor c1, int w1, TColor c2, int w2);
// The colour's red, green and blue (system colours resolved).
int RedOf(TColor color);
int GreenOf(TColor color);
int BlueOf(TColor color);
TColor Rgb(int r, int g, int b);
// The canvas font: Arial of that height (pixels, negative), bold or regular,
// in that colour.
void SetArial(TCanvas& canvas, int height, bool bold, TColor color);
// A horizontal line from x = left to right (right excluded) in one colour.
void HorizontalLine(TCanvas& canvas, int y, int left, int right, TColor color);
// The text with every CR LF replaced.
WideString ReplaceLineBreaks(const WideString& text, const WideString& by);

} // namespace kv
