#pragma once
// The credit lines of the about box: how a line is written (an optional
// four-character prefix "<" size style ">" before its text) and how a line
// fades near the top and the bottom of the box.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/font.h"
#include "platform/rtl/string_types.h"

// The size of a credit line's font without a prefix, in points.
inline constexpr int kCreditFontSize = 8;
// The longest text drawn of a line, in UTF-16 units; the box shows fewer.
inline constexpr size_t kMaxCreditText = 200;
// How far from an edge of the box a line starts to fade, and where it is
// no longer drawn.
inline constexpr int kCreditFadeZone = 30;
inline constexpr int kCreditHiddenZone = 5;

struct TCreditLine {
    WideString Text; // without the prefix; an inverted line's blanks added
    int Size = kCreditFontSize;
    TFontStyles Style;
    bool Inverted = false; // white bold text on black
};

// A line beginning with "<": its second character, a digit, is added to
// the size; its third is the style ("B" bold, "U" underlined, "*"
// inverted); the first four characters are not shown, however many there
// are. Anything else in those places changes nothing.
TCreditLine ParseCreditLine(const WideString& line);

struct TCreditFade {
    bool Drawn = true;
    int Shift = 0; // added to the line's top
    int Grey = -1; // 0..255, the grey its black becomes; -1 none
};

// The fading of a line of the given height whose top is at y in a box of
// the given height.
TCreditFade FadeCredit(int64_t y, int boxHeight, int lineHeight);
