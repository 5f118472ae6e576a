/*
 * Checks the canvas that paints into a surface, pixel by pixel: shapes, lines, text, and the link
 * from a surface back to its canvas. Most shape tests draw on a small white board and read rows
 * back as letters, where a blended colour shows as a question mark. Text has no fixed pixels to
 * expect, so it is compared with another drawing that must match it, or measured in multiples of a
 * character's width. The last test follows which canvas a surface reports as canvases hand it out,
 * move away and die.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/graphics/painter_canvas.h"
#include "platform/graphics/recording_canvas.h"

namespace {

// Pixels as the surface stores them, with full alpha. The canvas takes its colours as clRed and
// the like, so the two kinds are not interchangeable in the checks.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;

// A 20 x 20 white surface with a canvas over it.
struct TBoard {
    // Surface has to stay declared before Canvas: the canvas is built with its address, and
    // members are destroyed in reverse order, so the surface outlives the canvas.
    TSurface Surface{20, 20};
    TPainterCanvas Canvas{&Surface};
    // Filled through the surface itself, which leaves the canvas's pen and brush as they were
    // made.
    TBoard() { Surface.FillRect(Surface.BoundsRect(), kWhite); }
    uint32_t At(int32_t x, int32_t y) const { return Surface.Pixel(x, y); }
    // The pixels of the row from x0 to x1 inclusive, as letters: W white,
    // R red, B blue, ? anything else.
    std::string Row(int32_t y, int32_t x0, int32_t x1) const {
        std::string out;
        for (int32_t x = x0; x <= x1; ++x)
            out += At(x, y) == kWhite  ? 'W'
                   : At(x, y) == kRed  ? 'R'
                   : At(x, y) == kBlue ? 'B'
                                       : '?';
        return out;
    }
};

TEST(PainterCanvas, FillRectCoversLeftAndTopButNotRightAndBottom) {
    TBoard b;
    b.Canvas.Brush().SetColor(clRed);
    // Columns 2 to 4 and rows 3 to 5 are filled; column 5 and row 6 stay white.
    b.Canvas.FillRect(Rect(2, 3, 5, 6));
    EXPECT_EQ(b.Row(3, 1, 5), "WRRRW");
    EXPECT_EQ(b.Row(5, 1, 5), "WRRRW");
    EXPECT_EQ(b.Row(6, 1, 5), "WWWWW");
    EXPECT_EQ(b.Row(2, 1, 5), "WWWWW");
    b.Canvas.Brush().SetStyle(TBrushStyle::bsClear);
    b.Canvas.FillRect(Rect(0, 0, 20, 20));
    EXPECT_EQ(b.Row(0, 0, 3), "WWWW") << "a clear brush fills nothing";
}

TEST(PainterCanvas, RectangleOutlinesInsideItsBoundsAndFillsTheInside) {
    TBoard b;
    b.Canvas.Pen().SetColor(clBlue);
    b.Canvas.Brush().SetColor(clRed);
    // The bounds 2 to 6 cover pixels 2 to 5: the outline lies on 2 and 5, the brush fills 3 and 4.
    b.Canvas.Rectangle(2, 2, 6, 6);
    EXPECT_EQ(b.Row(2, 1, 6), "WBBBBW");
    EXPECT_EQ(b.Row(3, 1, 6), "WBRRBW");
    EXPECT_EQ(b.Row(5, 1, 6), "WBBBBW");
    EXPECT_EQ(b.Row(6, 1, 6), "WWWWWW");
    b.Canvas.Pen().SetWidth(2);
    b.Canvas.Rectangle(10, 10, 16, 16);
    // A pen two wide grows inwards: columns 10 and 11 are blue, 12 and 13 red, 14 and 15 blue, and
    // column 16 is untouched.
    EXPECT_EQ(b.Row(12, 9, 16), "WBBRRBBW");
}

TEST(PainterCanvas, FrameRectDrawsOnePixelInTheBrushColour) {
    TBoard b;
    b.Canvas.Brush().SetColor(clRed);
    b.Canvas.FrameRect(Rect(1, 1, 5, 4));
    EXPECT_EQ(b.Row(1, 0, 5), "WRRRRW");
    // Only the frame is drawn; the inside keeps its white although the brush is solid.
    EXPECT_EQ(b.Row(2, 0, 5), "WRWWRW");
    EXPECT_EQ(b.Row(3, 0, 5), "WRRRRW");
    EXPECT_EQ(b.Row(4, 0, 5), "WWWWWW");
}

TEST(PainterCanvas, LineToLeavesOutItsEndPoint) {
    TBoard b;
    b.Canvas.Pen().SetColor(clRed);
    b.Canvas.MoveTo(2, 1);
    b.Canvas.LineTo(6, 1);
    EXPECT_EQ(b.Row(1, 1, 7), "WRRRRWW");
    // The pen rests on the point left undrawn, so the next LineTo starts by drawing it, and joined
    // lines neither leave a gap nor draw a pixel twice.
    EXPECT_EQ(b.Canvas.PenPos(), Point(6, 1));
    b.Canvas.LineTo(6, 4); // down from the end point, which it now draws
    EXPECT_EQ(b.Row(1, 6, 6), "R");
    EXPECT_EQ(b.Row(3, 6, 6), "R");
    EXPECT_EQ(b.Row(4, 6, 6), "W");
    b.Canvas.MoveTo(10, 10);
    b.Canvas.LineTo(13, 13);
    EXPECT_EQ(b.Row(10, 10, 10) + b.Row(11, 11, 11) + b.Row(12, 12, 12) + b.Row(13, 13, 13),
              "RRRW");
    b.Canvas.MoveTo(9, 15);
    b.Canvas.LineTo(5, 15); // right to left: from 9 down to 6
    EXPECT_EQ(b.Row(15, 4, 10), "WWRRRRW");
}

TEST(PainterCanvas, LinesReachingFarBeyondTheSurfaceDrawWhatTheirNearPartWould) {
    // Each far line lies on the near one's line through (10, 10), a hundred
    // million times longer; both cross the whole surface and give the same
    // pixels on it.
    constexpr int32_t kFar = 100000000;
    // Scale keeps every coordinate within 32 bits: 12 * 100000000 is 1200000000. 178956969 is the
    // largest that does so for 12, as 12 * 178956969 + 10 is 2147483638, and one more would pass
    // 2147483647. The distance between the two ends does not fit in 32 bits, which is what the
    // drawing has to cope with.
    const struct {
        TPoint From, To;
        int32_t Scale;
    } cases[] = {
        {Point(-12, -6), Point(12, 6), kFar},   // shallow
        {Point(12, 6), Point(-12, -6), kFar},   // shallow, backwards
        {Point(-6, -12), Point(6, 12), kFar},   // steep
        {Point(6, 12), Point(-6, -12), kFar},   // steep, backwards
        {Point(-12, 12), Point(12, -12), kFar}, // diagonal, up
        {Point(-12, -12), Point(12, 12), 178956969},
    };
    for (const auto& c : cases) {
        TBoard near;
        TBoard far;
        near.Canvas.Pen().SetColor(clRed);
        far.Canvas.Pen().SetColor(clRed);
        // Even the near line starts and ends off the surface, for instance from (-2, 4) to (22,
        // 16), so neither line shows an end point.
        near.Canvas.MoveTo(10 + c.From.X, 10 + c.From.Y);
        near.Canvas.LineTo(10 + c.To.X, 10 + c.To.Y);
        // Scaling both offsets by the same number keeps the slope and the passage through (10,
        // 10).
        far.Canvas.MoveTo(10 + c.From.X * c.Scale, 10 + c.From.Y * c.Scale);
        far.Canvas.LineTo(10 + c.To.X * c.Scale, 10 + c.To.Y * c.Scale);
        std::string nearPixels;
        std::string farPixels;
        for (int32_t y = 0; y < 20; ++y) {
            nearPixels += near.Row(y, 0, 19) + "\n";
            farPixels += far.Row(y, 0, 19) + "\n";
        }
        EXPECT_EQ(farPixels, nearPixels) << c.From.X << "," << c.From.Y;
        // Two empty boards would be equal as well, so some red has to be there.
        EXPECT_NE(nearPixels.find('R'), std::string::npos);
    }
}

TEST(PainterCanvas, TextRectFillsItsRectangleWhenOpaqueAndNeverDrawsOutside) {
    TBoard b;
    b.Canvas.Font().SetName(u"Arial");
    b.Canvas.Font().SetHeight(-30);
    b.Canvas.Font().SetColor(clBlue);
    b.Canvas.Brush().SetColor(clRed);
    // A glyph much larger than the rectangle.
    b.Canvas.TextRect(Rect(4, 4, 12, 12), 2, 0, u"WW");
    // Rows 3 and 12 and columns 3 and 12 are the first ones outside the rectangle, where a glyph
    // of this size would spill over if it were not clipped.
    EXPECT_EQ(b.Row(3, 3, 12), "WWWWWWWWWW");
    EXPECT_EQ(b.Row(12, 3, 12), "WWWWWWWWWW");
    EXPECT_EQ(b.At(3, 8), kWhite);
    EXPECT_EQ(b.At(12, 8), kWhite);
    EXPECT_EQ(b.At(4, 4) == kRed || b.At(4, 4) != kWhite, true);
    // Pixels of pure brush colour count as red, all others as inked, including the blended edges
    // of the glyph.
    int red = 0;
    int inked = 0;
    for (int32_t y = 4; y < 12; ++y)
        for (int32_t x = 4; x < 12; ++x)
            (b.At(x, y) == kRed ? red : inked) += 1;
    EXPECT_EQ(red + inked, 64);
    EXPECT_GT(inked, 0) << "some of the glyph shows";
    EXPECT_GT(red, 0) << "the rest of the rectangle is the brush";

    TBoard clear;
    clear.Canvas.Font().SetHeight(-30);
    // With a clear brush the rectangle is not filled first, so white inside it is background that
    // shows through.
    clear.Canvas.Brush().SetStyle(TBrushStyle::bsClear);
    clear.Canvas.TextRect(Rect(4, 4, 12, 12), 2, 0, u"WW");
    int white = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            if (!Rect(4, 4, 12, 12).Contains(Point(x, y)))
                EXPECT_EQ(clear.At(x, y), kWhite);
            else if (clear.At(x, y) == kWhite)
                ++white;
        }
    EXPECT_GT(white, 0) << "the background inside stays where no glyph is";
    // Not all 64 pixels may stay white, or no glyph was drawn at all.
    EXPECT_LT(white, 64);
}

TEST(PainterCanvas, OpaqueTextOutFillsExactlyItsCell) {
    TBoard b;
    b.Canvas.Font().SetName(u"Arial");
    b.Canvas.Font().SetColor(clBlue);
    b.Canvas.Brush().SetColor(clRed);
    const TSize size = b.Canvas.TextExtent(u"i");
    b.Canvas.TextOut(3, 2, u"i");
    // The pen moves right by the width of the text and keeps its height, ready for the text that
    // follows.
    EXPECT_EQ(b.Canvas.PenPos(), Point(3 + size.cx, 2));
    // The four points just beyond the cell's left, top, right and bottom must stay white, while
    // its last pixel inside, at the lower right, must be painted.
    EXPECT_EQ(b.At(2, 2), kWhite);
    EXPECT_EQ(b.At(3, 1), kWhite);
    EXPECT_EQ(b.At(3 + size.cx, 2), kWhite);
    EXPECT_EQ(b.At(3, 2 + size.cy), kWhite);
    EXPECT_NE(b.At(3 + size.cx - 1, 2 + size.cy - 1), kWhite);
}

TEST(PainterCanvas, CurvesStayInsideTheirBoundsWithoutAntialiasing) {
    // Both shapes have the same bounds, and row 10 and column 10 run through their middle, so one
    // set of expected letters fits the ellipse and the rounded rectangle.
    for (bool round : {false, true}) {
        TBoard b;
        b.Canvas.Pen().SetColor(clBlue);
        b.Canvas.Brush().SetColor(clRed);
        if (round)
            b.Canvas.RoundRect(Rect(2, 2, 18, 18), 6, 6);
        else
            b.Canvas.Ellipse(Rect(2, 2, 18, 18));
        // The outline is on column 2 and, in the next check, on column 17: the right bound of 18
        // is left out, as with Rectangle.
        EXPECT_EQ(b.Row(10, 1, 3), "WBR") << round;
        EXPECT_EQ(b.Row(10, 16, 18), "RBW") << round;
        EXPECT_EQ(b.Row(2, 10, 10) + b.Row(17, 10, 10) + b.Row(18, 10, 10), "BBW") << round;
        // A question mark would be a blended pixel, so none may appear in any row.
        for (int32_t y = 0; y < 20; ++y)
            EXPECT_EQ(b.Row(y, 0, 19).find('?'), std::string::npos) << "row " << y;
    }
}

TEST(PainterCanvas, TextKeepsTheFontColourAfterCurvesWithAnotherPen) {
    TBoard b;
    b.Canvas.Font().SetHeight(-16);
    b.Canvas.Font().SetColor(clBlue);
    b.Canvas.TextOut(0, 0, u"HI");
    // The red pen is used between two drawings of the same text. If the curve's colour stayed in
    // use for the text, the second one would come out red.
    b.Canvas.Pen().SetColor(clRed);
    b.Canvas.Brush().SetStyle(TBrushStyle::bsClear);
    b.Canvas.Ellipse(Rect(0, 0, 4, 4));
    // The second text has to paint its cell white to cover the red ellipse in the corner, or the
    // loop below would find that red. This needs SetColor to make the brush solid again after the
    // clear style set above.
    b.Canvas.Brush().SetColor(clWhite);
    b.Canvas.TextOut(0, 0, u"HI");
    int blue = 0;
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x) {
            const uint32_t p = b.At(x, y);
            // Blue on white has equal red and green in each blend, from 0 in pure blue to 0xFF in
            // white, so a difference betrays another colour.
            EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF)
                << "no red in the text at " << x << "," << y;
            blue += p == kBlue;
        }
    // Without this, a text that was not drawn at all would pass the loop.
    EXPECT_GT(blue, 0);
}

TEST(PainterCanvas, PaintsAgainAfterTheSurfaceIsResized) {
    TSurface surface(4, 4);
    TPainterCanvas canvas(&surface);
    canvas.Brush().SetColor(clRed);
    // Drawing once before the resize matters: anything the canvas keeps about the 4 x 4 pixels
    // must be given up when the surface changes size.
    canvas.TextOut(0, 0, u"x");
    surface.SetSize(40, 40);
    canvas.Brush().SetColor(clBlue);
    // Font and brush are both blue, so the pixel at (20, 20) is blue whether the glyph or its
    // background lies there.
    canvas.Font().SetColor(clBlue);
    canvas.TextOut(20, 20, u"x");
    EXPECT_EQ(surface.Pixel(20, 20), kBlue);
    // Pixels answers in the canvas's kind of colour, clBlue, where the surface gives kBlue.
    // Columns end at 39, so 40 is outside and gives -1.
    EXPECT_EQ(canvas.Pixels(20, 20), clBlue);
    EXPECT_EQ(canvas.Pixels(40, 0), -1) << "outside";
}

TEST(PainterCanvas, DrawTextAlignsMeasuresAndWraps) {
    TBoard b;
    // Each character of this font is equally wide, so the widths below are plain multiples of w.
    b.Canvas.Font().SetName(u"Courier New");
    const int32_t w = b.Canvas.TextWidth(u"a");
    const int32_t h = b.Canvas.TextHeight(u"a");
    TRect r = Rect(0, 0, 0, 0);
    EXPECT_EQ(b.Canvas.DrawText(u"ab&c", r, DT_CALCRECT | DT_SINGLELINE), h);
    EXPECT_EQ(r, Rect(0, 0, 3 * w, h)) << "the prefix sign is not shown";
    r = Rect(0, 0, 4 * w, 0);
    // Four characters hold "aa" but not "aa bb", which needs five, so each word gets its own line.
    EXPECT_EQ(b.Canvas.DrawText(u"aa bb cc", r, DT_CALCRECT | DT_WORDBREAK), 3 * h);
    r = Rect(0, 0, 7 * w, 0);
    EXPECT_EQ(b.Canvas.DrawText(u"aa bb cc", r, DT_CALCRECT | DT_WORDBREAK), 2 * h);
    // Seven characters hold "aa bb" but not all eight, giving two lines; the rectangle then
    // shrinks to the longer line, five wide.
    EXPECT_EQ(r.Right, 5 * w);
    r = Rect(0, 0, 4 * w, 0);
    EXPECT_EQ(b.Canvas.DrawText(u"a\tb", r, DT_CALCRECT | DT_EXPANDTABS | DT_NOPREFIX), h);
    // The tab leads to the next stop at column 8, where the b takes the ninth place. Without word
    // wrapping the rectangle grows past the four characters it was given.
    EXPECT_EQ(r.Right, 9 * w);
}

// Each drawing with text flags or an orientation gives exactly the pixels of
// a plain drawing: right-to-left reading orders "!a" as "a!", a right-to-left
// canvas moves the text by its width + 1, options without a rectangle and
// unknown bits change nothing, and ETO_OPAQUE fills even with a clear brush.
TEST(PainterCanvas, TextFlagsAndOrientationGiveThePixelsOfAPlainDrawing) {
    // A right-to-left canvas moves a TextOut whatever the flags, but a TextRect only together with
    // ETO_RTLREADING, as the two rectangle cases show. A case with Moved set expects that shift.
    const struct {
        const char* Name;
        int Flags;
        bool RightToLeft;
        bool InRect;
        bool ClearBrush;
        const char16_t* Text;
        const char16_t* Shown; // drawn plainly at 5, or moved by its width + 1
        bool Moved;
    } cases[] = {
        {"reading order", ETO_RTLREADING, false, false, false, u"!a", u"a!", false},
        {"right-to-left canvas", 0, true, false, false, u"Ab", u"Ab", true},
        {"both", ETO_RTLREADING, true, false, false, u"!a", u"a!", true},
        {"rectangle, left-to-right reading", 0, true, true, false, u"Ab", u"Ab", false},
        {"rectangle, right-to-left reading", ETO_RTLREADING, true, true, false, u"!a", u"a!", true},
        {"options without a rectangle", ETO_OPAQUE | ETO_CLIPPED, false, false, false, u"Ab", u"Ab",
         false},
        {"unknown bits", 0x10 | 0x1000 | 0x40000000, false, true, false, u"Ab", u"Ab", false},
        {"opaque with a clear brush", ETO_OPAQUE, false, true, true, u"Ab", u"Ab", false},
    };
    const TRect box = Rect(3, 2, 57, 18);
    for (const auto& c : cases) {
        TSurface drawn(60, 20);
        TSurface plain(60, 20);
        TPainterCanvas canvas(&drawn);
        TPainterCanvas reference(&plain);
        // Both canvases get the same font and colours; the flags, the orientation and the clear
        // brush then go to the tested one only, so the reference stays a plain drawing.
        for (TCanvas* each : {static_cast<TCanvas*>(&canvas), static_cast<TCanvas*>(&reference)}) {
            each->Font().SetName(u"Arial");
            each->Font().SetColor(clBlue);
            each->Brush().SetColor(clYellow);
        }
        canvas.TextFlags = c.Flags;
        if (c.RightToLeft) canvas.CanvasOrientation = TCanvasOrientation::coRightToLeft;
        if (c.ClearBrush) canvas.Brush().SetStyle(TBrushStyle::bsClear);
        // The width is measured on the reference, whose result no flag or orientation can affect.
        const int32_t x = c.Moved ? 5 + reference.TextWidth(c.Shown) + 1 : 5;
        if (c.InRect) {
            canvas.TextRect(box, 5, 3, c.Text);
            reference.TextRect(box, x, 3, c.Shown);
        } else {
            canvas.TextOut(5, 3, c.Text);
            reference.TextOut(x, 3, c.Shown);
        }
        EXPECT_TRUE(std::equal(drawn.Bits(), drawn.Bits() + 60 * 20, plain.Bits())) << c.Name;
        // Two surfaces left at zero would be equal too, so at least one pixel must have been
        // painted.
        EXPECT_NE(std::count(drawn.Bits(), drawn.Bits() + 60 * 20, 0u), 60 * 20) << c.Name;
    }
}

// DrawText follows its own reading-order flag, never the canvas's text flags
// or orientation.
TEST(PainterCanvas, DrawTextReadsRightToLeftByItsOwnFlagOnly) {
    const auto pixels = [](int textFlags, const char16_t* text, uint32_t flags) {
        TSurface surface(40, 20);
        TPainterCanvas canvas(&surface);
        canvas.TextFlags = textFlags;
        // The orientation goes along with the text flags, so the first check below sets both
        // against a canvas that has neither.
        if (textFlags) canvas.CanvasOrientation = TCanvasOrientation::coRightToLeft;
        TRect r = Rect(2, 2, 38, 18);
        canvas.DrawText(text, r, flags | DT_SINGLELINE);
        return std::vector<uint32_t>(surface.Bits(), surface.Bits() + 40 * 20);
    };
    EXPECT_EQ(pixels(ETO_RTLREADING, u"!a", 0), pixels(0, u"!a", 0));
    EXPECT_EQ(pixels(0, u"!a", DT_RTLREADING), pixels(0, u"a!", 0));
    // Shows that the two orders differ in their pixels; otherwise the checks above would pass even
    // if the flag did nothing.
    EXPECT_NE(pixels(0, u"!a", 0), pixels(0, u"a!", 0));
}

// The pixels of a text drawn black on white by DrawText.
std::vector<uint32_t> DrawnText(const WideString& text, uint32_t flags) {
    TSurface surface(80, 40);
    surface.FillRect(surface.BoundsRect(), kWhite);
    TPainterCanvas canvas(&surface);
    canvas.Font().SetName(u"Courier New");
    // Only glyphs and the underline leave the white, so two results differ just where the ink
    // does.
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect r = Rect(2, 2, 78, 38);
    canvas.DrawText(text, r, flags);
    canvas.SetSurface(nullptr);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 80; ++x)
            pixels.push_back(surface.Pixel(x, y));
    return pixels;
}

TEST(PainterCanvas, DrawTextUnderlinesTheAcceleratorOnly) {
    // One pixel is enough here, as this canvas only measures.
    TSurface measure(1, 1);
    TPainterCanvas m(&measure);
    m.Font().SetName(u"Courier New");
    const int32_t w = m.TextWidth(u"a");
    const std::vector<uint32_t> marked = DrawnText(u"a&bc", DT_SINGLELINE);
    const std::vector<uint32_t> plain = DrawnText(u"abc", DT_SINGLELINE);
    std::set<int32_t> rows;
    int32_t changed = 0;
    for (size_t i = 0; i < marked.size(); ++i)
        if (marked[i] != plain[i]) {
            // DrawnText stores the pixels row by row, 80 to a row, so the remainder is the column
            // and the quotient the row.
            const auto x = static_cast<int32_t>(i % 80);
            rows.insert(static_cast<int32_t>(i / 80));
            // The text starts at column 2 and one character, the a, comes before the b, which
            // therefore takes the columns from 2 + w up to but not including 2 + 2 * w.
            EXPECT_TRUE(x >= 2 + w && x < 2 + 2 * w) << "only under the b: " << x;
            ++changed;
        }
    EXPECT_EQ(rows.size(), 1U) << "a bar of one row";
    // With a single row changed, w changed pixels mean that the bar spans the whole width of the
    // b.
    EXPECT_EQ(changed, w);
    // Nothing underlined: hidden, a literal "&", a trailing "&", a text of several lines.
    const struct {
        const char16_t* Text;
        uint32_t Flags;
        const char16_t* Same;
        uint32_t SameFlags;
    } none[] = {{u"a&bc", DT_SINGLELINE | DT_HIDEPREFIX, u"abc", DT_SINGLELINE},
                {u"a&&bc", DT_SINGLELINE, u"a&bc", DT_SINGLELINE | DT_NOPREFIX},
                {u"ab&", DT_SINGLELINE, u"ab", DT_SINGLELINE},
                {u"a&b\ncd", 0, u"ab\ncd", 0}};
    // Each text must give the very pixels of a partner without an underline. A doubled sign, for
    // instance, shows as one "&", like a single one drawn with DT_NOPREFIX.
    for (const auto& c : none)
        EXPECT_EQ(DrawnText(c.Text, c.Flags), DrawnText(c.Same, c.SameFlags))
            << static_cast<int>(c.Flags);
}

// The rows with a dark pixel in the columns of the first character of the
// text's last line, drawn by DrawText black on white in Liberation Sans Bold
// of 9 pixels, whose hinted accents over capitals rise above its ascent.
std::vector<int32_t> LastLineFirstCharacterRows(const WideString& text, TRect rect,
                                                uint32_t flags) {
    TSurface surface(80, 40);
    surface.FillRect(surface.BoundsRect(), kWhite);
    TPainterCanvas canvas(&surface);
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetHeight(-9);
    canvas.Font().SetStyle({TFontStyle::fsBold});
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    // The last character of the text is measured for the width of the columns searched. This fits
    // only texts whose last line is that one character, drawn from the left edge of the rectangle.
    const int32_t width = canvas.TextWidth(text.substr(text.size() - 1));
    canvas.DrawText(text, rect, flags);
    canvas.SetSurface(nullptr);
    std::vector<int32_t> rows;
    // Rows are added from top to bottom and at most once each, so front() is the highest row with
    // ink and back() the lowest. Pixels paler than 0xA0 are faint edges and do not count.
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = rect.Left; x < rect.Left + width; ++x)
            if ((surface.Pixel(x, y) & 0xFF) < 0xA0) {
                rows.push_back(y);
                break;
            }
    return rows;
}

// An accent over a capital, which the small hinted size lifts above the
// font's ascent, is drawn: a text at the top of its rectangle starts lower by
// as much (and measures as much taller), a centred one keeps its place, and
// a line under another draws its accent into the line above.
TEST(PainterCanvas, DrawTextShowsAnAccentRisingAboveTheAscent) {
    const struct {
        const char* Name;
        const char16_t* Accented;
        const char16_t* Plain;
        TRect Rect;
        uint32_t Flags;
        bool Lowered;
    } cases[] = {
        {"at the top", u"É", u"E", Rect(2, 2, 78, 38), DT_SINGLELINE, true},
        {"centred", u"É", u"E", Rect(2, 2, 78, 38), DT_SINGLELINE | DT_VCENTER, false},
        {"under a line", u" \nÉ", u" \nE", Rect(2, 2, 78, 38), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<int32_t> accented =
            LastLineFirstCharacterRows(c.Accented, c.Rect, c.Flags);
        const std::vector<int32_t> plain = LastLineFirstCharacterRows(c.Plain, c.Rect, c.Flags);
        // front() and back() below may not be called on an empty vector, so a text without ink
        // ends the test here.
        ASSERT_FALSE(plain.empty());
        ASSERT_FALSE(accented.empty());
        // Both texts stand on the same kind of foot, that of the E, so the difference of their
        // lowest rows is how far the accented one was moved down. Adding it to the plain text's
        // top row gives the top of the capital under the accent.
        const int32_t lowered = accented.back() - plain.back();
        EXPECT_EQ(lowered > 0, c.Lowered);
        EXPECT_GE(accented.front(), c.Rect.Top) << "inside the rectangle";
        // The accent, apart from the capital by a row at least.
        EXPECT_LT(accented.front() + 1, plain.front() + lowered);
    }
    TSurface surface(1, 1);
    TPainterCanvas canvas(&surface);
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetHeight(-9);
    canvas.Font().SetStyle({TFontStyle::fsBold});
    TRect accented = Rect(0, 0, 0, 0);
    TRect plain = Rect(0, 0, 0, 0);
    const int32_t height = canvas.DrawText(u"É", accented, DT_CALCRECT | DT_SINGLELINE);
    // A capital without an accent measures the plain text height, so the greater height of the
    // accented one comes from the accent alone.
    EXPECT_EQ(canvas.DrawText(u"E", plain, DT_CALCRECT | DT_SINGLELINE), canvas.TextHeight(u"E"));
    EXPECT_GT(height, plain.Bottom);
    EXPECT_EQ(accented.Bottom, height);
}

// A surface seen as a device context carries the canvas that last handed it
// out, while that canvas lives and still draws on it.
TEST(PainterCanvas, TheDeviceContextCarriesTheCanvasThatHandedItOut) {
    TSurface surface(4, 4);
    TSurface other(4, 4);
    EXPECT_EQ(DeviceContextCanvas(nullptr), nullptr);
    TPainterCanvas first(&surface);
    EXPECT_EQ(DeviceContextCanvas(&surface), nullptr) << "not handed out yet";
    // Handle does two things: it returns the surface and records this canvas as the one that
    // handed it out. Building the canvas alone records nothing, as the check before shows.
    EXPECT_EQ(first.Handle(), &surface);
    EXPECT_EQ(DeviceContextCanvas(&surface), &first);
    {
        TPainterCanvas second(&surface);
        second.Handle();
        EXPECT_EQ(DeviceContextCanvas(&surface), &second);
        first.Handle();
        EXPECT_EQ(DeviceContextCanvas(&surface), &first);
        // Makes second the recorded canvas just before it is destroyed. Were first the recorded
        // one, the end of this block would not test that a dying canvas is forgotten.
        second.Handle();
    }
    // The surface does not fall back to first, although that canvas still lives; it has to call
    // Handle again to be recorded.
    EXPECT_EQ(DeviceContextCanvas(&surface), nullptr) << "the canvas is gone";
    first.Handle();
    // Moving to another surface ends the link with the old one, and the canvas is then recorded on
    // the new one by its next Handle.
    first.SetSurface(&other);
    EXPECT_EQ(DeviceContextCanvas(&surface), nullptr) << "the canvas moved";
    first.Handle();
    EXPECT_EQ(DeviceContextCanvas(&other), &first);
    TRecordingCanvas recording;
    // A recording canvas has no surface to hand out, so its handle is null.
    EXPECT_EQ(recording.Handle(), nullptr);
}

} // namespace
