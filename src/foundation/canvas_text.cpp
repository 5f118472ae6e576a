#include "foundation/canvas_text.h"

int32_t GetTextWidth(TCanvas* canvas, const WideString& text) {
    return canvas ? canvas->TextWidth(text) : 0;
}

int32_t GetTextHeight(TCanvas* canvas, const WideString& text) {
    return canvas ? canvas->TextHeight(text) : 0;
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
    if (shrink) {
        while (margin + width > rect.Width() && canvas->Font().Size() > 4) {
            canvas->Font().SetSize(canvas->Font().Size() - 1);
            width = canvas->TextWidth(text);
        }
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
