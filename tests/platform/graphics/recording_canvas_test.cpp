/*
 * Drives a recording canvas through drawing calls, with text measured at a fixed 6 by 13 per
 * character, and compares its log, pen position and change count with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/recording_canvas.h"

namespace {

using Lines = std::vector<AnsiString>;

TEST(RecordingCanvas, LogsOneReadableLinePerOperation) {
    TRecordingCanvas canvas(FixedTextMetric(6, 13));
    int changes = 0;
    canvas.OnChange = [&](TObject*) { ++changes; };
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetStyle({TFontStyle::fsBold});
    canvas.Font().SetColor(clNavy);
    canvas.Brush().SetColor(clYellow);
    canvas.FillRect(Rect(0, 0, 10, 5));
    canvas.Pen().SetColor(clRed);
    canvas.Pen().SetWidth(2);
    canvas.Rectangle(1, 2, 3, 4);
    canvas.MoveTo(5, 5);
    canvas.LineTo(9, 5);
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    canvas.TextOut(7, 8, u"Été");
    canvas.TextRect(Rect(0, 0, 40, 20), 2, 3, u"x");
    TRect r = Rect(0, 0, 100, 20);
    // The text is 13 high in a box of 20, so it starts at (20 - 13) / 2 = 3 and its bottom is at 3
    // + 13 = 16.
    EXPECT_EQ(canvas.DrawText(u"one line", r, DT_CENTER | DT_VCENTER | DT_SINGLELINE), 16);
    TBitmap bitmap;
    bitmap.SetSize(4, 3);
    canvas.Draw(10, 20, &bitmap);
    canvas.Pen().SetStyle(TPenStyle::psClear);
    canvas.Ellipse(Rect(0, 0, 4, 4));
    // flags=25 is hexadecimal: 1 + 4 + 0x20. MoveTo gets no line of its own and shows only as the
    // start of "Line".
    EXPECT_EQ(
        canvas.Lines(),
        (Lines{"FillRect (0,0,10,5) brush=clYellow",
               "Rectangle (1,2,3,4) pen=clRed,2 brush=clYellow", "Line 5,5 9,5 pen=clRed,2",
               "TextOut 7,8 \"Été\" font=Arial,8,b,clNavy brush=clear",
               "TextRect (0,0,40,20) 2,3 \"x\" font=Arial,8,b,clNavy brush=clear",
               "DrawText (0,0,100,20) \"one line\" flags=25 font=Arial,8,b,clNavy brush=clear",
               "Draw TBitmap (10,20,14,23)", "Ellipse (0,0,4,4) pen=clear brush=clear"}));
    // "Été" is 3 characters of width 6, though 5 bytes in UTF-8.
    EXPECT_EQ(canvas.PenPos(), Point(7 + 18, 8)) << "TextOut moves the pen past the text";
    EXPECT_EQ(changes, 8) << "each operation; a font, pen or brush change is no drawing";
    EXPECT_EQ(canvas.Handle(), nullptr);
}

} // namespace
