// The board as a person sees it: a model of a title over a band, the PC
// clock and the publisher's logo, loaded into a window, refreshed once,
// grabbed offscreen and sampled.
#include <gtest/gtest.h>

#include "display/live/mediator.h"
#include "display/modules/display_model.h"
#include "display/modules/display_text.h"
#include "display/test_board.h"
#include "event/parameters.h"
#include "foundation/file_utils.h"
#include "foundation/scramblers.h"
#include "platform/rtl/clock.h"
#include "platform/ui/grab.h"
#include "support/ini_bytes.h"
#include "support/temp_dir.h"
#include "unicode/controls/uc_controls.h"

namespace {

// Colours hold blue in the high byte, then green, then red: 0x804000 is blue 0x80, green 0x40, red
// 0. It must stay equal to COLOR and PEN_COLOR of Module1 below.
constexpr TColor kBand = 0x804000;

// Pixels of the colour inside the rectangle of the picture.
int CountColor(TBitmap& picture, const TRect& rect, TColor color) {
    int count = 0;
    // Right and bottom are excluded, as in a rectangle's usual meaning: {10, 20, 390, 50} scans
    // 380 by 30 pixels, which is exactly the title's box.
    for (int y = rect.Top; y < rect.Bottom; ++y)
        for (int x = rect.Left; x < rect.Right; ++x)
            count += picture.Canvas().Pixels(x, y) == color ? 1 : 0;
    return count;
}

TEST(BoardGrab, TitleOverABandTheClockAndALogo) {
    testsupport::TestBoard board;
    testsupport::TempDir start;
    // The closing slash is needed, since the model's path is made below by appending the file name
    // directly to the start directory.
    TScopedStartDirectory useStart(start.Path().u16string() + u"/");
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    // A fixed time of day makes the clock's caption predictable to the second.
    testsupport::SetTimeOfDay(clock, 9, 5);

    // The positions and sizes here are the source of every coordinate sampled below, so a change
    // to a box means recomputing its samples. The title's box, y 20 to 49, lies wholly within the
    // band, y 10 to 59, so the letters have the band's colour behind them.
    testsupport::WriteBytes(start.Path() / "plain.ini", testsupport::IniBytes({
                                                            u"[Parameters]",
                                                            u"WIDTH=400",
                                                            u"HEIGHT=140",
                                                            u"COLOR=clBlack",
                                                            u"MODULE_COUNT=4",
                                                            u"MODULE_1=2",
                                                            u"MODULE_2=1",
                                                            u"MODULE_3=1",
                                                            u"MODULE_4=3",
                                                            // The band, then the title over it.
                                                            u"[Module1]",
                                                            u"LEFT=0",
                                                            u"TOP=10",
                                                            u"WIDTH=400",
                                                            u"HEIGHT=50",
                                                            u"COLOR=$00804000",
                                                            u"PEN_COLOR=$00804000",
                                                            u"PEN_WIDTH=1",
                                                            u"[Module2]",
                                                            u"CAPTION=Coupe des Ã‰crins",
                                                            u"LEFT=10",
                                                            u"TOP=20",
                                                            u"WIDTH=380",
                                                            u"HEIGHT=30",
                                                            u"FONT=Arial;16;clWhite;1000",
                                                            u"ALIGNMENT=2",
                                                            u"[Module3]",
                                                            u"DISPLAY_TYPE=1",
                                                            u"LEFT=250",
                                                            u"TOP=80",
                                                            u"WIDTH=150",
                                                            u"HEIGHT=30",
                                                            u"FONT=Arial;14;clYellow;0000",
                                                            u"ALIGNMENT=1",
                                                            u"[Module4]",
                                                            u"DISPLAY_TYPE=1000",
                                                            u"LEFT=0",
                                                            u"TOP=70",
                                                            u"WIDTH=120",
                                                            u"HEIGHT=50",
                                                        }));
    // The loader is given the scrambled copy, not the plain text; nothing after this makes sense
    // without it, hence the assertion.
    ASSERT_TRUE(
        ScrambleFileCopy(start.Wide("plain.ini"), start.Wide("lumeno.ini"), kDisplayModelKey));
    ASSERT_TRUE(LoadDisplay(board, GetStartDirectory() + u"lumeno.ini", false));
    // Modules are numbered from 1, in step with the [Module1] to [Module4] sections, so Get(2) is
    // the title and Get(3) the clock.
    for (int i = 1; i <= board.Modules.Count(); ++i)
        board.Modules.Get(i)->Refresh();
    // Captions are stored as UTF-8 bytes, one character of the file each.
    auto* title = dynamic_cast<TDisplayText*>(board.Modules.Get(2));
    ASSERT_NE(title, nullptr);
    // É is the two UTF-8 bytes C3 89, which stand in the file as the two characters Ã and ‰;
    // loading must join them into one letter again.
    EXPECT_EQ(title->GetLabel().Caption(), u"Coupe des Écrins");
    auto* clockText = dynamic_cast<TDisplayText*>(board.Modules.Get(3));
    ASSERT_NE(clockText, nullptr);
    // The space after the seconds belongs to the expected caption; in a right-aligned box it keeps
    // the last digit off the edge.
    EXPECT_EQ(clockText->GetLabel().Caption(), u"09:05:00 ");

    board.Window.Show();
    const std::unique_ptr<TBitmap> shot = ui::GrabImage(board.Window);
    // The picture must be as large as the model's WIDTH and HEIGHT, so that the board's
    // coordinates can be used as pixel positions unchanged.
    ASSERT_EQ(shot->Width(), 400);
    ASSERT_EQ(shot->Height(), 140);
    TBitmap& picture = *shot;
    // The band where no letter is, and the title's white letters on it.
    EXPECT_EQ(picture.Canvas().Pixels(2, 12), kBand);
    // The band spans x 0 to 399 and y 10 to 59, so both samples lie two pixels in from opposite
    // corners and outside the title's box.
    EXPECT_EQ(picture.Canvas().Pixels(397, 57), kBand);
    // A low bound rather than an exact count, because the number of pure white pixels depends on
    // the font and on how its edges are drawn.
    EXPECT_GT(CountColor(picture, TRect{10, 20, 390, 50}, clWhite), 50);
    // The ten rows above the band must stay free of its colour, which catches a band drawn too
    // high or with too thick a pen.
    EXPECT_EQ(CountColor(picture, TRect{0, 0, 400, 10}, kBand), 0);
    // The clock's yellow digits, right-aligned in their box.
    EXPECT_GT(CountColor(picture, TRect{300, 80, 400, 110}, clYellow), 30);
    // The clock's box starts at x 250; text aligned to the left would put yellow in these first 40
    // columns.
    EXPECT_EQ(CountColor(picture, TRect{250, 80, 290, 110}, clYellow), 0);
    // The publisher's logo: its blue face inside a white frame, 5 pixels in.
    EXPECT_EQ(picture.Canvas().Pixels(5, 70), 0x8C4A10);
    EXPECT_EQ(picture.Canvas().Pixels(7, 72), clWhite);
    // One pixel left of the logo's first column is still inside the module's box, x 0 to 119, yet
    // shows the board's own black: the logo does not fill its box.
    EXPECT_EQ(picture.Canvas().Pixels(4, 70), clBlack);
    // The board is declared first and so destroyed last, after the clock and the start directory;
    // clearing here removes the modules while both are still in place.
    board.ClearModules();
    // The parameters object is process-wide and outlives the test's locals, so it is released by
    // hand to keep its state out of later tests.
    ReleaseParametersInstance();
}

} // namespace
