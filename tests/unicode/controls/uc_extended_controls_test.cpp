/*
 * Draws extended controls onto a recording canvas, which keeps its drawing calls as lines of text,
 * and looks for the expected call with its coordinates among them. The panel and image tests need
 * no parent or window, as PaintTo is called on them directly. The last test compares class names
 * and gives each control a wide hint and a parent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/recording_canvas.h"
#include "unicode/controls/uc_controls.h"
#include "unicode/controls/uc_extended_controls.h"

namespace {

// True when the part occurs within at least one recorded line, so an expectation can name just the
// piece of a call that matters. The order and number of calls are not checked.
bool Logged(const TRecordingCanvas& canvas, const AnsiString& part) {
    const auto& lines = canvas.Lines();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const AnsiString& line) { return line.find(part) != AnsiString::npos; });
}

TEST(UcPanel, DrawsItsWideCaptionWholeOnOneCentredLine) {
    TUcPanel panel(nullptr);
    panel.SetBounds(0, 0, 200, 41);
    panel.SetCaption(u"Ωmega – 結果\tΣ");
    TRecordingCanvas canvas(FixedTextMetric(7, 13));
    panel.PaintTo(canvas, 0, 0);
    // The face inside the raised bevel, then the caption 13 high, centred.
    EXPECT_TRUE(Logged(canvas, "FillRect (1,1,199,40)")) << canvas.Lines().size();
    // The face runs from 1 to 40, which is 39 high; (39 - 13) / 2 = 13 lies above the caption,
    // giving 1 + 13 = 14 to 27.
    EXPECT_TRUE(Logged(canvas, "DrawText (1,14,199,27) \"Ωmega – 結果\tΣ\" flags=45"));
}

TEST(UcImage, HoldsAWidePictureDrawnAtItsPlace) {
    TUcImage image(nullptr);
    image.SetBounds(0, 0, 60, 40);
    EXPECT_EQ(image.Picture().ClassName(), u"TUcPicture");
    TBitmap bitmap;
    bitmap.SetSize(20, 10);
    image.Picture().SetGraphic(&bitmap);
    // Centred, a 20 x 10 bitmap in 60 x 40 starts at (60 - 20) / 2 = 20 and (40 - 10) / 2 = 15.
    // The last case sets both flags and shows that Stretch wins over Center.
    const struct {
        bool Center, Stretch;
        const char* Drawn;
    } cases[] = {
        {false, false, "(0,0,20,10)"}, {true, false, "(20,15,40,25)"}, {true, true, "(0,0,60,40)"}};
    for (const auto& c : cases) {
        image.SetCenter(c.Center);
        image.SetStretch(c.Stretch);
        TRecordingCanvas canvas;
        image.PaintTo(canvas, 0, 0);
        EXPECT_TRUE(Logged(canvas, AnsiString("Draw TBitmap ") + c.Drawn)) << c.Drawn;
    }
    image.Picture().SetGraphic(nullptr);
    // A fresh canvas, as the log of an earlier one would still hold its bitmap lines.
    TRecordingCanvas empty;
    image.PaintTo(empty, 0, 0);
    EXPECT_FALSE(Logged(empty, "Draw "));
}

TEST(UcExtendedControls, EachIsItsPlatformControlUnderItsWideName) {
    TUcForm form(nullptr);
    const std::pair<TControl*, const char16_t*> controls[] = {
        {new TUcShape(&form), u"TUcShape"}, {new TUcPaintBox(&form), u"TUcPaintBox"},
        {new TUcBevel(&form), u"TUcBevel"}, {new TUcSplitter(&form), u"TUcSplitter"},
        {new TUcPanel(&form), u"TUcPanel"}, {new TUcControlBar(&form), u"TUcControlBar"},
        {new TUcImage(&form), u"TUcImage"},
    };
    for (const auto& [control, name] : controls) {
        EXPECT_EQ(control->ClassName(), name);
        control->Hint = u"Épreuve|Ωmega";
        control->SetParent(&form);
    }
}

} // namespace
