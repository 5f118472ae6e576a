#include "display/modules/display_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/modules/text_sources.h"
#include "display/test_board.h"
#include "foundation/canvas_text.h"
#include "foundation/text_utils.h"
#include "platform/graphics/font_engine.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/rtl/clock.h"
#include "platform/ui/grab.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb_parameters.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_controls.h"

namespace {

// Every character is as wide as the font's size in points, so fitting is
// plain arithmetic: a 200-pixel label holds 10 characters at 20 points.
TSize SizeWideCharacters(const TFont& font, const WideString& text) {
    return TSize{static_cast<int32_t>(text.size()) * font.Size(), font.Size()};
}

class DisplayTextTest : public ::testing::Test {
protected:
    DisplayTextTest() : UseClock(Clock), Measure(&SizeWideCharacters) {
        Board.SetTextSourceReader([this](int code) { return code == 13 ? Source : WideString(); });
        // Start just before the 32-bit tick wraps: deadlines must survive it.
        Clock.SetTick(0xFFFFFC00u);
        Text.SetMeasureCanvas(&Measure);
        Text.GetLabel().SetBounds(0, 0, 200, 30);
        Text.SetNominalFontSize(20);
        Text.SetDisplayType(13);
    }
    int ShownSize() { return Text.GetLabel().Font().Size(); }
    void Tick(int ms) {
        Clock.Advance(ms);
        Text.Refresh();
    }

    testsupport::TestBoard Board;
    WideString Source = u"ABC";
    rtl::TFakeClock Clock;
    rtl::TScopedClock UseClock;
    TRecordingCanvas Measure;
    TDisplayText Text{Board};
};

TEST_F(DisplayTextTest, RightAlignedSourceTextKeepsOneTrailingBlank) {
    const std::pair<TAlignment, WideString> cases[] = {
        {TAlignment::taRightJustify, u"ABC "},
        {TAlignment::taLeftJustify, u"ABC"},
        {TAlignment::taCenter, u"ABC"},
    };
    for (const auto& [alignment, shown] : cases) {
        Text.GetLabel().SetAlignment(alignment);
        Text.SetDisplayType(13);
        Tick(100);
        EXPECT_EQ(Text.GetLabel().Caption(), shown);
    }
}

TEST_F(DisplayTextTest, WideValueShrinksToTheLargestFittingSizeAndGrowsBack) {
    Source = u"ABCDEFGHIJKL"; // 12 characters: 16 points fit 192 pixels
    Tick(0);
    EXPECT_EQ(Text.GetLabel().Caption(), u"ABCDEFGHIJKL");
    EXPECT_EQ(ShownSize(), 16);
    Source = u"ABCDEFGHIJ"; // exactly the width at 20 points
    Tick(100);
    EXPECT_EQ(ShownSize(), 20);
}

// A source whose text changes every second, as the PC clock's does, over
// three times as many ticks as the font engine keeps widths: what it keeps
// stays within its bound (each new text was kept, about 12 KB a minute for
// the whole race day).
TEST_F(DisplayTextTest, ATextChangingEverySecondKeepsTheMeasuredWidthsBounded) {
    Text.SetMeasureCanvas(nullptr); // the label's own canvas: the font engine
    size_t most = 0;
    for (size_t second = 0; second < 3 * kMaxMeasuredTexts; ++second) {
        Source = Utf8ToWide(std::to_string(10 + second / 3600) + ":" +
                            std::to_string(10 + second / 60 % 60) + ":" +
                            std::to_string(10 + second % 60));
        Tick(1000);
        most = std::max(most, MeasuredTextCount());
    }
    EXPECT_EQ(Text.GetLabel().Caption(), Source);
    EXPECT_LE(most, kMaxMeasuredTexts);
}

TEST_F(DisplayTextTest, UnchangedTextIsMeasuredAgainOnlyAfterTwoSeconds) {
    Source = u"ABCDEFGHIJKL";
    Tick(0);
    Text.GetLabel().Font().SetSize(20); // as a Save leaves it
    Tick(1999);
    EXPECT_EQ(ShownSize(), 20);
    Tick(1);
    EXPECT_EQ(ShownSize(), 16);
}

TEST_F(DisplayTextTest, ShrinkingStopsAtFourPointsAndStillShowsTheText) {
    Text.GetLabel().SetWidth(0); // a module without WIDTH
    Tick(0);
    EXPECT_EQ(ShownSize(), TDisplayText::kMinimumFontSize);
    EXPECT_EQ(Text.GetLabel().Caption(), u"ABC");
}

TEST_F(DisplayTextTest, DamagedHugeSizeIsFittedInBoundedSteps) {
    Text.SetNominalFontSize(2000000000);
    int measures = 0;
    TRecordingCanvas counting([&measures](const TFont& font, const WideString& text) {
        ++measures;
        return SizeWideCharacters(font, text);
    });
    Text.SetMeasureCanvas(&counting);
    Tick(0);
    EXPECT_EQ(ShownSize(), 66); // 3 characters of 66 pixels in 200
    EXPECT_LE(measures, TDisplayText::kMaximumFitSize);
}

TEST_F(DisplayTextTest, SaveWritesTheNominalSizeOfAShrunkText) {
    Source = u"ABCDEFGHIJKL";
    Text.GetLabel().Font().SetName(u"Arial");
    Tick(0);
    ASSERT_EQ(ShownSize(), 16);
    testsupport::TempDir dir;
    TKVIniFile ini(dir.Wide("model.ini"));
    TKVDbParameters section(0, "TPARAMETERS", "Module1");
    section.SetIniFile(&ini);
    ASSERT_TRUE(Text.Save(section));
    EXPECT_EQ(ini.ReadString(u"Module1", u"FONT", u""), u"Arial;20;clWindowText;0000");
    EXPECT_EQ(ini.ReadString(u"Module1", u"DISPLAY_TYPE", u""), u"13");
}

TEST_F(DisplayTextTest, ChangeFontSizeTakesEffectAtTheNextTick) {
    Source = u"ABCDEFGHIJKL";
    Tick(0);
    Text.ChangeFontSize(+1);
    EXPECT_EQ(Text.GetNominalFontSize(), 21);
    Tick(100); // not 2 s later: the text is fitted again at once
    EXPECT_EQ(ShownSize(), 16);
    Source = u"ABC";
    Tick(100);
    EXPECT_EQ(ShownSize(), 21);
}

TEST_F(DisplayTextTest, UserTextReachesTheLabelWithinTwoSeconds) {
    Text.SetDisplayType(TEXT_SOURCE_USER_TEXT);
    Board.UserText = u"Bienvenue";
    Tick(0);
    EXPECT_EQ(Text.GetLabel().Caption(), u"Bienvenue");
    Board.UserText = u"Pause";
    Tick(1900);
    EXPECT_EQ(Text.GetLabel().Caption(), u"Bienvenue");
    Tick(100);
    EXPECT_EQ(Text.GetLabel().Caption(), u"Pause");
    EXPECT_EQ(ShownSize(), 20); // the user text is not fitted
}

TEST_F(DisplayTextTest, FixedCaptionIsLeftAsItIs) {
    Text.SetDisplayType(TEXT_SOURCE_FIXED);
    Text.GetLabel().SetCaption(u"Slalom géant");
    Tick(5000);
    EXPECT_EQ(Text.GetLabel().Caption(), u"Slalom géant");
    EXPECT_EQ(Text.GetDescription(), u"\"Slalom géant\"");
}

TEST_F(DisplayTextTest, RescaleScalesTheGeometryAndTheNominalSize) {
    Text.GetLabel().SetBounds(100, 50, 200, 30);
    Text.SetNominalFontSize(10);
    Text.Rescale(800, 1024, 600, 768);
    EXPECT_EQ(Text.GetLabel().BoundsRect(), (TRect{128, 64, 128 + 256, 64 + 38}));
    EXPECT_EQ(Text.GetNominalFontSize(), 12);
    EXPECT_EQ(ShownSize(), 12);
}

TEST_F(DisplayTextTest, AmpersandIsDrawnAsItself) {
    Text.SetDisplayType(TEXT_SOURCE_FIXED);
    Text.GetLabel().SetCaption(u"R&D");
    TRecordingCanvas canvas;
    Text.GetLabel().PaintTo(canvas, 0, 0);
    ASSERT_FALSE(canvas.Lines().empty());
    const AnsiString& line = canvas.Lines().back();
    EXPECT_NE(line.find("\"R&D\""), AnsiString::npos) << line;
    const size_t flags = line.find("flags=");
    ASSERT_NE(flags, AnsiString::npos);
    EXPECT_TRUE(std::stoul(line.substr(flags + 6), nullptr, 16) & DT_NOPREFIX) << line;
}

// The rows of the label's picture with a light pixel in the columns of its
// text's first letter, its own colour white on the navy board.
std::vector<int> FirstLetterRows(const WideString& text) {
    testsupport::TestBoard board;
    board.Window.SetBounds(0, 0, 800, 60);
    board.Window.SetColor(clNavy);
    board.SetTextSourceReader([&](int) { return text; });
    TDisplayText title(board);
    title.SetParent(&board.Window);
    TUcLabel& label = title.GetLabel();
    label.SetBounds(10, 6, 600, 30);
    label.Font().SetName(u"Arial");
    label.Font().SetSize(16);
    label.Font().SetStyle({TFontStyle::fsBold});
    label.Font().SetColor(clWhite);
    title.SetNominalFontSize(16);
    title.SetDisplayType(13);
    title.Refresh();
    EXPECT_LT(label.Font().Size(), 10) << "not brought down";
    board.Window.Show();
    const std::unique_ptr<TBitmap> shot = ui::GrabImage(label);
    label.Canvas().Font().Assign(&label.Font());
    const int letter = GetTextWidth(&label.Canvas(), text.substr(0, 1));
    std::vector<int> rows;
    for (int y = 0; y < shot->Height(); ++y)
        for (int x = 0; x < letter; ++x)
            if ((shot->Canvas().Pixels(x, y) & 0xFF) > 0x60) { // its red
                rows.push_back(y);
                break;
            }
    return rows;
}

// The title of the 800 x 600 board (600 x 30 pixels, Arial 16 bold) given a
// long text, which it shows in a smaller size: the accent of a capital
// letter at its start stays on screen, above the letter, which comes lower
// for it.
TEST(DisplayTextPicture, AShrunkTextKeepsTheAccentOfItsCapital) {
    const WideString rest = u"preuve d'une version 1.xx non convertie (réponse Non) : la question "
                            u"reviendra au prochain démarrage du tableau";
    const std::vector<int> plain = FirstLetterRows(u"E" + rest);
    const std::vector<int> accented = FirstLetterRows(u"É" + rest);
    ASSERT_FALSE(plain.empty());
    ASSERT_FALSE(accented.empty());
    const int lowered = accented.back() - plain.back();
    EXPECT_GE(lowered, 0);
    EXPECT_LT(accented.front() + 1, plain.front() + lowered) << "no accent above the capital";
}

TEST(DisplayTextDescription, NamesTheSourceOrNothing) {
    const std::pair<int, WideString> cases[] = {
        {TEXT_SOURCE_USER_TEXT, u"USER TEXT"},
        {1, u"LABEL : PC CLOCK"},
        {119, u"VALUE : CLASSIFIED"},
        {500, u""},
    };
    for (const auto& [code, description] : cases) {
        testsupport::TestBoard board;
        TDisplayText text(board);
        text.SetDisplayType(code);
        EXPECT_EQ(text.GetDescription(), description) << code;
    }
}

} // namespace
