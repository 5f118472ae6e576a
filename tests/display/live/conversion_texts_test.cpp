// What the titles and the board's log say of an old live event whose
// conversion the operator declined: that it stays as it is, and what brings
// the question back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "display/live_board.h"
#include "display/modules/text_sources.h"
#include "event/event_tables.h"
#include "support/prompt_script.h"
#include "support/temp_dir.h"
#include "unicode/text/wide_conversions.h"

namespace {

using testsupport::LiveBoard;

const WideString kDeclined = u"Épreuve d'une version 1.xx non convertie (réponse Non) : la "
                             u"question reviendra au prochain démarrage du tableau";

fixtures::Race RaceOfVersion(const std::string& version) {
    return fixtures::VersionedRace(version, testsupport::LiveRace());
}

// The board's log with the date and time of its lines left out.
std::string LogWithoutTimes(const testsupport::StartDirectory& start) {
    const std::string log = testsupport::ReadBytes(start.File("lumeno.log"));
    std::string text;
    for (size_t line = 0, end = 0; line < log.size(); line = end + 1) {
        end = std::min(log.find('\n', line), log.size());
        EXPECT_EQ(log.substr(line, 11), "2026-02-14 ");
        text += log.substr(line + 20, end + 1 - (line + 20));
    }
    return text;
}

// Both titles of the board.
std::vector<WideString> Titles(LiveBoard& board) {
    return {GetTextDataSourceValue(board.M().GetBoard(), 13),
            GetTextDataSourceValue(board.M().GetBoard(), 14)};
}

// After No the board is not blank: both titles say that the event was not
// converted and that the question comes back at the next start, the log
// says it once, and the checks of the live directory neither ask again nor
// write again. The next start asks again, and Yes converts.
TEST(ConversionTexts, AfterNoTheTitlesSayWhyAndTheNextStartAsksAgain) {
    testsupport::PromptScript user; // a question without its step fails
    user.ExpectQuestionAttention(testsupport::kConvertQuestion, false);
    LiveBoard board(RaceOfVersion("1.5"));
    board.Load();
    board.TickUntil([&] { return !user.Asked().empty(); }, TMediator::kDbCheckPeriod + 100);
    EXPECT_TRUE(board.M().GetBoard().ConversionDeclined);
    EXPECT_EQ(Titles(board), std::vector<WideString>(2, kDeclined));
    const std::string logged = "Event001.kvdb : " + WideStringToUTF8(kDeclined) + "\n";
    EXPECT_EQ(LogWithoutTimes(board.Start), logged);
    board.TickUntil([] { return false; }, 3 * TMediator::kDbCheckPeriod);
    EXPECT_EQ(user.Asked().size(), 1u);
    EXPECT_FALSE(board.M().GetBoard().EventLoaded);
    EXPECT_EQ(Titles(board), std::vector<WideString>(2, kDeclined));
    EXPECT_EQ(LogWithoutTimes(board.Start), logged);

    board.NewMediator(); // the board's next start
    user.ExpectQuestionAttention(testsupport::kConvertQuestion, true);
    board.Load();
    board.TickUntil([&] { return user.Asked().size() == 2; }, TMediator::kDbCheckPeriod + 100);
    EXPECT_TRUE(board.M().GetBoard().ConvertingEvent);
    EXPECT_FALSE(board.M().GetBoard().ConversionDeclined);
    EXPECT_TRUE(Titles(board)[0].starts_with(u"Conversion de l'épreuve en version 2.xx : "));
    EXPECT_EQ(LogWithoutTimes(board.Start), logged);
}

// The answer holds for the run, but the board keeps looking at the event:
// once the timing program has converted it (a program of version 2.xx), it
// loads at the next check, and the titles show the event's own.
TEST(ConversionTexts, AnEventConvertedByTheTimingProgramAfterNoLoadsAtTheNextCheck) {
    testsupport::PromptScript user;
    user.ExpectQuestionAttention(testsupport::kConvertQuestion, false);
    LiveBoard board(RaceOfVersion("1.5"));
    board.Load();
    board.TickUntil([&] { return !user.Asked().empty(); }, TMediator::kDbCheckPeriod + 100);
    ASSERT_EQ(Titles(board)[0], kDeclined);
    fixtures::Race converted = RaceOfVersion("2.22");
    converted.WriteOnline = false; // the live database stays as it is
    fixtures::WriteRace(board.Start.Events(), converted);
    EXPECT_NE(board.TickUntil([&] { return board.M().GetBoard().EventLoaded; },
                              TMediator::kDbCheckPeriod + 100),
              -1);
    EXPECT_FALSE(board.M().GetBoard().ConversionDeclined);
    EXPECT_NE(Titles(board)[0], kDeclined);
    EXPECT_FALSE(Titles(board)[0].empty());
    EXPECT_EQ(user.Asked().size(), 1u);
}

} // namespace
