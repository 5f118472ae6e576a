/*
 * Describes two button pictures as tests on a point and lets DrawPicture turn them into pixels.
 * The shapes are tried from front to back and the first one that claims the point decides its
 * colour, so the order of the tests is the stacking order.
 */
#include "dialogs/file_glyphs.h"

#include "dialogs/dialog_images.h"
#include "png/png_object.h"

namespace {

constexpr int kSide = 21;

TColor FileRgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

// Left and top belong to the box, right and bottom do not, so boxes sharing a border never both
// claim a point.
bool Inside(double x, double y, double left, double top, double right, double bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// A shape with a one-pixel rim of its own darker colour.
TShade Framed(double x, double y, double left, double top, double right, double bottom, TColor fill,
              TColor rim) {
    if (!Inside(x, y, left, top, right, bottom)) return {};
    const bool edge = !Inside(x, y, left + 1, top + 1, right - 1, bottom - 1);
    return {edge ? rim : fill, 1};
}

} // namespace

std::unique_ptr<TPNGObject> LoadGlyph() {
    const TColor back = FileRgb(222, 170, 60), front = FileRgb(246, 204, 96);
    const TColor rim = FileRgb(150, 100, 20);
    return DrawPicture(kSide, kSide, [=](double x, double y) -> TShade {
        // The open cover, slanted over the folder's back and its tab.
        const double slant = (y - 9) * 0.5;
        // The left edge slides from x = 8 at y = 9 to x = 4 at y = 17.
        if (y >= 9 && y < 18 && x >= 4 - slant + 4 && x < 20 - slant + 4 - 1)
            return Framed(x, y, 4 - slant + 4, 9, 20 - slant + 3, 18, front, rim);
        if (TShade tab = Framed(x, y, 2, 3, 9, 6, back, rim); tab.Opacity > 0) return tab;
        return Framed(x, y, 2, 5, 17, 18, back, rim);
    });
}

std::unique_ptr<TPNGObject> SaveGlyph() {
    const TColor body = FileRgb(40, 90, 170), rim = FileRgb(20, 45, 100);
    const TColor label = FileRgb(250, 250, 250), shutter = FileRgb(170, 180, 190);
    return DrawPicture(kSide, kSide, [=](double x, double y) -> TShade {
        if (Inside(x, y, 6, 3, 15, 9)) return {label, 1};
        if (Inside(x, y, 7, 12, 14, 18)) return {shutter, 1};
        // Has to come before the body, which would fill the corner: (18, 3) has 3 > 1 and stays
        // clear, (16, 5) has 1 > 3 false and falls through to the body.
        if (Inside(x, y, 15, 2, 19, 6) && x - 15 > y - 2) return {}; // the cut corner
        return Framed(x, y, 2, 2, 19, 19, body, rim);
    });
}
