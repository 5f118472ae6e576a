/*
 * Passes wide text to the canvas for drawing and measuring. Width and height are each taken from a
 * full WideCanvasTextExtent call, so code that needs both measures only once by calling that
 * directly.
 */
#include "unicode/controls/uc_canvas_text.h"

void WideCanvasTextOut(TCanvas& canvas, int32_t x, int32_t y, const WideString& text) {
    canvas.TextOut(x, y, text);
}

void WideCanvasTextRect(TCanvas& canvas, const TRect& rect, int32_t x, int32_t y,
                        const WideString& text) {
    canvas.TextRect(rect, x, y, text);
}

TSize WideCanvasTextExtent(TCanvas& canvas, const WideString& text) {
    return canvas.TextExtent(text);
}

int32_t WideCanvasTextWidth(TCanvas& canvas, const WideString& text) {
    return WideCanvasTextExtent(canvas, text).cx;
}

int32_t WideCanvasTextHeight(TCanvas& canvas, const WideString& text) {
    return WideCanvasTextExtent(canvas, text).cy;
}
