/*
 * Turns canvas calls into lines of text. Drawing operations build a line from small formatters for
 * rectangles, points, fonts, pens and brushes, then pass it to Log, which stores it between the
 * change notices. Text output is the exception and stores its line directly. Measuring goes
 * through the metric given at construction, so layout can be made independent of real fonts. The
 * formatters read the pen, brush and font at the time of the call, so later changes don't alter
 * lines already logged.
 */
#include "platform/graphics/recording_canvas.h"

#include <cstdio>

#include "platform/graphics/font_engine.h"
#include "platform/graphics/graphic.h"
#include "platform/rtl/utf.h"

namespace {

AnsiString ColorText(TColor color) { return ColorToString(color); }

AnsiString Quoted(const WideString& text) { return "\"" + rtl::Utf16ToUtf8(text) + "\""; }

AnsiString PointText(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

AnsiString HexText(uint32_t value) {
    // Eight digits are the most a 32-bit value needs, so the buffer always has room; 134 gives
    // "86".
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", value);
    return hex;
}

AnsiString StyleText(TFontStyles style) {
    AnsiString out;
    if (style.Contains(TFontStyle::fsBold)) out += "b";
    if (style.Contains(TFontStyle::fsItalic)) out += "i";
    if (style.Contains(TFontStyle::fsUnderline)) out += "u";
    if (style.Contains(TFontStyle::fsStrikeOut)) out += "s";
    // The comma comes with the letters, so a plain font adds nothing: bold italic gives ",bi" and
    // the whole reads "font=Arial,8,bi,clBlack".
    return out.empty() ? out : "," + out;
}

} // namespace

AnsiString RectText(const TRect& rect) {
    return "(" + std::to_string(rect.Left) + "," + std::to_string(rect.Top) + "," +
           std::to_string(rect.Right) + "," + std::to_string(rect.Bottom) + ")";
}

TTextMetric RealTextMetric() {
    return [](const TFont& font, const WideString& text) { return MeasureText(font, text); };
}

TTextMetric FixedTextMetric(int32_t charWidth, int32_t height) {
    return [charWidth, height](const TFont&, const WideString& text) {
        // With charWidth 6, "Hello" measures 30 wide. The height doesn't depend on the text, so an
        // empty one is 0 wide but still has the full height.
        return TSize{charWidth * static_cast<int32_t>(text.size()), height};
    };
}

// The metric must hold a function: calling an empty std::function throws std::bad_function_call at
// the first measurement.
TRecordingCanvas::TRecordingCanvas(TTextMetric metric) : FMetric(std::move(metric)) {}

// Changing comes before the line is stored and Changed after it, so a Changed handler already
// finds the new line in the log.
void TRecordingCanvas::Log(const AnsiString& line) {
    Changing();
    Record(line);
    Changed();
}

AnsiString TRecordingCanvas::FontText() {
    return "font=" + rtl::Utf16ToUtf8(Font().Name()) + "," + std::to_string(Font().Size()) +
           StyleText(Font().Style()) + "," + ColorText(Font().Color());
}

AnsiString TRecordingCanvas::BrushText() {
    // A clear brush is logged without its colour, so tests don't depend on a colour that paints
    // nothing.
    if (Brush().Style() == TBrushStyle::bsClear) return "brush=clear";
    return "brush=" + ColorText(Brush().Color());
}

AnsiString TRecordingCanvas::PenText() {
    if (Pen().Style() == TPenStyle::psClear) return "pen=clear";
    // Width is named only when it isn't 1: a red pen gives "pen=clRed", or "pen=clRed,3" at width
    // 3. Dash styles don't appear.
    return "pen=" + ColorText(Pen().Color()) +
           (Pen().Width() == 1 ? "" : "," + std::to_string(Pen().Width()));
}

void TRecordingCanvas::FillRect(const TRect& rect) {
    Log("FillRect " + RectText(rect) + " " + BrushText());
}

void TRecordingCanvas::FrameRect(const TRect& rect) {
    Log("FrameRect " + RectText(rect) + " " + BrushText());
}

void TRecordingCanvas::Rectangle(const TRect& rect) {
    Log("Rectangle " + RectText(rect) + " " + PenText() + " " + BrushText());
}

void TRecordingCanvas::RoundRect(const TRect& rect, int32_t cornerWidth, int32_t cornerHeight) {
    Log("RoundRect " + RectText(rect) + " " + PointText(cornerWidth, cornerHeight) + " " +
        PenText() + " " + BrushText());
}

void TRecordingCanvas::Ellipse(const TRect& rect) {
    Log("Ellipse " + RectText(rect) + " " + PenText() + " " + BrushText());
}

void TRecordingCanvas::LineTo(int32_t x, int32_t y) {
    // The start must be read before SetPenPos overwrites it. The pen moves before Log, so change
    // handlers see the new position, and the next LineTo starts where this one ended.
    const TPoint from = PenPos();
    SetPenPos(TPoint{x, y});
    Log("Line " + PointText(from.X, from.Y) + " " + PointText(x, y) + " " + PenText());
}

// The pen position is neither used nor moved here; the points alone make up the line.
void TRecordingCanvas::Polyline(const std::vector<TPoint>& points) {
    AnsiString line = "Polyline";
    for (const TPoint& p : points)
        line += " " + PointText(p.X, p.Y);
    Log(line + " " + PenText());
}

void TRecordingCanvas::DoExtTextOut(int32_t x, int32_t y, int options, const TRect* rect,
                                    const WideString& text) {
    AnsiString line = rect ? "TextRect " + RectText(*rect) + " " : AnsiString("TextOut ");
    line += PointText(x, y) + " " + Quoted(text) + " " + FontText() + " " + BrushText();
    int plain = 0;
    // The options a plain call would carry. With a solid brush that is ETO_CLIPPED | ETO_OPAQUE, 4
    // | 2 = 6, so options 0x86 differ and are logged as "options=86"; with a clear brush the plain
    // value is 4.
    if (rect) plain = ETO_CLIPPED | (Brush().Style() == TBrushStyle::bsClear ? 0 : ETO_OPAQUE);
    if (options != plain) line += " options=" + HexText(static_cast<uint32_t>(options));
    // Record rather than Log: this method raises no change notices itself.
    Record(line);
}

TSize TRecordingCanvas::TextExtent(const WideString& text) { return FMetric(Font(), text); }

int32_t TRecordingCanvas::DrawText(const WideString& text, TRect& rect, uint32_t flags) {
    std::vector<TTextLine> lines;
    // LayoutText receives rect by reference and may alter it, so the caller's original rectangle
    // is kept for the log.
    const TRect given = rect;
    const int32_t height = LayoutText(text, rect, flags, lines);
    // DT_CALCRECT only measures: the caller gets the height, and neither a line nor a change
    // notice results.
    if (flags & DT_CALCRECT) return height;
    Log("DrawText " + RectText(given) + " " + Quoted(text) + " flags=" + HexText(flags) + " " +
        FontText() + " " + BrushText());
    return height;
}

void TRecordingCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
    if (!graphic) return;
    // The graphic is never asked to draw itself, so the log holds this single line and nothing of
    // its contents.
    Log("Draw " + rtl::Utf16ToUtf8(graphic->ClassName()) + " " + RectText(rect));
}

void TRecordingCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
    if (!source) return;
    // The source canvas is not identified in the line; only the two rectangles are.
    Log("CopyRect " + RectText(dest) + " from " + RectText(sourceRect));
}

TColor TRecordingCanvas::Pixels(int32_t, int32_t) { return clNone; }

void TRecordingCanvas::SetPixels(int32_t x, int32_t y, TColor color) {
    Log("Pixel " + PointText(x, y) + " " + ColorText(color));
}
