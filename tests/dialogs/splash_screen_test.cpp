// The splash and the about box on a fake clock: the credit lines' prefixes
// (malformed ones too), their fading, the credits painted and grabbed at
// chosen times, the logos growing, a drag, the links, the version check
// started once, and a tick that wraps or goes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controls/kv_button.h"
#include "dialog_grabs.h"
#include "dialogs/splash_screen.h"
#include "platform/graphics/recording_canvas.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/graphic_controls.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/web_address.h"
#include "platform/ui/input.h"
#include "support/loopback_peer.h"
#include "support/modal_script.h"

namespace {

using DrawnLines = std::vector<std::string>;

TKVList2<WideString> CreditList(const std::vector<WideString>& lines) {
    TKVList2<WideString> list;
    // Lines are added in the order given, malformed and empty ones included, so a test's list
    // reaches the box unchanged.
    for (const WideString& line : lines)
        list.Add(line);
    return list;
}

// The texts of the credits as they stand: "x,y "text" font=... brush=...".
DrawnLines TextCalls(TKVDialogCopyright& box) {
    // The canvas records calls instead of drawing and takes a fixed text metric, so the positions
    // compared do not depend on the fonts of the machine.
    TRecordingCanvas canvas(FixedTextMetric(6, 14));
    box.PaintBox->PaintTo(canvas, 0, 0);
    DrawnLines calls;
    // Only the TextRect calls are kept, and each loses everything up to its first ") ", the
    // rectangle, so a kept line begins with the text's "x,y".
    for (const AnsiString& line : canvas.Lines())
        if (line.rfind("TextRect", 0) == 0) calls.push_back(line.substr(line.find(") ") + 2));
    return calls;
}

// A modal result other than mrNone means the box has been closed, by its button or by its own
// timer.
bool IsOpen(TKVDialogCopyright& box) { return box.ModalResult() == mrNone; }

// Keeps the box as a member, so it outlives ShowModal and a test can still read its modal result
// and version verdict after Run has returned.
class AboutBox : public testing::Test {
protected:
    AboutBox() { Application->Initialize(); }
    // Made at the clock's tick, shown modally while step runs.
    void Run(const std::vector<WideString>& credits, const std::function<void()>& step,
             uint32_t autoCloseMs = 0, const AnsiString& versionToCheck = {}) {
        // The box takes its starting time from the fake clock here, so the clock must be set and
        // Now must be 0 before Run. A second Run in one test replaces the box of the first.
        Box = std::make_unique<TKVDialogCopyright>(nullptr, versionToCheck, autoCloseMs,
                                                   CreditList(credits));
        // Set before the first tick, because the version check starts there and sends this name:
        // the request expected below carries "Lumeno%20Board".
        Box->Software->SetCaption(u"Lumeno Board");
        // Queued before ShowModal, which returns only once the box is closed; step must therefore
        // close it, by a click or by moving the clock far enough.
        Script.Form([&](TForm&) { step(); });
        Box->ShowModal();
    }
    // Moves the clock to ms after the box was made and lets the timer act.
    void At(int64_t ms) {
        // The time is absolute while the clock moves by differences: from 2000, At(-5000) advances
        // by -7000. Calling At again with the same time only runs the timer once more.
        Clock.Advance(ms - Now);
        Now = ms;
        Box->TimerTimer(nullptr);
    }

    // The order of the members matters: Installed refers to Clock and so comes after it, and as
    // members are destroyed in reverse, the box goes first, while the fake clock is still
    // installed.
    rtl::TFakeClock Clock;
    rtl::TScopedClock Installed{Clock};
    testsupport::ModalScript Script;
    std::unique_ptr<TKVDialogCopyright> Box;
    // Milliseconds since the box was made. Whoever sets the clock's tick directly must put this
    // back to 0, or the next At moves by a wrong difference.
    int64_t Now = 0;
};

TEST(SplashScreen, ShowsItsLinesAndClosesItselfAfterTwoSeconds) {
    rtl::TFakeClock clock;
    rtl::TScopedClock installed(clock);
    int servicesMade = 0;
    // The maker is shared by the whole program and this one counts in a local variable, so the
    // previous maker has to be put back before the test returns.
    const TVersionServiceMaker previous = SetVersionServiceMaker([&] {
        ++servicesMade;
        return std::unique_ptr<TKVVersionService>();
    });
    testsupport::ModalScript script;
    script.Form([&](TForm& form) {
        auto* box = dynamic_cast<TKVDialogCopyright*>(&form);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Software->Caption(), u"BRIVANA");
        EXPECT_EQ(box->Version->Caption(), u"Version 2.22 - 19/02/2010");
        EXPECT_EQ(box->Comments->Caption(), u"");
        EXPECT_EQ(box->BorderStyle(), TFormBorderStyle::bsNone);
        EXPECT_EQ(box->ClientHeight(), 157) << "only the top part";
        EXPECT_FALSE(box->BtnClose->Visible());
        EXPECT_TRUE(box->ImageTH->Visible());
        EXPECT_FALSE(box->ImageOxel2->Visible());
        testsupport::KeepGrab(*box, "splash.png");
        // The limit is exclusive: at exactly 2000 ms the box stays open, and one millisecond more
        // closes it.
        clock.Advance(2000);
        box->TimerTimer(nullptr);
        EXPECT_TRUE(box->Modal()) << "open at 2000 ms";
        clock.Advance(1);
        box->TimerTimer(nullptr); // closes the box: the modal loop ends
    });
    ShowSplashScreen(u"BRIVANA", u"2.22", u"19/02/2010", u"", u"© Oxel 2010", true, false);
    EXPECT_EQ(script.Taken(), 1);
    EXPECT_EQ(servicesMade, 0) << "the display leaves the version check off";
    SetVersionServiceMaker(previous);
}

TEST(CreditLines, APrefixGivesTheSizeAndTheStyle) {
    // Far longer than the longest text kept, so the expected text is its first kMaxCreditText
    // units.
    const WideString longLine(5000, u'x');
    // The emoji takes two UTF-16 units, the first of them the last unit that fits. A plain cut at
    // kMaxCreditText would keep half of the pair, so the expected text is one unit shorter.
    const WideString cutPair = WideString(kMaxCreditText - 1, u'a') + u"\U0001F600";
    const struct {
        const char* Name;
        WideString Line;
        WideString Text;
        // The plain size is 8 and the prefix's digit is added to it: "<2B>" gives 10 and "<9U>"
        // gives 17. A character that is no digit adds nothing.
        int Size;
        // An inverted line is bold as well, which is why the "*" cases expect both flags.
        bool Bold, Underlined, Inverted;
    } cases[] = {
        {"bold, two points more", u"<2B>Word", u"Word", 10, true, false, false},
        {"inverted: a blank each side", u"<0*>Word", u" Word ", 8, true, false, true},
        {"underlined, nine more", u"<9U>Title", u"Title", 17, false, true, false},
        {"no prefix", u"Plain line", u"Plain line", 8, false, false, false},
        {"a prefix only at the start", u"x<2B>", u"x<2B>", 8, false, false, false},
        {"\"<\" alone", u"<", u"", 8, false, false, false},
        {"\"<x\"", u"<x", u"", 8, false, false, false},
        {"\"<<\"", u"<<", u"", 8, false, false, false},
        {"\"<5\": a size, no text", u"<5", u"", 13, false, false, false},
        {"a prefix without text", u"<3B>", u"", 11, true, false, false},
        {"inverted without text: no blanks", u"<0*>", u"", 8, true, false, true},
        {"unknown size and style", u"<a?>ok", u"ok", 8, false, false, false},
        {"four \"<\"", u"<<<<Text", u"Text", 8, false, false, false},
        {"a very long line, cut", longLine, longLine.substr(0, kMaxCreditText), 8, false, false,
         false},
        {"never half a surrogate pair", cutPair, cutPair.substr(0, kMaxCreditText - 1), 8, false,
         false, false},
    };
    for (const auto& c : cases) {
        // A "<" at the start takes up to four characters, whatever they are: "<<<<Text" leaves
        // "Text" and "<x" leaves nothing. A line shorter than the prefix must not be read past its
        // end.
        const TCreditLine line = ParseCreditLine(c.Line);
        EXPECT_EQ(line.Text, c.Text) << c.Name;
        EXPECT_EQ(line.Size, c.Size) << c.Name;
        EXPECT_EQ(line.Style.Contains(TFontStyle::fsBold), c.Bold) << c.Name;
        EXPECT_EQ(line.Style.Contains(TFontStyle::fsUnderline), c.Underlined) << c.Name;
        EXPECT_EQ(line.Inverted, c.Inverted) << c.Name;
    }
}

TEST(CreditLines, FadingNearTheEdges) {
    // A box of 334 pixels, lines of 21: the bottom zone ends at 313.
    const struct {
        int64_t Y;
        bool Drawn;
        // Shift is added to the line's top. Grey is the level of the fading colour, and -1 says
        // that the line keeps its own colour.
        int Shift, Grey;
    } cases[] = {
        {-1000, false, 0, -1}, {5, false, 0, -1},    {6, true, -24, 204}, {18, true, -12, 102},
        {30, true, 0, 0},      {31, true, 0, -1},    {200, true, 0, -1},  {283, true, 0, 0},
        {296, true, 13, 110},  {307, true, 24, 204}, {308, false, 0, -1}, {5000, false, 0, -1},
    };
    for (const auto& c : cases) {
        // Each fading zone is 30 pixels deep, and the grey rises by 255/30 = 8.5 a pixel. At 18
        // the line is 12 into the top zone: shift -12, grey 102. At 296 it is 13 into the bottom
        // zone, which starts at 313 - 30 = 283: shift 13, grey 110.5 cut to 110. From 25 pixels
        // in, nothing is drawn.
        const TCreditFade fade = FadeCredit(c.Y, 334, 21);
        EXPECT_EQ(fade.Drawn, c.Drawn) << c.Y;
        // A line that is not drawn has no meaningful shift or grey; the table's values for it only
        // fill the columns.
        if (!c.Drawn) continue;
        EXPECT_EQ(fade.Shift, c.Shift) << c.Y;
        EXPECT_EQ(fade.Grey, c.Grey) << c.Y;
    }
}

TEST_F(AboutBox, PaintsEachLineAsItsPrefixSays) {
    Run({u"<2B>Word", u"<0*>Word", u"<", u"<x", u"<<", u"<3B>", u"", WideString(5000, u'y')}, [&] {
        EXPECT_TRUE(Box->BtnClose->Visible());
        EXPECT_EQ(Box->BtnClose->Caption(), u"Fermer");
        EXPECT_EQ(Box->ClientHeight(), 494);
        At(0);
        const DrawnLines calls = TextCalls(*Box);
        ASSERT_EQ(calls.size(), 3u) << "malformed prefixes and empty lines draw nothing";
        // The credits start 111 pixels down. Comparing only the start of the call leaves out
        // whatever the canvas records after the brush.
        EXPECT_EQ(calls[0].rfind("15,111 \"Word\" font=Arial,10,b,clBlack brush=clear", 0), 0u)
            << calls[0];
        EXPECT_NE(calls[1].find("\" Word \" font=Arial,8,b,clWhite brush=clBlack"),
                  std::string::npos)
            << calls[1];
        EXPECT_NE(calls[2].find("\"" + std::string(kMaxCreditText, 'y') + "\""), std::string::npos);
        // Moved up until the inverted line's top is at 18: drawn 12 higher,
        // its background grey, its text still white.
        const int inverted = std::stoi(calls[1].substr(3));
        // From 1500 ms on, the credits rise one pixel every 25 ms, so a scroll of inverted - 18
        // brings this line's top to 18. The line above it has then left the top, which makes this
        // the first call recorded.
        At(1500 + (inverted - 18) * 25);
        const DrawnLines faded = TextCalls(*Box);
        ASSERT_FALSE(faded.empty());
        // The top is 18 - 12 = 6, and the grey of 102 is 66 in hexadecimal, repeated in the three
        // colour parts.
        EXPECT_EQ(faded[0], "15,6 \" Word \" font=Arial,8,b,clWhite brush=$00666666");
        ui::SimulateKey(*Box, VK_ESCAPE);
        EXPECT_TRUE(IsOpen(*Box)) << "Esc is not handled";
        ui::SimulateClick(*Box->BtnClose, 10, 10);
    });
    EXPECT_EQ(Box->ModalResult(), mrOk);
}

TEST_F(AboutBox, CreditsAndLogosAtChosenTimes) {
    const std::vector<WideString> credits{u"<4B>LUMENO BOARD",
                                          u"",
                                          u"<1*>Results for ski races",
                                          u"",
                                          u"<2U>Programming",
                                          u"Anne Martin",
                                          u"Bruno Durand",
                                          u"<",
                                          u"<x",
                                          u"<<",
                                          u"<3B>",
                                          u"",
                                          u"<2U>Timing",
                                          u"Claire Petit",
                                          u"Denis Moreau",
                                          u"Emma Roux",
                                          u"François Blanc",
                                          u"",
                                          u"<2U>Thanks",
                                          u"Gérard Noir",
                                          u"Hélène Vert",
                                          u"Isabelle Gris",
                                          u"Jacques Brun",
                                          u"Karine Rose",
                                          u"Louis Bleu",
                                          u"Marie Jaune",
                                          u"Nicolas Ocre",
                                          u"Odile Mauve",
                                          u"Pierre Lilas",
                                          u"<0*>The end"};
    const struct {
        const char* Grab;
        int64_t Ms;
        // Widths expected of ImageTH and ImageOxel. The first logo is half grown at 400 ms, before
        // the second has begun, and both have their full width by 1050 ms.
        int Partner, Publisher;
    } times[] = {
        {"about-start.png", 0, 0, 0},
        {"about-logos-growing.png", 400, 74, 0},
        {"about-logos-grown.png", 1050, 148, 141},
        {"about-mid-fade.png", 1500 + 93 * 25, 148, 141},
        {"about-after-fade.png", 1500 + 140 * 25, 148, 141},
    };
    Run(credits, [&] {
        for (const auto& t : times) {
            At(t.Ms);
            EXPECT_EQ(Box->ImageTH->Width(), t.Partner) << t.Grab;
            EXPECT_EQ(Box->ImageOxel->Width(), t.Publisher) << t.Grab;
            // Before 1500 ms the quotient is negative or zero, and the scroll stays at 0: at 1050
            // ms it would be -18. The last grab is at 140, past the first line's starting top of
            // 111.
            EXPECT_EQ(Box->Scroll(), std::max<int64_t>(0, (t.Ms - 1500) / 25)) << t.Grab;
            testsupport::KeepGrab(*Box, t.Grab);
        }
        // Mid-fade, the first line (its top at 18) is drawn 12 pixels higher, in grey.
        At(1500 + 93 * 25);
        // The clock has just gone back from scroll 140 to 93, which puts the first line at 111 -
        // 93 = 18 again. Its size is 8 + 4 = 12.
        EXPECT_EQ(TextCalls(*Box).at(0).rfind("15,6 \"LUMENO BOARD\" font=Arial,12,b,$0066"
                                              "6666 brush=clear",
                                              0),
                  0u)
            << TextCalls(*Box).at(0);
        ui::SimulateClick(*Box->BtnClose, 10, 10);
    });
}

TEST_F(AboutBox, ClosesItselfOnceEveryLineHasLeftTheTop) {
    Run({u"One", u"Two", u"Three"}, [&] {
        int64_t ms = 0;
        // The time limit only keeps a box that never closes from looping for ever. Three lines are
        // gone long before: even a scroll of 236 is reached at 7400 ms.
        while (IsOpen(*Box) && ms < 60000) {
            EXPECT_FALSE(Box->CreditsGone());
            // A step of 25 ms is one pixel of scroll, so the box is looked at for each pixel until
            // it closes.
            At(ms += 25);
        }
        EXPECT_TRUE(Box->CreditsGone());
        // The last line left the top: 111 pixels, three lines and 5 more.
        EXPECT_GT(Box->Scroll(), 111 + 3 * 10 + 5);
        EXPECT_LT(Box->Scroll(), 111 + 3 * 40 + 5);
    });
    EXPECT_NE(Box->ModalResult(), mrNone);
}

TEST_F(AboutBox, ATickThatWrapsOrGoesBackNeverClosesIt) {
    const struct {
        const char* Name;
        uint64_t Made;
    } starts[] = {
        {"a fresh clock", 0},
        {"the 32-bit tick wraps", (uint64_t{1} << 32) - 700},
        {"the 64-bit tick wraps", ~uint64_t{0} - 700},
    };
    for (const auto& s : starts) {
        Clock.SetTick(s.Made);
        Now = 0;
        Run({u"One", u"Two"}, [&] {
            At(1000);
            EXPECT_TRUE(IsOpen(*Box)) << s.Name;
            EXPECT_EQ(Box->Scroll(), 0) << s.Name;
            EXPECT_EQ(Box->ImageTH->Width(), 148) << s.Name;
            At(2000);
            // (2000 - 1500) / 25 = 20, the same from all three starts: only the time elapsed since
            // the box was made may count.
            EXPECT_EQ(Box->Scroll(), 20) << s.Name;
            At(-5000); // the clock goes back
            EXPECT_TRUE(IsOpen(*Box)) << s.Name;
            EXPECT_EQ(Box->Scroll(), 0) << s.Name;
            ui::SimulateClick(*Box->BtnClose, 10, 10);
        });
        // The first box left the clock and Now at -5000, so both are set again before the second
        // is made.
        Clock.SetTick(s.Made);
        Now = 0;
        // With no credits the box must not count them as gone and close early; only the 2000 ms
        // given as autoCloseMs end it, here too only once they are exceeded.
        Run(
            {},
            [&] { // the splash's own time
                At(2000);
                EXPECT_TRUE(IsOpen(*Box)) << s.Name;
                At(2001);
                EXPECT_FALSE(IsOpen(*Box)) << s.Name;
            },
            2000);
    }
}

TEST_F(AboutBox, ADragMovesTheCredits) {
    Run({u"One", u"Two", u"Three"}, [&] {
        At(4000);
        // (4000 - 1500) / 25 = 100, the scroll from which the drag starts.
        ASSERT_EQ(Box->Scroll(), 100);
        const struct {
            int Y;
            int64_t Scroll;
        } moves[] = {
            {210, 104}, // down 10: on up by 100 ms
            {160, 64},  // up 50: back down by 1,000 ms
            {0, 0},     // up 160: back to the start, never before it
        };
        ui::SimulateMouseDown(*Box->PaintBox, TMouseButton::mbLeft, 50, 200);
        for (const auto& m : moves) {
            ui::SimulateMouseMove(*Box->PaintBox, 50, m.Y);
            // The clock stands still during the moves, so each change of the scroll comes from the
            // drag alone.
            Box->TimerTimer(nullptr);
            EXPECT_EQ(Box->Scroll(), m.Scroll) << m.Y;
        }
        ui::SimulateMouseUp(*Box->PaintBox, TMouseButton::mbLeft, 50, 0);
        ui::SimulateMouseMove(*Box->PaintBox, 50, 300);
        At(4000 + 250);
        // 250 ms at 25 ms a pixel. The time was held where scrolling begins, not earlier, so the
        // credits move on at once; a drag still active would have added 3000 ms for the move to
        // 300.
        EXPECT_EQ(Box->Scroll(), 10) << "no drag after the release";
        ui::SimulateClick(*Box->BtnClose, 10, 10);
    });
}

TEST_F(AboutBox, TheLogosOpenTheirSites) {
    std::vector<WideString> opened;
    // Takes the place of the real opener while in scope, so the clicks record addresses and start
    // no browser.
    ui::TScopedWebAddressOpener recorder(
        [&](const WideString& address) { opened.push_back(address); });
    Run({u"One"}, [&] {
        // The logos start with no width, so they must have grown before a click at 10,10 can fall
        // on them.
        At(1050);
        ui::SimulateClick(*Box->ImageTH, 10, 10);
        ui::SimulateClick(*Box->ImageOxel, 10, 10);
        ui::SimulateClick(*Box->BtnClose, 10, 10);
    });
    EXPECT_EQ(opened, (std::vector<WideString>{kPartnerSite, kPublisherSite}));
}

TEST_F(AboutBox, TheVersionIsCheckedOnceThroughTheService) {
    testsupport::LoopbackPeer peer;
    // The peer's steps are laid down before the box exists, so it is ready when the first tick
    // sends the request.
    peer.Accept().ReceiveUntil("\r\n\r\n");
    peer.Send("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\n6.0").Close();
    const std::string base = "http://127.0.0.1:" + std::to_string(peer.Port());
    int made = 0;
    const TVersionServiceMaker previous = SetVersionServiceMaker([&] {
        ++made;
        return std::make_unique<THttpVersionService>(base, 20000, 20000);
    });
    std::vector<WideString> opened;
    ui::TScopedWebAddressOpener recorder(
        [&](const WideString& address) { opened.push_back(address); });
    Run(
        {u"One"},
        [&] {
            Script.Result(mrOk); // the new version's box (mode 1 shows it)
            At(10);
            // A second tick while the answer is still due must not start another check; the count
            // of services made shows it.
            At(20);
            // The answer comes through the event loop, which has to be pumped here; the fake clock
            // does not bring it.
            EXPECT_TRUE(net::PumpUntil([&] { return Box->VersionVerdict().has_value(); }, 30000));
            At(30);
            ui::SimulateClick(*Box->BtnClose, 10, 10);
        },
        0, "5.3");
    SetVersionServiceMaker(previous);
    EXPECT_EQ(made, 1) << "asked once, at the first tick";
    ASSERT_TRUE(Box->VersionVerdict());
    // The served 6.0 has a higher major number than the local 5.3, which gives message 826; the
    // mrOk queued for its box then opens the publisher's site.
    EXPECT_EQ(Box->VersionVerdict()->Message, 826);
    EXPECT_EQ(opened, (std::vector<WideString>{kPublisherSite}));
    EXPECT_TRUE(net::PumpUntil([&] { return peer.Idle(); }, 5000));
    EXPECT_EQ(peer.Received().rfind(
                  "GET /media/exe_soft/version.php?software=Lumeno%20Board HTTP/1.1\r\n", 0),
              0u)
        << peer.Received();
}

TEST_F(AboutBox, ClosingBeforeTheAnswerCancelsTheCheck) {
    testsupport::LoopbackPeer peer;
    // The peer reads the request and has no reply to send, so the check is still waiting when the
    // box is closed.
    peer.Accept().ReceiveUntil("\r\n\r\n");
    const std::string base = "http://127.0.0.1:" + std::to_string(peer.Port());
    const TVersionServiceMaker previous = SetVersionServiceMaker(
        [&] { return std::make_unique<THttpVersionService>(base, 20000, 20000); });
    Run(
        {u"One"},
        [&] {
            At(10);
            ui::SimulateClick(*Box->BtnClose, 10, 10);
        },
        0, "5.3");
    EXPECT_TRUE(net::PumpUntil([&] { return peer.Idle(); }, 10000));
    EXPECT_FALSE(Box->VersionVerdict());
    // Freed before the maker is put back and before base and peer go out of scope, so nothing of
    // the request is left when they end.
    Box.reset(); // the request goes with the box: no answer comes to a freed box
    SetVersionServiceMaker(previous);
}

} // namespace
