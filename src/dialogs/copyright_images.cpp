/*
 * Paints pictures in code: a hilly backdrop, a shaded strip and two lettered logos. The first two
 * give DrawPicture a function that answers the colour of one point; the logos share Logo, which
 * draws on a bitmap's canvas. The caller owns each result.
 */
#include "dialogs/copyright_images.h"

#include <algorithm>
#include <cmath>

#include "dialogs/dialog_images.h"
#include "platform/graphics/bitmap.h"
#include "png/png_object.h"

namespace {

TColor ArtColor(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

TColor Mix(int r1, int g1, int b1, int r2, int g2, int b2, double t) {
    // Each part moves from a at t 0 to b at t 1, rounded: 236 to 255 at 0.5 gives 246.
    const auto at = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return ArtColor(at(r1, r2), at(g1, g2), at(b1, b2));
}

// A ridge line across the picture: its height at x, as a share of the height.
double Ridge(double x, double width, double base, double swing, double waves) {
    // y grows downwards, so the swing lifts the line: base 0.72 and swing 0.18 keep it between
    // 0.54 and 0.72 of the height.
    return base - swing * std::abs(std::sin(x / width * waves * 3.14159265));
}

std::unique_ptr<TBitmap> Logo(int width, int height, TColor background, const WideString& name) {
    auto logo = std::make_unique<TBitmap>();
    logo->SetSize(width, height);
    TCanvas& canvas = logo->Canvas();
    canvas.Brush().SetColor(background);
    canvas.FillRect(TRect{0, 0, width, height});
    canvas.Brush().SetColor(clWhite);
    canvas.FrameRect(TRect{2, 2, width - 2, height - 2});
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetHeight(-(height * 3 / 5));
    canvas.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
    canvas.Font().SetColor(clWhite);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const TSize extent = canvas.TextExtent(name);
    canvas.TextOut((width - extent.cx) / 2, (height - extent.cy) / 2, name);
    return logo;
}

} // namespace

std::unique_ptr<TPNGObject> CreditsBackground(int width, int height) {
    const double w = width, h = height;
    return DrawPicture(width, height, [w, h](double x, double y) -> TShade {
        // This ridge is tested first, so it stands in front where a point lies below both lines.
        if (y > h * Ridge(x + 40, w, 0.72, 0.18, 2.3))
            return {Mix(236, 242, 248, 255, 255, 255, y / h), 1};
        if (y > h * Ridge(x, w, 0.62, 0.32, 1.6))
            return {Mix(214, 226, 238, 246, 248, 252, y / h), 1};
        return {Mix(190, 214, 236, 246, 250, 254, std::clamp(y / h, 0.0, 1.0)), 1};
    });
}

std::unique_ptr<TPNGObject> FrameStrip(int width, int height) {
    const bool across = width < height; // a vertical strip shades across x
    const double narrow = across ? width : height;
    return DrawPicture(width, height, [across, narrow](double x, double y) -> TShade {
        // A strip 20 wide gives t 1 at x 0, 0.5 at x 5 and 0 at x 10, so it is darkest at its
        // edges.
        const double t = std::abs((across ? x : y) / narrow - 0.5) * 2; // 0 middle, 1 edges
        return {Mix(120, 160, 200, 40, 70, 110, t), 1};
    });
}

std::unique_ptr<TBitmap> PartnerLogo(int width, int height) {
    return Logo(width, height, ArtColor(200, 32, 32), u"ZEZ EZIRI");
}

std::unique_ptr<TBitmap> PublisherLogo(int width, int height) {
    return Logo(width, height, ArtColor(16, 74, 140), u"OXEL");
}
