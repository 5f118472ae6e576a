#include "dialogs/list_glyphs.h"

#include <cmath>

#include "dialogs/dialog_images.h"
#include "png/png_object.h"

namespace {

constexpr int kListGlyphSide = 21;

TColor ListRgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

// A triangle pointing up (or down) with its tip at (11, tip), 8 high.
std::unique_ptr<TPNGObject> Arrow(bool up) {
    const TColor fill = ListRgb(40, 130, 60);
    return DrawPicture(kListGlyphSide, kListGlyphSide, [=](double x, double y) -> TShade {
        const double depth = up ? y - 3 : 18 - y; // from the tip
        if (depth >= 0 && depth < 8 && std::abs(x - 10.5) < depth + 0.5) return {fill, 1};
        if (depth >= 8 && depth < 15 && std::abs(x - 10.5) < 3) return {fill, 1}; // the shaft
        return {};
    });
}

} // namespace

std::unique_ptr<TPNGObject> FiltersGlyph() {
    const TColor funnel = ListRgb(40, 90, 170), line = ListRgb(90, 90, 90);
    return DrawPicture(kListGlyphSide, kListGlyphSide, [=](double x, double y) -> TShade {
        // The funnel: a cup narrowing from 2..13 at the top to its spout.
        if (y >= 2 && y < 8 && std::abs(x - 7.5) < 6 - (y - 2) * 0.75) return {funnel, 1};
        if (y >= 8 && y < 14 && std::abs(x - 7.5) < 1.5) return {funnel, 1};
        for (double top : {9.0, 13.0, 17.0})
            if (x >= 11 && x < 19 && y >= top && y < top + 2) return {line, 1};
        return {};
    });
}

std::unique_ptr<TPNGObject> UpGlyph() { return Arrow(true); }

std::unique_ptr<TPNGObject> DownGlyph() { return Arrow(false); }
