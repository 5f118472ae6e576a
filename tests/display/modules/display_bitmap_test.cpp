/*
 * Drives one TDisplayBitmap through its picture files, scaling, alignment and logo rotation, with
 * a temporary start directory and a fake clock so that files and time are under the test's
 * control. Results are checked in two ways: real pixels painted into a bitmap where colours
 * matter, and the text lines of a recording canvas where positions matter. Rotation moves on only
 * through Refresh, so those tests advance the clock and refresh before they look at the logo.
 */
#include "display/modules/display_bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "controls/kv_bitmap.h"
#include "display/test_board.h"
#include "foundation/file_utils.h"
#include "foundation/system_utils.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/utf.h"
#include "platform/ui/controls/graphic_controls.h"
#include "png/png_object.h"
#include "support/temp_dir.h"

namespace {

// A BMP of one colour in the start directory; its full name.
WideString WritePicture(const testsupport::TempDir& dir, const std::string& name, int width,
                        int height, TColor color) {
    TBitmap picture;
    picture.Canvas().Brush().SetColor(color);
    picture.SetSize(width, height);
    picture.Canvas().FillRect(TRect{0, 0, width, height});
    picture.SaveToFile(dir.Wide(name));
    // The rotation tests put this full name into the board's logo list; the picture tests drop it
    // and give SetPictureFile a name relative to the start directory.
    return dir.Wide(name);
}

// Row by row from the top, so front() is the top left pixel and two pictures of equal size compare
// pixel for pixel.
std::vector<TColor> Pixels(TBitmap& picture) {
    std::vector<TColor> pixels;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            pixels.push_back(picture.Canvas().Pixels(x, y));
    return pixels;
}

// The order of the members matters: UseStart is built from Dir's path and UseClock from Clock, so
// each must follow its source. Image comes last, after the board it is built on, and is destroyed
// first.
class DisplayBitmapTest : public ::testing::Test {
protected:
    DisplayBitmapTest() : UseStart(Dir.Path().u16string() + u"/"), UseClock(Clock) {}

    // What the module paints into a box of its size.
    std::vector<TColor> Painted() {
        // A new bitmap for each call, so nothing painted earlier can show through.
        TBitmap box;
        box.SetSize(Image.GetPaintBox().Width(), Image.GetPaintBox().Height());
        Image.Paint(box.Canvas());
        return Pixels(box);
    }

    testsupport::TestBoard Board;
    testsupport::TempDir Dir;
    TScopedStartDirectory UseStart;
    rtl::TFakeClock Clock;
    rtl::TScopedClock UseClock;
    TDisplayBitmap Image{Board};
};

TEST_F(DisplayBitmapTest, WidePictureCentredInANarrowBoxStartsLeftOfIt) {
    WritePicture(Dir, "wide.bmp", 400, 100, clRed);
    Image.SetPictureFile(u"wide.bmp");
    Image.GetPaintBox().SetBounds(0, 0, 200, 100);
    Image.SetAlignment(1, 1);
    TRecordingCanvas canvas;
    Image.Paint(canvas);
    // Centring gives (200 - 400) / 2 = -100 for the left edge and -100 + 400 = 300 for the right;
    // the picture is neither shrunk nor moved to 0.
    EXPECT_EQ(canvas.Lines(), std::vector<AnsiString>{"Draw TKVBitmap (-100,0,300,100)"});
}

TEST_F(DisplayBitmapTest, StretchOnOffOnResamplesFromThePictureAsRead) {
    // A 4 x 4 picture of sixteen colours.
    TBitmap original;
    original.SetSize(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            original.Canvas().SetPixels(x, y, MakeColor(40 + 60 * x, 30 + 70 * y, 200 - 50 * x));
    original.SaveToFile(Dir.Wide("tiles.bmp"));
    Image.SetPictureFile(u"tiles.bmp");
    Image.SetStretch(true);
    Image.GetPaintBox().SetBounds(0, 0, 8, 8);
    const std::vector<TColor> large = Painted();
    Image.GetPaintBox().SetBounds(0, 0, 2, 2);
    // Painted for its effect alone: the picture has now been shown at 2 x 2, where most of its
    // sixteen colours are lost.
    Painted();
    Image.SetStretch(false);
    Image.GetPaintBox().SetBounds(0, 0, 4, 4);
    EXPECT_EQ(Painted(), Pixels(original)); // the picture as read, not the 2 x 2 copy
    Image.SetStretch(true);
    Image.GetPaintBox().SetBounds(0, 0, 8, 8);
    // Growing again from the 2 x 2 result would give other pixels than the first enlargement.
    EXPECT_EQ(Painted(), large);
}

TEST_F(DisplayBitmapTest, PngWithAlphaShowsWhiteBehindItsTransparentPart) {
    TBitmap red;
    red.Canvas().Brush().SetColor(clRed);
    red.SetSize(4, 2);
    red.Canvas().FillRect(TRect{0, 0, 4, 2});
    TPNGObject png;
    png.AssignHandle(red, false, 0);
    png.CreateAlpha();
    // Alpha 0 for the left two columns of both rows. Their colour stays red underneath, so white
    // there can come only from blending, while column 2 must still be red.
    for (int y = 0; y < 2; ++y)
        png.GetAlphaScanline(y)[0] = png.GetAlphaScanline(y)[1] = 0;
    png.SaveToFile(Dir.Wide("half.png"));
    Image.SetPictureFile(u"half.png");
    TBitmap& picture = const_cast<TKVBitmap&>(Image.GetPicture());
    ASSERT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.Canvas().Pixels(0, 0), clWhite);
    EXPECT_EQ(picture.Canvas().Pixels(1, 1), clWhite);
    EXPECT_EQ(picture.Canvas().Pixels(2, 0), clRed);
}

TEST_F(DisplayBitmapTest, PictureNamesWithBackslashesAndAnotherCaseAreFound) {
    std::filesystem::create_directory(Dir.Path() / "logos");
    WritePicture(Dir, "logos/sponsor.bmp", 5, 3, clBlue);
    Image.SetPictureFile(u"logos\\SPONSOR.bmp");
    EXPECT_EQ(Image.GetPicture().Width(), 5);
    // The description is the name as given, in capitals and with its backslash, not the path found
    // on disk.
    EXPECT_EQ(Image.GetDescription(), u"LOGOS\\SPONSOR.BMP");
    // The name changes even though no picture could be read.
    Image.SetPictureFile(u"missing.png"); // kept as it was
    EXPECT_EQ(Image.GetPicture().Width(), 5);
    EXPECT_EQ(Image.GetPictureFile(), u"missing.png");
}

TEST_F(DisplayBitmapTest, DamagedPictureFilesKeepThePictureShown) {
    WritePicture(Dir, "good.bmp", 5, 3, clBlue);
    std::string noise(3000, '\0');
    // A fixed formula gives the same bytes on every run; the first is 13, so noise.bmp lacks even
    // the "BM" signature.
    for (size_t n = 0; n < noise.size(); ++n)
        noise[n] = static_cast<char>((n * 7919 + 13) % 251);
    testsupport::WriteBytes(Dir.Path() / "noise.bmp", noise);
    // A right signature followed by 60 bytes of noise, so the reader gets past the first check and
    // meets senseless header fields.
    testsupport::WriteBytes(Dir.Path() / "header.bmp", "BM" + noise.substr(0, 60));
    testsupport::WriteBytes(Dir.Path() / "noise.png", "\x89PNG\r\n\x1a\n" + noise);
    testsupport::WriteBytes(Dir.Path() / "empty.jpg", "");
    for (const char16_t* name : {u"noise.bmp", u"header.bmp", u"noise.png", u"empty.jpg"}) {
        // Reloaded before each damaged file, so the 5 x 3 size below is that of a picture just
        // read.
        Image.SetPictureFile(u"good.bmp");
        Image.SetPictureFile(name);
        EXPECT_EQ(Image.GetPicture().Width(), 5) << rtl::Utf16ToUtf8(name);
        EXPECT_EQ(Image.GetPicture().Height(), 3) << rtl::Utf16ToUtf8(name);
        EXPECT_EQ(Image.GetPictureFile(), name);
    }
}

TEST_F(DisplayBitmapTest, RotationSkipsToLogoOneWhenTheNextIsEmpty) {
    Board.UserLogos = {WritePicture(Dir, "one.bmp", 2, 2, clRed), u"",
                       WritePicture(Dir, "three.bmp", 2, 2, clBlue)};
    Board.UserLogoDuration = 1000;
    Image.SetDisplayType(TDisplayBitmap::kUserLogos);
    Image.GetPaintBox().SetBounds(0, 0, 2, 2);
    // The 100 ticks of 100 add up to ten full durations. At each turn the empty second name sends
    // the rotation back to index 0, so the blue third logo is never reached.
    for (int tick = 0; tick < 100; ++tick) {
        Clock.Advance(100);
        Image.Refresh();
        ASSERT_EQ(Image.GetUserLogoIndex(), 0) << tick;
        ASSERT_EQ(Painted().front(), clRed) << tick;
    }
}

TEST_F(DisplayBitmapTest, RotationWalksTheLogosAndRestartsWhenTheDurationChanges) {
    // Unlike an empty name, a name whose file is missing keeps its turn in the rotation.
    Board.UserLogos = {WritePicture(Dir, "one.bmp", 2, 2, clRed), Dir.Wide("missing.bmp"),
                       WritePicture(Dir, "three.bmp", 2, 2, clBlue)};
    Board.UserLogoDuration = 1000;
    Image.SetDisplayType(TDisplayBitmap::kUserLogos);
    Image.GetPaintBox().SetBounds(0, 0, 2, 2);
    std::vector<int> shown;
    std::vector<int> widths;
    for (int second = 0; second < 6; ++second) {
        Image.Refresh();
        shown.push_back(Image.GetUserLogoIndex());
        // A missing file: an empty box for its turn.
        widths.push_back(Image.GetPicture().Width());
        // One more than the duration, so each following Refresh moves exactly one logo on.
        Clock.Advance(1001);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_EQ(widths, (std::vector<int>{2, 0, 2, 2, 0, 2}));
    // Index 2 was the last shown and only 1001 of the new 5000 have passed, so index 0 below comes
    // from the restart and not from an ordinary step.
    Board.UserLogoDuration = 5000;
    Image.Refresh();
    EXPECT_EQ(Image.GetUserLogoIndex(), 0);
    EXPECT_EQ(Painted().front(), clRed);
}

TEST_F(DisplayBitmapTest, BothLogosWithStretchStandOnAWhitePanel) {
    Image.SetDisplayType(TDisplayBitmap::kBothLogos);
    Image.GetPaintBox().SetBounds(0, 0, 400, 50);
    Image.SetStretch(true);
    Image.SetAlignment(1, 1);
    const int publisher = Board.Logos.GetItemWidth(0);
    const int partner = Board.Logos.GetItemWidth(1);
    // The 15 is three gaps of 5: before the partner logo, between the two and after the publisher
    // logo. The second logo therefore starts at x + 5 + partner + 5.
    const int row = publisher + partner + 15;
    const int x = (400 - row) / 2;
    const int y = (50 - Board.Logos.GetItemHeight(0)) / 2;
    TRecordingCanvas canvas;
    Image.Paint(canvas);
    ASSERT_EQ(canvas.Lines().size(), 3u);
    // Finding the text at position 0 compares only the start of the line; the pen and brush that
    // follow are left to the next check.
    EXPECT_EQ(canvas.Lines()[0].rfind("Rectangle " + RectText(TRect{x, 0, x + row, 50}), 0), 0u)
        << canvas.Lines()[0];
    EXPECT_NE(canvas.Lines()[0].find("clWhite"), AnsiString::npos) << canvas.Lines()[0];
    // Item 1 of the list stands on the left and item 0 on the right, both at their own widths
    // although stretch is on.
    EXPECT_EQ(canvas.Lines()[1], "Draw TPNGObject " + RectText(Bounds(x + 5, y, partner, 32)));
    EXPECT_EQ(canvas.Lines()[2],
              "Draw TPNGObject " + RectText(Bounds(x + partner + 10, y, publisher, 32)));
}

TEST_F(DisplayBitmapTest, ImageSourceCodesShowTheFirstLogo) {
    Image.SetDisplayType(77);
    Image.GetPaintBox().SetBounds(0, 0, 200, 40);
    Image.Refresh();
    TRecordingCanvas canvas;
    Image.Paint(canvas);
    // The logo keeps its 96 x 32 in the top left corner of the 200 x 40 box, as neither stretch
    // nor alignment was set.
    EXPECT_EQ(canvas.Lines(),
              std::vector<AnsiString>{"Draw TPNGObject " + RectText(Bounds(0, 0, 96, 32))});
    EXPECT_EQ(Image.GetDescription(), u"");
}

} // namespace
