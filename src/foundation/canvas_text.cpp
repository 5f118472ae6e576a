#include "foundation/canvas_text.h"

#include <algorithm>

int32_t GetTextWidth(TCanvas* canvas, const WideString& text) {
    return canvas ? canvas->TextWidth(text) : 0;
}

int32_t GetTextHeight(TCanvas* canvas, const WideString& text) {
    return canvas ? canvas->TextHeight(text) : 0;
}

int32_t FitFontToWidth(TCanvas* canvas, const WideString& text, int32_t width, int32_t size) {
    if (!canvas) return 0;
    TFont& font = canvas->Font();
    size = std::min(size, kMaximumFitFontSize);
    if (font.Size() != size) font.SetSize(size);
    while (size > kMinimumFitFontSize && canvas->TextWidth(text) > width)
        font.SetSize(--size);
    return size;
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
