#pragma once
// The library's own pictures, drawn by code: the tick and the no-entry sign
// of the OK and Cancel buttons (21 x 21, RGBA, with a gAMA chunk of 45454),
// and the five marks of the selection list's "+BITMAP" suffixes (16 x 16).
// Each pixel takes the colour and the coverage of the shapes at 4 x 4
// points inside it, so edges are smooth.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/graphics/colors.h"

class TPNGObject;

// What a shape gives at a point: its colour and opacity (0 to 1).
struct TShade {
    TColor Color = clBlack;
    double Opacity = 0;
};
using TShadeAt = std::function<TShade(double x, double y)>;

// An RGBA picture of the shade at each pixel's points.
std::unique_ptr<TPNGObject> DrawPicture(int width, int height, const TShadeAt& shade);

// The green tick of OK and the red no-entry sign of Cancel.
std::unique_ptr<TPNGObject> OkGlyph();
std::unique_ptr<TPNGObject> CancelGlyph();

// The marks of a list: 0 an existing entry (a green disc with a white
// tick), 1 an amber disc, 2 an empty place (a grey ring), 3 a red disc, 4 a
// blue disc.
inline constexpr int kListMarkCount = 5;
std::unique_ptr<TPNGObject> ListMark(int index);

// The start-list editor's row buttons (21 x 21): a green plus that inserts a
// row, a red minus that deletes one.
std::unique_ptr<TPNGObject> InsertRowGlyph();
std::unique_ptr<TPNGObject> DeleteRowGlyph();
