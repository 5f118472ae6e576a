// The small prompts in German, whose "Abbrechen" is among the longest
// captions of the fourteen languages: F3's "N° :" box shows each button's
// caption clear of its picture.
#include "operator/board_session.h"

namespace operatortest {
namespace {

// The band of the box's buttons, in its coordinates, from its left edge.
constexpr int kButtonsTop = 57, kButtonsHeight = 18;

bool IsCaptionInk(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) < 40 && ((pixel >> 8) & 0xFF) < 40 && (pixel & 0xFF) < 40;
}
// The cancel picture's red and the Ok picture's green.
bool IsRed(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) > 150 && ((pixel >> 8) & 0xFF) < 100 && (pixel & 0xFF) < 100;
}
bool IsGreen(uint32_t pixel) {
    return ((pixel >> 8) & 0xFF) > 120 && ((pixel >> 16) & 0xFF) < 100 && (pixel & 0xFF) < 100;
}

// The columns a picture's colour spans, and whether caption ink lies in them
// or in the two columns after them.
bool CaptionMeetsPicture(const TShot& band, const std::function<bool(uint32_t)>& colour) {
    int first = band.Width, last = -1;
    for (int x = 0; x < band.Width; ++x)
        for (int y = 0; y < band.Height; ++y)
            if (colour(band.At(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    if (last < 0) return true; // no picture seen: not drawn yet
    for (int x = first; x <= std::min(last + 2, band.Width - 1); ++x)
        for (int y = 0; y < band.Height; ++y)
            if (IsCaptionInk(band.At(x, y))) return true;
    return false;
}

TEST_F(BoardSession, F3sBoxInGermanShowsEachCaptionClearOfItsPicture) {
    CopyLanguageFiles();
    WriteUserIni({"MODE_SPEAKER=1", "RANKING_PAGE1_DURATION=3600000", "LANGUAGE=20"});
    StartBoard();
    const TXWindow board = WaitBoardWindow();
    // The start-up settings, titled in German.
    WorkOn(WaitDialog());
    X().Key("Escape");
    WaitDialogGone("the settings closed by Esc");
    WorkOn(board);
    ASSERT_TRUE(WaitUntil([&] { return LeaderOnTop(board); }, "the ranking, the leader on top"));
    X().Key("F3");
    const TXWindow ask = WaitDialog();
    const TScreenRect band{0, kButtonsTop, ask.Rect.Width, kButtonsHeight};
    EXPECT_TRUE(WaitUntil(
        [&] {
            const TShot buttons = GrabIn(ask, band);
            return !CaptionMeetsPicture(buttons, IsRed) && !CaptionMeetsPicture(buttons, IsGreen);
        },
        "OK and Abbrechen clear of their pictures"));
    WorkOn(ask);
    X().Key("Escape");
    WaitDialogGone("the bib box closed by Esc");
}

} // namespace
} // namespace operatortest
