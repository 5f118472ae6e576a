#pragma once
// The font engine behind every canvas: a TFont becomes a real typeface at 96
// pixels per inch, with full hinting and no kerning, so a text is exactly as
// wide as its characters added up. The typefaces the programs name are
// mapped to the metric-compatible Liberation faces: Arial and MS Sans Serif
// to Liberation Sans, Courier and Courier New to Liberation Mono, Times New
// Roman to Liberation Serif.
//
// Fonts need Qt's GUI application object: the engine makes one on first use
// when the program has not made its own yet.
#include <cstddef>

#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"

// The family asked of the font system for a font name.
WideString MapFontFamily(const WideString& name);
// The family the font system actually gives for the font.
WideString ResolvedFontFamily(const TFont& font);
// Width and height of the text's cell: the advances of its characters, and
// the font's ascent plus descent.
TSize MeasureText(const TFont& font, const WideString& text);
// Distance from the top of the cell to the baseline.
int32_t FontAscent(const TFont& font);
// How many pixels the text's glyphs, as hinted, rise above the font's ascent,
// so above the top of its cell: the accent of a capital at a small size (two
// pixels over "É" in Liberation Sans Bold of 9 pixels); 0 for most texts.
int32_t TextRiseAboveAscent(const TFont& font, const WideString& text);

// The short texts whose widths and rises the engine keeps, over every
// typeface: a board measures the same texts at every paint, and new ones (the
// clock, running times) at every tick; past this many the kept ones are
// dropped, so a race day's texts never pile up.
inline constexpr size_t kMaxMeasuredTexts = 1024;
// The widths and rises kept now.
size_t MeasuredTextCount();
