#include "foundation/canvas_text.h"

#include <algorithm>

int32_t GetTextWidth(TCanvas* canvas, const WideString& text) {
    return canvas ? canvas->TextWidth(text) : 0;
}

int32_t GetTextHeight(TCanvas* canvas, const WideString& text) {
    return canvas ? canvas->TextHeight(text) : 0;
}

namespace {

// Whether the text is at most `width` wide at that size, which the font keeps.
bool FitsAt(TCanvas& canvas, const WideString& text, int32_t width, int32_t size) {
    canvas.Font().SetSize(size);
    return canvas.TextWidth(text) <= width;
}

} // namespace

int32_t FitFontToWidth(TCanvas* canvas, const WideString& text, int32_t width, int32_t size) {
    if (!canvas) return 0;
    TFont& font = canvas->Font();
    size = std::min(size, kMaximumFitFontSize);
    if (font.Size() != size) font.SetSize(size);
    if (size <= kMinimumFitFontSize) return size;
    const int32_t widthAtSize = canvas->TextWidth(text);
    if (widthAtSize <= width) return size;
    // The search keeps a size that fits (or the smallest) below one that
    // does not. A text's width grows about in proportion to its size: the
    // size that proportion gives is tried first, then sizes at doubling
    // steps from it until one passes the answer, then the span left is
    // halved. A size or two for a sane font; some twenty, not a thousand,
    // for a damaged model's font of a billion points.
    int32_t fits = kMinimumFitFontSize;
    int32_t tooLarge = size;
    const int64_t proportional =
        widthAtSize > 0 ? int64_t{size} * std::max(width, 0) / widthAtSize : 0;
    const auto guess =
        static_cast<int32_t>(std::clamp<int64_t>(proportional, kMinimumFitFontSize, size - 1));
    if (guess > fits) {
        if (FitsAt(*canvas, text, width, guess)) {
            fits = guess;
            for (int32_t step = 1; fits + step < tooLarge; step *= 2) {
                if (!FitsAt(*canvas, text, width, fits + step)) {
                    tooLarge = fits + step;
                    break;
                }
                fits += step;
            }
        } else {
            tooLarge = guess;
            for (int32_t step = 1; tooLarge - step > fits; step *= 2) {
                if (FitsAt(*canvas, text, width, tooLarge - step)) {
                    fits = tooLarge - step;
                    break;
                }
                tooLarge -= step;
            }
        }
    }
    while (tooLarge - fits > 1) {
        const int32_t middle = fits + (tooLarge - fits) / 2;
        if (FitsAt(*canvas, text, width, middle))
            fits = middle;
        else
            tooLarge = middle;
    }
    if (font.Size() != fits) font.SetSize(fits);
    return fits;
}

int32_t DrawTextAt(TCanvas* canvas, int32_t x, int32_t y, const WideString& text,
                   uint8_t alignment) {
    if (!canvas || text.empty()) return 0;
    const int32_t width = canvas->TextWidth(text);
    switch (alignment) {
    case 0:
        canvas->TextOut(x, y, text);
        break;
    case 1:
        canvas->TextOut(x - width / 2, y, text);
        break;
    case 2:
        canvas->TextOut(x - width, y, text);
        break;
    default:
        break;
    }
    return width;
}

int32_t DrawTextInRect(TCanvas* canvas, const TRect& rect, const WideString& text,
                       uint8_t alignment, bool shrink) {
    if (!canvas) return 0;
    const int32_t margin = canvas->TextWidth(u".");
    int32_t width = canvas->TextWidth(text);
    if (shrink && margin + width > rect.Width()) {
        FitFontToWidth(canvas, text, rect.Width() - margin, canvas->Font().Size());
        width = canvas->TextWidth(text);
    }
    const int32_t y = rect.Top + (rect.Height() - canvas->TextHeight(u"Wp")) / 2;
    int32_t x = 0;
    switch (alignment) {
    case 0:
        x = rect.Left + margin;
        break;
    case 1:
        x = rect.Left + (rect.Width() - width) / 2;
        break;
    case 2:
        x = rect.Right - width - margin;
        break;
    default:
        return width;
    }
    canvas->TextRect(rect, x, y, text);
    return width;
}
