/*
 * Paints small pictures from geometry. The glyph functions hand DrawPicture a function that tells
 * the colour and opacity at one point; DrawPicture samples it on a grid inside each pixel,
 * averages the results into a colour bitmap and an alpha bitmap, and joins the two into a PNG. The
 * 21 x 21 glyphs then pass through AddGamma, while the list marks are returned without it.
 */
#include "dialogs/dialog_images.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/bitmap.h"
#include "png/chunks_ancillary.h"
#include "png/png_functions.h"
#include "png/png_object.h"

namespace {

constexpr int kSamples = 4;

struct TPoint2 {
    double X, Y;
};

// Projects p on the line through a and b, with the position t held to 0..1, so a point beyond an
// end is measured to that end and strokes get round ends. The points a and b must differ: equal
// ones would divide by zero.
double DistanceToSegment(TPoint2 p, TPoint2 a, TPoint2 b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double t =
        std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.X - (a.X + t * dx), p.Y - (a.Y + t * dy));
}

// A tick of the given stroke through three points.
bool OnTick(TPoint2 p, TPoint2 a, TPoint2 b, TPoint2 c, double halfStroke) {
    return DistanceToSegment(p, a, b) <= halfStroke || DistanceToSegment(p, b, c) <= halfStroke;
}

TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

// A disc with a darker rim, centred in a picture of the given side.
TShade Disc(double x, double y, double side, TColor fill, TColor rim) {
    const double centre = side / 2;
    // For side 21 the centre is 10.5 and the radius 10, which leaves half a pixel free all round;
    // the rim is what lies farther out than 8.8.
    const double radius = side / 2 - 0.5;
    const double d = std::hypot(x - centre, y - centre);
    if (d > radius) return {};
    return {d > radius - 1.2 ? rim : fill, 1};
}

void AddGamma(TPNGObject& png) {
    if (auto* gamma = dynamic_cast<TChunkgAMA*>(png.Chunks().Add(&TChunkgAMA::ClassInfo)))
        gamma->SetValue(45454);
}

} // namespace

std::unique_ptr<TPNGObject> DrawPicture(int width, int height, const TShadeAt& shade) {
    TBitmap colors;
    colors.SetPixelFormat(TPixelFormat::pf24bit);
    colors.SetSize(width, height);
    TBitmap alphas;
    alphas.SetPixelFormat(TPixelFormat::pf24bit);
    alphas.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const TShade s = shade(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
                    const auto rgb = static_cast<uint32_t>(s.Color);
                    r += s.Opacity * (rgb & 0xFF);
                    g += s.Opacity * ((rgb >> 8) & 0xFF);
                    b += s.Opacity * ((rgb >> 16) & 0xFF);
                    a += s.Opacity;
                }
            // Divides by the summed opacity, not by the 16 points, so an edge pixel keeps the
            // shape's full colour and just its alpha drops: 4 white points of 16 give 255 per
            // channel and an alpha of 63.75, rounded to 64. The test on a keeps an uncovered pixel
            // from dividing by zero.
            const auto channel = [a](double sum) {
                return a > 0 ? static_cast<uint32_t>(std::lround(sum / a)) : 0u;
            };
            // TColor has red in its low byte, while SetPixel is given red in the high byte, so the
            // channels are packed in the opposite order.
            colors.Surface().SetPixel(x, y, (channel(r) << 16) | (channel(g) << 8) | channel(b));
            const auto alpha =
                static_cast<uint32_t>(std::lround(255.0 * a / (kSamples * kSamples)));
            // The coverage travels in the red byte of the second bitmap; green and blue stay 0.
            alphas.Surface().SetPixel(x, y, alpha << 16);
        }
    return CreatePNG(colors, &alphas, false);
}

std::unique_ptr<TPNGObject> OkGlyph() {
    auto png = DrawPicture(21, 21, [](double x, double y) -> TShade {
        if (!OnTick({x, y}, {4.5, 11}, {8.5, 15.5}, {16.5, 5.5}, 1.9)) return {};
        return {Rgb(24, 150, 48), 1};
    });
    AddGamma(*png);
    return png;
}

std::unique_ptr<TPNGObject> CancelGlyph() {
    auto png = DrawPicture(21, 21, [](double x, double y) -> TShade {
        // The bar must be tested before the disc, which covers the same points.
        if (std::abs(y - 10.5) <= 1.7 && std::abs(x - 10.5) <= 6.3) return {clWhite, 1};
        return Disc(x, y, 21, Rgb(218, 36, 36), Rgb(160, 16, 16));
    });
    AddGamma(*png);
    return png;
}

std::unique_ptr<TPNGObject> ListMark(int index) {
    if (index == 0)
        return DrawPicture(16, 16, [](double x, double y) -> TShade {
            if (OnTick({x, y}, {4.5, 8.5}, {7, 11}, {11.5, 5.5}, 1.1)) return {clWhite, 1};
            return Disc(x, y, 16, Rgb(40, 160, 64), Rgb(24, 110, 40));
        });
    if (index == 2)
        return DrawPicture(16, 16, [](double x, double y) -> TShade {
            const double d = std::hypot(x - 8, y - 8);
            return d <= 7.5 && d >= 5 ? TShade{Rgb(150, 150, 150), 1} : TShade{};
        });
    struct TDiscColors {
        TColor Fill, Rim;
    };
    const TDiscColors discs[] = {{Rgb(240, 170, 30), Rgb(180, 120, 10)},
                                 {Rgb(218, 36, 36), Rgb(160, 16, 16)},
                                 {Rgb(40, 100, 210), Rgb(24, 64, 150)}};
    // Index 1 takes amber and 3 takes red; whatever else gets this far, 4 included, takes blue, so
    // an index out of range still returns a picture.
    const TDiscColors colors = discs[index == 1 ? 0 : index == 3 ? 1 : 2];
    return DrawPicture(
        16, 16, [colors](double x, double y) { return Disc(x, y, 16, colors.Fill, colors.Rim); });
}

std::unique_ptr<TPNGObject> InsertRowGlyph() {
    auto png = DrawPicture(21, 21, [](double x, double y) -> TShade {
        const bool bar = std::abs(y - 10.5) <= 2 && std::abs(x - 10.5) <= 7;
        const bool post = std::abs(x - 10.5) <= 2 && std::abs(y - 10.5) <= 7;
        return bar || post ? TShade{Rgb(24, 150, 48), 1} : TShade{};
    });
    AddGamma(*png);
    return png;
}

std::unique_ptr<TPNGObject> DeleteRowGlyph() {
    auto png = DrawPicture(21, 21, [](double x, double y) -> TShade {
        return std::abs(y - 10.5) <= 2 && std::abs(x - 10.5) <= 7 ? TShade{Rgb(218, 36, 36), 1}
                                                                  : TShade{};
    });
    AddGamma(*png);
    return png;
}
