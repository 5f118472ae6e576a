/*
 * Takes colours apart and packs them again with red in the lowest byte, then green, then blue; Mix
 * is built on both directions. The drawing helpers set the canvas's font or pen and leave it so,
 * which the caller's later drawing inherits.
 */
#include "controls/kv_paint.h"

#include "platform/graphics/colors.h"

namespace kv {

int RedOf(TColor color) {
    return static_cast<int>(static_cast<uint32_t>(ColorToRGB(color)) & 0xFF);
}
int GreenOf(TColor color) {
    return static_cast<int>((static_cast<uint32_t>(ColorToRGB(color)) >> 8) & 0xFF);
}
int BlueOf(TColor color) {
    return static_cast<int>((static_cast<uint32_t>(ColorToRGB(color)) >> 16) & 0xFF);
}

TColor Rgb(int r, int g, int b) {
    // Nothing is clamped: a channel outside 0 to 255 would spill into its neighbours.
    return static_cast<TColor>(static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
                               (static_cast<uint32_t>(b) << 16));
}

TColor Mix(TColor c1, int w1, TColor c2, int w2) {
    // The weights must not add up to 0. Division truncates: 255 and 0 mixed 1 to 1 give 127.
    const int total = w1 + w2;
    return Rgb((w1 * RedOf(c1) + w2 * RedOf(c2)) / total,
               (w1 * GreenOf(c1) + w2 * GreenOf(c2)) / total,
               (w1 * BlueOf(c1) + w2 * BlueOf(c2)) / total);
}

void SetArial(TCanvas& canvas, int height, bool bold, TColor color) {
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetHeight(height);
    canvas.Font().SetStyle(bold ? TFontStyles{TFontStyle::fsBold} : TFontStyles{});
    canvas.Font().SetColor(color);
}

void HorizontalLine(TCanvas& canvas, int y, int left, int right, TColor color) {
    canvas.Pen().SetColor(color);
    canvas.MoveTo(left, y);
    canvas.LineTo(right, y);
}

WideString ReplaceLineBreaks(const WideString& text, const WideString& by) {
    WideString result;
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR or LF standing alone is copied unchanged.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            result += by;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace kv
