/*
 * Paints a caption panel in one of six looks. The setters store a changed property and invalidate;
 * PaintControl then picks the look by FLabelType. Each look sets the canvas font first, because
 * fitting, wrapping and the size of the light are all measured with it, then fills the background,
 * draws the outline and puts the text on top. The looks share one canvas, so the brush, pen and
 * font a helper leaves behind carry over to the next step.
 */
#include "controls/kv_label_info.h"

#include <algorithm>
#include <cmath>

#include "controls/kv_paint.h"
#include "platform/graphics/colors.h"

namespace {

// Lowers the font one point at a time while the text is wider than the room
// and the size is above 4.
void ShrinkToFit(TCanvas& canvas, const WideString& text, int room) {
    // The floor of 4 ends the loop for text that never fits, which is then drawn too wide. The
    // smaller size stays on the canvas after the return.
    while (canvas.TextWidth(text) > room && canvas.Font().Size() > 4)
        canvas.Font().SetSize(canvas.Font().Size() - 1);
}

} // namespace

TKVLabelInfo::TKVLabelInfo(TComponent* owner) : TCustomControl(owner) { TabStop = false; }

void TKVLabelInfo::SetLabelType(int labelType) {
    if (labelType == FLabelType) return;
    FLabelType = labelType;
    Invalidate();
}

void TKVLabelInfo::SetLight(bool light) {
    if (light == FLight) return;
    FLight = light;
    Invalidate();
}

void TKVLabelInfo::SetLightColor(TColor color) {
    if (color == FLightColor) return;
    FLightColor = color;
    Invalidate();
}

// Only the pair CR LF counts as a break, and a trailing one opens an empty last line: "a\r\n"
// gives 2.
int TKVLabelInfo::CountLines(const WideString& text) {
    if (text.empty()) return 0;
    int lines = 1;
    for (size_t at = text.find(u"\r\n"); at != WideString::npos; at = text.find(u"\r\n", at + 2))
        ++lines;
    return lines;
}

// Lines count from 1. For "a\r\nb" and n = 2 the loop sets from to 3 and the rest, "b", is
// returned; n = 3 finds no further break and gives an empty string.
WideString TKVLabelInfo::GetLine(const WideString& text, int n) {
    size_t from = 0;
    for (int line = 1; line < n; ++line) {
        const size_t at = text.find(u"\r\n", from);
        if (at == WideString::npos) return {};
        from = at + 2;
    }
    // Without the test of n, 0 or a negative number would skip the loop and return the first line.
    if (n < 1 || from > text.size()) return {};
    const size_t end = text.find(u"\r\n", from);
    return text.substr(from, end == WideString::npos ? WideString::npos : end - from);
}

void TKVLabelInfo::CaptionChanged() { TCustomControl::CaptionChanged(); }

void TKVLabelInfo::PaintControl() {
    // Besides having nothing to show, a zero height would be a divisor in the blends.
    if (Width() == 0 || Height() == 0) return;
    TCanvas& canvas = Canvas();
    switch (FLabelType) {
    case 0:
        PaintInfoBox(canvas);
        break;
    case 1:
        PaintFlatBar(canvas);
        break;
    case 2:
        PaintRaisedBar(canvas);
        break;
    case 3:
        PaintNoteBox(canvas);
        break;
    case 4:
        PaintSmallNote(canvas);
        break;
    case 5:
        PaintTiles(canvas);
        break;
    // SetLabelType accepts any number; one outside 0 to 5 paints nothing.
    default:
        break;
    }
}

// Shades are weighted by the row within the whole height, not within firstRow to lastRow, so a
// blend that starts at row 1 is already slightly off the top colour.
void TKVLabelInfo::VerticalBlend(TCanvas& canvas, TColor top, TColor bottom, int firstRow,
                                 int lastRow, int left, int right) {
    const int h = Height();
    for (int r = firstRow; r <= lastRow; ++r) {
        // Multiplying before dividing keeps the integer fractions: with h = 20, r = 5, a = 200 and
        // b = 100 this is 150 + 25 = 175.
        const auto part = [&](int a, int b) { return a * (h - r) / h + b * r / h; };
        const TColor color = kv::Rgb(part(kv::RedOf(top), kv::RedOf(bottom)),
                                     part(kv::GreenOf(top), kv::GreenOf(bottom)),
                                     part(kv::BlueOf(top), kv::BlueOf(bottom)));
        kv::HorizontalLine(canvas, r, left, right, color);
    }
}

// Draws the indicator square, sized from the current font: a text height of 16 gives a side of 12,
// and in a height of 30 it spans rows 9 to 21. It leaves a solid brush behind, so the looks call
// it after their text.
void TKVLabelInfo::DrawLight(TCanvas& canvas, bool atLeft) {
    if (!FLight) return;
    const int s = canvas.TextHeight(u"Wp") - 4;
    const int w = Width();
    const int h = Height();
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(FLightColor);
    canvas.Pen().SetColor(clBlack);
    if (atLeft)
        canvas.Rectangle(5, (h - s) / 2, s + 5, (h + s) / 2);
    else
        canvas.Rectangle(w - 5 - s, (h - s) / 2, w - 5, (h + s) / 2);
}

void TKVLabelInfo::PaintInfoBox(TCanvas& canvas) {
    const int w = Width();
    const int h = Height();
    TColor top = clWindow;
    TColor bottom = clInfoBk;
    // A disabled box mixes the button face into both ends of the blend, and its text takes the
    // shadow colour below.
    if (!Enabled()) {
        top = kv::Mix(top, 2, clBtnFace, 3);
        bottom = kv::Mix(bottom, 2, clBtnFace, 3);
    }
    VerticalBlend(canvas, top, bottom, 1, h - 2, 1, w - 1);
    kv::SetArial(canvas, LookFontHeight(-13), true, Enabled() ? clInfoText : clBtnShadow);
    // A clear brush lets the outline and the text leave the blend beneath them intact.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetColor(clBtnShadow);
    canvas.RoundRect(TRect{0, 0, w, h}, 5, 5);
    // The light takes 10 more pixels from the width the text is fitted to.
    const int room = w - (FLight ? 15 : 5);
    if (CountLines(Caption()) < 2) {
        ShrinkToFit(canvas, Caption(), room);
        const TSize size = canvas.TextExtent(Caption());
        canvas.TextOut((w - size.cx) / 2, (h - size.cy) / 2, Caption());
    } else {
        // Each line is centred in its own half: with h = 40 and text 16 high the tops are 2 and
        // 22. Lines after the second are not shown.
        for (int i = 0; i < 2; ++i) {
            const WideString line = GetLine(Caption(), i + 1);
            // The second line starts from the size the first one was shrunk to, so it is never the
            // larger.
            ShrinkToFit(canvas, line, room);
            const TSize size = canvas.TextExtent(line);
            canvas.TextOut((w - size.cx) / 2, (h / 2 - size.cy) / 2 + h * i / 2, line);
        }
    }
    DrawLight(canvas, true);
}

void TKVLabelInfo::PaintFlatBar(TCanvas& canvas) {
    const int w = Width();
    const int h = Height();
    kv::SetArial(canvas, LookFontHeight(-12), true, clInactiveCaptionText);
    const int middle = h / 2; // the row of the lightest shade
    for (int r = 1; r < h; ++r) {
        // The distance from the middle row is divided by the full height, so t stays below one
        // half: with h = 20 it is 0 at row 10 and 0.45 at rows 1 and 19. The edges therefore never
        // reach the full gradient colour.
        const float t = std::fabs(static_cast<float>(middle - r)) / static_cast<float>(h);
        const auto part = [t](int a, int b) {
            return static_cast<int>((1 - t) * static_cast<float>(a) + t * static_cast<float>(b));
        };
        const TColor color =
            kv::Rgb(part(kv::RedOf(clInactiveCaption), kv::RedOf(clGradientInactiveCaption)),
                    part(kv::GreenOf(clInactiveCaption), kv::GreenOf(clGradientInactiveCaption)),
                    part(kv::BlueOf(clInactiveCaption), kv::BlueOf(clGradientInactiveCaption)));
        kv::HorizontalLine(canvas, r, 1, w - 1, color);
    }
    canvas.Pen().SetColor(clInactiveBorder);
    // The first point is repeated to close the frame, which covers the last blended row.
    canvas.Polyline({{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}, {0, 0}});
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const WideString text = kv::ReplaceLineBreaks(Caption(), u" ");
    canvas.TextOut(7, (h - canvas.TextHeight(text)) / 2, text);
    DrawLight(canvas, false);
}

void TKVLabelInfo::WordWrap(TCanvas& canvas) {
    WideString text = kv::ReplaceLineBreaks(Caption(), u" ");
    const int room = Width() - 10;
    const int lineHeight = canvas.TextHeight(u"Wp");
    int y = 3;
    // Every turn takes at least one character, and none that was not shown:
    // the blanks a line starts with go with it. A line grows a word at a time
    // while it fits (the first word whatever its width), so a long note
    // measures only what a line may hold; the wrap ends at the box's foot.
    while (!text.empty() && y < Height()) {
        // When only blanks remain the search gives npos, and the minimum turns that into erasing
        // all of them.
        text.erase(0, std::min(text.find_first_not_of(u' '), text.size()));
        WideString line = text.substr(0, text.find(u' '));
        while (line.size() < text.size()) {
            // Searching one past the line skips the blank that ended it: in "one two three" the
            // line "one" grows to "one two".
            const WideString longer = text.substr(0, text.find(u' ', line.size() + 1));
            if (canvas.TextWidth(longer) > room) break;
            line = longer;
        }
        // Reached when the remaining text was all blanks.
        if (line.empty()) break;
        canvas.TextOut(6, y, line);
        y += lineHeight;
        // The extra character is the blank after the line; at the end of the text erase stops by
        // itself.
        text.erase(0, line.size() + 1);
    }
}

// Unlike the info box, this look wraps at a fixed font size and ignores both Enabled and the
// light.
void TKVLabelInfo::PaintNoteBox(TCanvas& canvas) {
    const int w = Width();
    const int h = Height();
    VerticalBlend(canvas, clWindow, clInfoBk, 1, h - 2, 1, w - 1);
    kv::SetArial(canvas, LookFontHeight(-13), true, clInfoText);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clInfoBk);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.Pen().SetColor(clBtnShadow);
    canvas.RoundRect(TRect{0, 0, w, h}, 5, 5);
    WordWrap(canvas);
}

void TKVLabelInfo::PaintSmallNote(TCanvas& canvas) {
    const int w = Width();
    const int h = Height();
    kv::SetArial(canvas, LookFontHeight(-9), false, kv::Mix(clInfoText, 3, clInfoBk, 1));
    const TColor shadow = kv::Mix(clBtnShadow, 1, Color(), 1);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(shadow);
    canvas.Pen().SetColor(shadow);
    // The shadow goes first; the body, one pixel further left and lower, then covers all but its
    // top and right edges.
    canvas.RoundRect(TRect{2, 0, w, h - 2}, 10, 4);
    canvas.Brush().SetColor(clInfoBk);
    canvas.Pen().SetColor(kv::Mix(clBtnShadow, 2, Color(), 3));
    canvas.RoundRect(TRect{1, 1, w - 1, h - 1}, 10, 4);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    WordWrap(canvas);
}

void TKVLabelInfo::PaintRaisedBar(TCanvas& canvas) {
    const int w = Width();
    const int h = Height();
    kv::SetArial(canvas, LookFontHeight(-13), false, clCaptionText);
    // ColorToRGB resolves the system colour to its actual value, without which the comparison with
    // a plain grey could not match.
    const bool classicGrey = ColorToRGB(clActiveCaption) == kv::Rgb(192, 192, 192);
    if (classicGrey)
        VerticalBlend(canvas, kv::Rgb(170, 165, 191), clWhite, 2, h - 2, 2, w - 2);
    else
        VerticalBlend(canvas, clActiveCaption, clGradientActiveCaption, 2, h - 2, 2, w - 2);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // Bold widens the text, so it is set before anything is measured.
    canvas.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
    canvas.Pen().SetColor(kv::Mix(clBlack, 1, Color(), 5));
    canvas.RoundRect(TRect{0, 0, w, h}, 9, 9);
    canvas.Pen().SetColor(clBlack);
    canvas.RoundRect(TRect{1, 1, w - 1, h - 1}, 5, 5);
    const WideString text = kv::ReplaceLineBreaks(Caption(), u" ");
    // Sits one pixel above centre: a height of 24 and text 16 high give a top of 3.
    canvas.TextOut(7, (h - canvas.TextHeight(text)) / 2 - 1, text);
    DrawLight(canvas, false);
}
