// The classification the board shows: the heats the event ranking takes, the
// filter and the widest zone of the timing program, and the operator's
// choice through the F5 window.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "display/editors/ranking_choice.h"
#include "display/grid/grid_titles.h"
#include "display/live_board.h"
#include "display/modules/text_sources.h"
#include "rankings/kv_classification.h"

namespace {

using testsupport::LiveBoard;

// The event ranking (the standard race's own choice 2) ranks the heats the
// event chooses by FINAL_RANKING_USE_HEAT<n>, none unless set: the race as
// written ranks nobody there while its heat ranking under it ranks heat 2.
TEST(ShownClassification, TheEventRankingTakesTheHeatsTheEventChooses) {
    struct UseCase {
        const char* Name;
        int UseHeat1;
        int UseHeat2;
        int Shown;
        int First;
    };
    const UseCase cases[] = {
        {"no heat chosen", 0, 0, 0, 0},
        {"heat 1 only", 1, 0, 52, 60},
        {"the live heat only", 0, 1, 20, 17},
        {"both heats", 1, 1, 20, 15},
    };
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        fixtures::Race race = fixtures::StandardRace();
        if (c.UseHeat1 != 0) race.Parameters.Set("FINAL_RANKING_USE_HEAT1", 1);
        if (c.UseHeat2 != 0) race.Parameters.Set("FINAL_RANKING_USE_HEAT2", 1);
        LiveBoard board(race);
        board.Load();
        TMediator& m = board.M();
        ASSERT_EQ(m.GetCurrentChoice(), 2);
        ASSERT_NE(m.GetBoard().Tables.HeatClassification, nullptr);
        EXPECT_EQ(m.GetBoard().Tables.HeatClassification->GetItem(1), 17);
        const int shown = m.GetBoard().Tables.ShownClassification->GetCount();
        EXPECT_EQ(shown, c.Shown);
        if (shown > 0) {
            EXPECT_EQ(m.GetBoard().Tables.ShownClassification->GetItem(1), c.First);
        }
    }
}

TEST(ShownClassification, FilterOfTheTimingProgram) {
    fixtures::Race race = testsupport::LiveRace();
    race.TimingParameters.Set("TIMING_CURRENT_CLASSIFICATION", 1);
    race.TimingParameters.Set("TIMING_FILTER_ACTIVE", 1);
    const std::string text = "Premiers\\CR\\0\\CR\\1\\CR\\0\\CR\\1|10";
    race.TimingParameters.Set("TIMING_FILTER_COUNT", static_cast<int>(text.size()));
    race.TimingParameters.Set("TIMING_FILTER_LINE1", text);
    LiveBoard board(race);
    board.Load();
    TMediator& m = board.M();
    EXPECT_EQ(m.GetBoard().FilterName, u"Premiers");
    // Heat 2 finishers among bibs 1 to 10: 5 and 10.
    ASSERT_EQ(m.GetBoard().Tables.ShownClassification->GetCount(), 2);
    EXPECT_EQ(m.GetBoard().Tables.ShownClassification->GetItem(1), 5);
    EXPECT_EQ(m.GetBoard().Tables.ShownClassification->GetItem(2), 10);
}

TEST(ShownClassification, TheFirstOfTheWidestZonesWins) {
    fixtures::Race race = testsupport::LiveRace();
    for (int n = 1; n <= 9; ++n)
        race.TimingParameters.Set("LUMENO_ZONE_WIDTH" + std::to_string(n), 0);
    race.TimingParameters.Set("LUMENO_ZONE_COUNT", 2);
    race.TimingParameters.Set("LUMENO_ZONE1", 10);
    race.TimingParameters.Set("LUMENO_ZONE2", 20);
    race.TimingParameters.Set("LUMENO_ZONE_WIDTH1", 300);
    race.TimingParameters.Set("LUMENO_ZONE_WIDTH2", 300);
    LiveBoard board(race);
    board.Load();
    EXPECT_EQ(board.M().GetBoard().WidestZoneCode, 10);
}

// The F5 window as the key sees it, answering what the test set.
class ScriptedChoice : public TRankingChoice {
public:
    int GetSelectedCode() const override { return Code; }
    bool IsFilterActive() const override { return false; }
    WideString GetFilterText() const override { return u""; }
    void SetCompetitorTable(TKVDbCompetitors* table) override { Table = table; }
    void SetChoices(const std::map<int, WideString>& choices) override { Choices = choices; }
    void SetCaption(const WideString& caption) override { Caption = caption; }
    void Show() override {
        ++Shown;
        Code = CodeOnShow;
    }

    int Code = 0;
    int CodeOnShow = 0;
    int Shown = 0;
    TKVDbCompetitors* Table = nullptr;
    std::map<int, WideString> Choices;
    WideString Caption;
};

TEST(ShownClassification, OperatorChoiceThroughTheRankingDialog) {
    const auto made = std::make_unique<ScriptedChoice>();
    ScriptedChoice* dialog = made.get();
    LiveBoard board;
    board.Load();
    TMediator& m = board.M();
    ASSERT_EQ(m.GetCurrentChoice(), 2);
    const WideString eventRanked = GetTextDataSourceValue(m.GetBoard(), 119);
    m.ShowPage(3);
    dialog->CodeOnShow = 3; // intermediate 1
    ShowRankingParametersDialog(m, *dialog);
    EXPECT_EQ(dialog->Shown, 1);
    EXPECT_EQ(dialog->Table, m.GetBoard().Tables.CompetitorTable);
    const std::map<int, WideString> offered = {
        {0, u"= Alvestro"}, {1, u"Manche"}, {2, u"Epreuve"}, {3, u"Inter 1"}, {4, u"Inter 2"}};
    EXPECT_EQ(dialog->Choices, offered);
    EXPECT_EQ(dialog->Caption, u"Classement (F5)");
    EXPECT_EQ(m.GetCurrentChoice(), 3);
    EXPECT_EQ(m.GetBoard().CurrentPage, 1);
    // The texts that name the classification shown follow the choice as the
    // sources give them: the count of the ranked is the intermediate's; the
    // ranking's label stays "Classement" and the time column's title "Temps"
    // (an intermediate ranking ranks by time).
    EXPECT_EQ(eventRanked, u"20");
    EXPECT_EQ(GetTextDataSourceValue(m.GetBoard(), 119), u"21"); // one more passed the intermediate
    EXPECT_EQ(GetTextDataSourceValue(m.GetBoard(), 91), u"Classement");
    EXPECT_EQ(GetGridColumnTitle(m.GetBoard(), gkClassification, 102), u"Temps");
    // The first entry hands the choice back to the timing program.
    dialog->CodeOnShow = 0;
    ShowRankingParametersDialog(m, *dialog);
    EXPECT_EQ(m.GetCurrentChoice(), 2);
}

} // namespace
