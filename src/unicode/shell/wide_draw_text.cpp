// Text drawn on a device context: the surface's canvas lays it out and draws
// it, as the platform's text call does with what is selected into the context.
#include <string>

#include "platform/graphics/painter_canvas.h"
#include "unicode/shell/wide_platform_files.h"

int Uc_DrawTextW(TSurface* deviceContext, const char16_t* text, int count, TRect* rect,
                 uint32_t format) {
    if (!deviceContext || !text || !rect || count < -1) return 0;
    const WideString shown = count == -1 ? WideString(text) : WideString(text, count);
    // An empty text has no line: nothing to draw and no height (a label that
    // must measure one line measures " ").
    if (shown.empty()) {
        if ((format & DT_CALCRECT) != 0)
            *rect = TRect{rect->Left, rect->Top, rect->Left, rect->Top};
        return 0;
    }
    if (TCanvas* canvas = DeviceContextCanvas(deviceContext))
        return canvas->DrawText(shown, *rect, format);
    TPainterCanvas fresh(deviceContext);
    return fresh.DrawText(shown, *rect, format);
}
