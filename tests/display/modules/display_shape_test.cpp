/*
 * Tests the shape module through its model section: visibility driven by a text source, the shape
 * codes, and the pen width. The fixture writes ini lines to a file, attaches the section to it and
 * loads the shape; tests then refresh, paint or save that shape and read the keys back from the
 * same ini object.
 */
#include "display/modules/display_shape.h"

#include <gtest/gtest.h>

#include "display/modules/text_sources.h"
#include "display/test_board.h"
#include "platform/graphics/bitmap.h"
#include "platform/ui/controls/graphic_controls.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_parameters.h"
#include "support/ini_bytes.h"
#include "support/temp_dir.h"

namespace {

class DisplayShapeTest : public ::testing::Test {
protected:
    // The shape's section read from an ini file of these lines.
    void LoadLines(std::initializer_list<std::u16string> lines) {
        testsupport::WriteBytes(Dir.Path() / "model.ini", testsupport::IniBytes(lines));
        // On a second call this destroys the previous ini file while Section still points to it,
        // so the new one must be attached before Section is used again.
        Ini = std::make_unique<TKVIniFile>(Dir.Wide("model.ini"));
        Section.SetIniFile(Ini.get());
        Shape.Load(Section);
    }

    testsupport::TempDir Dir;
    std::unique_ptr<TKVIniFile> Ini;
    TKVDbParameters Section{0, "TPARAMETERS", "Module1"};
    testsupport::TestBoard Board;
    // Holds on to the board it is given, so it is declared after Board and destroyed before it.
    TDisplayShape Shape{Board};
};

TEST_F(DisplayShapeTest, FollowsItsSourceTickByTick) {
    WideString running;
    // Only source 95 follows the variable, which is captured by reference so that each tick sees
    // the latest text. Any other code would give "x" and keep the shape visible.
    Board.SetTextSourceReader([&](int code) { return code == 95 ? running : u"x"; });
    LoadLines({u"[Module1]", u"WIDTH=10", u"HEIGHT=10", u"VISIBLE=95"});
    Shape.Show();
    const std::pair<WideString, bool> ticks[] = {
        {u"", false}, {u"", false}, {u"En course", true}, {u"", false}};
    for (const auto& [text, visible] : ticks) {
        running = text;
        Shape.Refresh();
        EXPECT_EQ(Shape.GetShapeControl().Visible(), visible) << "source \"" << text.size();
    }
    // Without a source it stays as the source left it.
    Shape.SetVisibleSource(0);
    running = u"back";
    Shape.Refresh();
    EXPECT_FALSE(Shape.GetShapeControl().Visible());
}

TEST_F(DisplayShapeTest, UnknownShapeCodeLoadsAsTheControlsShapeAndSavesZero) {
    LoadLines({u"[Module1]", u"SHAPE=5", u"PEN_WIDTH=2"});
    EXPECT_EQ(Shape.GetShapeControl().Shape(), TShapeType::stRectangle);
    EXPECT_EQ(Shape.GetDescription(), u"RECT");
    ASSERT_TRUE(Shape.Save(Section));
    // The unknown 5 is not kept: saving writes the code of the rectangle actually shown.
    EXPECT_EQ(Ini->ReadString(u"Module1", u"SHAPE", u""), u"0");
    // Doubling the board leaves the pen at 2, as rescaling does not touch its width.
    Shape.Rescale(10, 20, 10, 20);
    EXPECT_EQ(Shape.GetShapeControl().Pen().Width(), 2);
}

TEST_F(DisplayShapeTest, ShapeCodesAndDescriptions) {
    const std::tuple<std::u16string, TShapeType, WideString> cases[] = {
        {u"SHAPE=0", TShapeType::stRectangle, u"RECT"},
        {u"SHAPE=1", TShapeType::stRoundRect, u"ROUND RECT"},
        {u"SHAPE=2", TShapeType::stEllipse, u"ELLIPSE"},
    };
    for (const auto& [line, shape, description] : cases) {
        // The same shape object is loaded each time, so every load must replace the shape of the
        // one before.
        LoadLines({u"[Module1]", line});
        EXPECT_EQ(Shape.GetShapeControl().Shape(), shape);
        EXPECT_EQ(Shape.GetDescription(), description);
        ASSERT_TRUE(Shape.Save(Section));
        EXPECT_EQ(u"SHAPE=" + Ini->ReadString(u"Module1", u"SHAPE", u""), line);
    }
}

TEST_F(DisplayShapeTest, PenOfWidthZeroDrawsOnePixelAndIsKeptAsZero) {
    LoadLines({u"[Module1]", u"WIDTH=10", u"HEIGHT=8", u"COLOR=clWhite", u"PEN_COLOR=clBlack",
               u"PEN_WIDTH=0"});
    TBitmap picture;
    // Red is neither the pen's nor the fill's colour, so a pixel the shape leaves unpainted fails
    // the checks. In 10 x 8 pixels the corners are (0, 0) and (9, 7); one step inside must already
    // be white, which limits the border to one pixel.
    picture.Canvas().Brush().SetColor(clRed);
    picture.SetSize(10, 8);
    Shape.GetShapeControl().PaintTo(picture.Canvas(), 0, 0);
    EXPECT_EQ(picture.Canvas().Pixels(0, 0), clBlack);
    EXPECT_EQ(picture.Canvas().Pixels(9, 7), clBlack);
    EXPECT_EQ(picture.Canvas().Pixels(1, 1), clWhite);
    EXPECT_EQ(picture.Canvas().Pixels(8, 6), clWhite);
    ASSERT_TRUE(Shape.Save(Section));
    EXPECT_EQ(Ini->ReadString(u"Module1", u"PEN_WIDTH", u""), u"0");
}

} // namespace
