#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/canvas_text.h"
#include "foundation/text_utils.h"
#include "platform/graphics/painter_canvas.h"
#include "platform/graphics/recording_canvas.h"

namespace {

using Lines = std::vector<AnsiString>;

// Every character as wide as the font's size in points, every text twice
// as high: shrinking shows in the widths.
TSize SizedMetric(const TFont& font, const WideString& text) {
    return TSize{font.Size() * static_cast<int32_t>(text.size()), 2 * font.Size()};
}

TEST(CanvasText, DrawTextAtPlacesTheTextByItsAlignment) {
    TRecordingCanvas canvas(FixedTextMetric(10, 12));
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    struct TCase {
        uint8_t Alignment;
        const char* Line; // null: nothing drawn
    };
    for (const TCase c : {TCase{0, "TextOut 100,5"}, TCase{1, "TextOut 80,5"},
                          TCase{2, "TextOut 60,5"}, TCase{3, nullptr}, TCase{255, nullptr}}) {
        canvas.Clear();
        EXPECT_EQ(DrawTextAt(&canvas, 100, 5, u"abcd", c.Alignment), 40);
        if (!c.Line) {
            EXPECT_TRUE(canvas.Lines().empty()) << int{c.Alignment};
            continue;
        }
        ASSERT_EQ(canvas.Lines().size(), 1u);
        EXPECT_EQ(canvas.Lines()[0],
                  AnsiString(c.Line) + " \"abcd\" font=MS Sans Serif,8,clWindowText brush=clear");
    }
    canvas.Clear();
    EXPECT_EQ(DrawTextAt(&canvas, 100, 5, u"abc", 1), 30);
    EXPECT_EQ(canvas.Lines()[0].substr(0, 14), "TextOut 85,5 \"") << "half of 30 from 100";
    canvas.Clear();
    EXPECT_EQ(DrawTextAt(&canvas, 100, 5, u"", 0), 0);
    EXPECT_TRUE(canvas.Lines().empty());
    EXPECT_EQ(DrawTextAt(nullptr, 100, 5, u"abcd", 0), 0);
    EXPECT_EQ(GetTextWidth(nullptr, u"abcd"), 0);
    EXPECT_EQ(GetTextHeight(nullptr, u"abcd"), 0);
    EXPECT_EQ(GetTextWidth(&canvas, u"abcd"), 40);
    EXPECT_EQ(GetTextHeight(&canvas, u"abcd"), 12);
}

TEST(CanvasText, DrawTextInRectKeepsAMarginAndCentresVertically) {
    TRecordingCanvas canvas(FixedTextMetric(10, 12));
    struct TCase {
        uint8_t Alignment;
        TRect Rect;
        const char* Position; // null: nothing drawn
    };
    for (const TCase c :
         {TCase{0, Rect(10, 0, 110, 20), "20,4"}, TCase{1, Rect(10, 0, 110, 20), "40,4"},
          TCase{2, Rect(10, 0, 110, 20), "60,4"}, TCase{2, Rect(10, 10, 110, 16), "60,7"},
          TCase{0, Rect(10, 10, 110, 15), "20,7"}, // -7 / 2 truncates to -3
          TCase{1, Rect(0, 0, 30, 20), "-5,4"}, TCase{3, Rect(10, 0, 110, 20), nullptr}}) {
        canvas.Clear();
        EXPECT_EQ(DrawTextInRect(&canvas, c.Rect, u"abcd", c.Alignment, false), 40);
        if (!c.Position) {
            EXPECT_TRUE(canvas.Lines().empty());
            continue;
        }
        ASSERT_EQ(canvas.Lines().size(), 1u);
        EXPECT_EQ(canvas.Lines()[0],
                  "TextRect " + RectText(c.Rect) + " " + c.Position +
                      " \"abcd\" font=MS Sans Serif,8,clWindowText brush=clWhite");
    }
    EXPECT_EQ(DrawTextInRect(nullptr, Rect(0, 0, 10, 10), u"abcd", 0, true), 0);
}

TEST(CanvasText, AnEmptyTextWithAnOpaqueBrushStillFillsTheRectangle) {
    TRecordingCanvas canvas(FixedTextMetric(10, 12));
    canvas.Brush().SetColor(clYellow);
    EXPECT_EQ(DrawTextInRect(&canvas, Rect(0, 0, 50, 20), u"", 0, true), 0);
    EXPECT_EQ(canvas.Lines(),
              Lines{"TextRect (0,0,50,20) 10,4 \"\" font=MS Sans Serif,8,clWindowText "
                    "brush=clYellow"});

    TSurface surface(60, 30);
    TPainterCanvas painter(&surface);
    painter.Brush().SetColor(clYellow);
    EXPECT_EQ(DrawTextInRect(&painter, Rect(0, 0, 50, 20), u"", 0, false), 0);
    EXPECT_EQ(painter.Pixels(0, 0), clYellow);
    EXPECT_EQ(painter.Pixels(49, 19), clYellow);
    EXPECT_EQ(surface.Pixel(50, 19), 0u);
}

TEST(CanvasText, ShrinkingLowersThePointSizeDownToFourAndKeepsIt) {
    TRecordingCanvas canvas(SizedMetric);
    // At 8 points the margin is 8; "abcde" needs 5 per point.
    EXPECT_EQ(DrawTextInRect(&canvas, Rect(0, 0, 38, 40), u"abcde", 0, true), 30);
    EXPECT_EQ(canvas.Font().Size(), 6);
    EXPECT_EQ(canvas.Lines()[0],
              "TextRect (0,0,38,40) 8,14 \"abcde\" font=MS Sans Serif,6,clWindowText brush=clWhite")
        << "the margin keeps its first value; the height is measured at 6 points";

    canvas.Font().SetSize(8);
    EXPECT_EQ(DrawTextInRect(&canvas, Rect(0, 0, 10, 40), u"abcdefghij", 2, true), 40);
    EXPECT_EQ(canvas.Font().Size(), 4) << "never below 4 points, even when it does not fit";

    canvas.Font().SetSize(8);
    EXPECT_EQ(DrawTextInRect(&canvas, Rect(0, 0, 10, 40), u"abcdefghij", 2, false), 80);
    EXPECT_EQ(canvas.Font().Size(), 8) << "without shrink the font stays";
}

TEST(CanvasText, FitFontToWidthTakesTheLargestSizeThatFits) {
    struct TCase {
        int32_t Size;
        int32_t Width;
        int32_t Fitted;
    };
    // "abcde" needs 5 pixels a point.
    for (const TCase c : {TCase{8, 40, 8}, TCase{8, 39, 7}, TCase{20, 52, 10}, TCase{8, 10, 4},
                          TCase{3, 10, 3}, TCase{1000000, 60, 12}}) {
        TRecordingCanvas canvas(SizedMetric);
        EXPECT_EQ(FitFontToWidth(&canvas, u"abcde", c.Width, c.Size), c.Fitted)
            << c.Size << " in " << c.Width;
        EXPECT_EQ(canvas.Font().Size(), c.Fitted) << "the font keeps the size found";
    }
    EXPECT_EQ(FitFontToWidth(nullptr, u"abcde", 10, 8), 0);
}

// A damaged model's font of a million points fitted to a cell: the steps
// start at the largest size a board could show, so they end (at 4 points:
// the margin, measured at the size given, leaves no room).
TEST(CanvasText, ShrinkingAHugeFontTakesBoundedSteps) {
    int measures = 0;
    TRecordingCanvas canvas([&measures](const TFont& font, const WideString& text) {
        ++measures;
        return SizedMetric(font, text);
    });
    canvas.Font().SetSize(1000000);
    EXPECT_EQ(DrawTextInRect(&canvas, Rect(0, 0, 40, 40), u"abcde", 0, true), 5 * 4);
    EXPECT_LE(measures, kMaximumFitFontSize + 10);
}

// The size found a point at a time: from the size given (at most the
// largest) down to the first one at which the text fits, or the smallest;
// `measures` counts the texts it measured.
int32_t FitStepByStep(const TTextMetric& metric, const TFont& given, const WideString& text,
                      int32_t width, int32_t size, int& measures) {
    TFont font;
    font.Assign(&given);
    size = std::min(size, kMaximumFitFontSize);
    font.SetSize(size);
    while (size > kMinimumFitFontSize && (++measures, metric(font, text).cx > width))
        font.SetSize(--size);
    return size;
}

// Any size a board could be given, fitted to cells of any width: the size a
// point at a time finds, in a number of measures that grows with the
// logarithm of the sizes tried (a damaged model's font, fitted in every cell
// at every repaint, took a thousand measures a cell). The widths grow in
// proportion to the size, as a font's do, or far from it.
TEST(CanvasText, FitFontToWidthFindsTheSizeSteppingFindsInFewMeasures) {
    const struct {
        const char* Name;
        bool InProportion;
        TTextMetric Metric;
    } metrics[] = {
        {"in proportion", true, SizedMetric},
        {"with a fixed part", false,
         [](const TFont& font, const WideString& text) {
             return TSize{400 + font.Size() * static_cast<int32_t>(text.size()), 12};
         }},
        {"with the square", false,
         [](const TFont& font, const WideString& text) {
             const int32_t size = std::min(font.Size(), 10000);
             return TSize{size * size / 8 * static_cast<int32_t>(text.size()), 12};
         }},
    };
    for (const auto& m : metrics)
        for (const int32_t size : {3, 4, 5, 8, 11, 16, 100, 999, 1000, 1001, 1000000, 2000000000})
            for (const int32_t width : {-10, 0, 1, 19, 20, 39, 40, 41, 59, 400, 419, 420, 5000,
                                        5003, 600000, 4999999, 5000000})
                for (const WideString text : {u"", u"1", u"abcde"}) {
                    int measures = 0;
                    TRecordingCanvas canvas([&](const TFont& font, const WideString& t) {
                        ++measures;
                        return m.Metric(font, t);
                    });
                    canvas.Font().SetSize(8);
                    int stepped = 0;
                    const int32_t expected =
                        FitStepByStep(m.Metric, canvas.Font(), text, width, size, stepped);
                    const std::string what = std::string(m.Name) + ", " + std::to_string(size) +
                                             " points in " + std::to_string(width) + ", " +
                                             std::to_string(text.size()) + " characters";
                    EXPECT_EQ(FitFontToWidth(&canvas, text, width, size), expected) << what;
                    EXPECT_EQ(canvas.Font().Size(), expected) << what;
                    // The size given and a guess from the width measured at
                    // it, then at most ten doubling steps from the guess and
                    // ten halvings of the span left over the thousand sizes.
                    EXPECT_LE(measures, 22) << what;
                    // A font's proportion guesses right: never more than a
                    // point at a time, for a cell's sane size too.
                    if (m.InProportion) {
                        EXPECT_LE(measures, stepped) << what;
                    }
                }
}

// The fonts' own widths, in the sizes of a board's texts: the same sizes as a
// point at a time, measuring at most two texts more (the guess from the width
// is a point or two off where hinting rounds the widths).
TEST(CanvasText, FitFontToWidthWithLiberationMetricsFindsTheSizeSteppingFinds) {
    const TTextMetric metric = RealTextMetric();
    int measures = 0;
    TRecordingCanvas canvas([&](const TFont& font, const WideString& text) {
        ++measures;
        return metric(font, text);
    });
    for (const bool bold : {false, true})
        for (const WideString text : {u"14568", u"100000", u"11h16:40.00", u"NOM11001 Prénom"})
            for (const int32_t size : {6, 8, 11, 14, 16, 24, 36, 72})
                for (int32_t width = 4; width <= 400; width += 3) {
                    canvas.Font().SetName(u"Arial");
                    canvas.Font().SetStyle(bold ? TFontStyles{TFontStyle::fsBold} : TFontStyles{});
                    int stepped = 0;
                    const int32_t expected =
                        FitStepByStep(metric, canvas.Font(), text, width, size, stepped);
                    measures = 0;
                    const std::string what = WideToUtf8(text) + (bold ? " bold, " : ", ") +
                                             std::to_string(size) + " points in " +
                                             std::to_string(width);
                    ASSERT_EQ(FitFontToWidth(&canvas, text, width, size), expected) << what;
                    ASSERT_LE(measures, stepped + 2) << what;
                }
}

TEST(CanvasText, WithLiberationMetrics) {
    TRecordingCanvas canvas(RealTextMetric());
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetSize(8);
    EXPECT_EQ(GetTextWidth(&canvas, u"A"), 7);
    EXPECT_EQ(GetTextWidth(&canvas, u"AB"), 14);
    EXPECT_EQ(GetTextHeight(&canvas, u"Wp"), 12);
    EXPECT_EQ(DrawTextAt(&canvas, 100, 0, u"AB", 2), 14);
    EXPECT_EQ(canvas.Lines().back().substr(0, 13), "TextOut 86,0 ");
    const int32_t margin = GetTextWidth(&canvas, u".");
    EXPECT_EQ(margin, 3);
    // "AB" with its margin needs 17 pixels: 16 makes it shrink to 7 points.
    EXPECT_EQ(DrawTextInRect(&canvas, Rect(0, 0, 16, 12), u"AB", 2, true), 12);
    EXPECT_EQ(canvas.Font().Size(), 7);
    EXPECT_EQ(canvas.Lines().back().substr(0, 27), "TextRect (0,0,16,12) 1,1 \"A");
}

} // namespace
