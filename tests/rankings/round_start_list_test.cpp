// The round managers open the start-list editor through the data layer's
// seam: duels of two or heats of N, the round's rows fixed when its counts
// are known, empty rows kept, on the round's own list.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "racedb/kvdb_start_list.h"
#include "racedb/start_list_dialog.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"
#include "round_events.h"

namespace {

struct Opened {
    WideString Caption;
    int GroupSize, MaxRows;
    bool KeepEmptyRows;
    int Lines;
    bool operator==(const Opened&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Opened& o) {
    return out << o.GroupSize << " x " << o.MaxRows << " keep " << o.KeepEmptyRows << " on "
               << o.Lines << " lines";
}

// Records what the editor was opened with; answers OK.
class RecordingEditor {
public:
    RecordingEditor()
        : FPrevious(SetStartListDialogRunner(
              [this](TKVDbCompetitors&, TKVDbStartList& list, const TKVStartListDialogSettings& s) {
                  Seen = Opened{s.Caption, s.GroupSize, s.MaxRows, s.KeepEmptyRows, list.Count()};
                  return 1;
              })) {}
    ~RecordingEditor() { SetStartListDialogRunner(FPrevious); }
    std::optional<Opened> Seen;

private:
    TKVStartListDialogRunner FPrevious;
};

const WideString kCaption = u"Liste de départ";

TEST(RoundStartList, ParallelRoundsOpenDuelsOfTwoWithTheirRows) {
    const struct {
        int Heat;
        Opened Expected;
    } cases[] = {
        {1, {kCaption, 2, 16, true, 16}}, // 8 duels
        {4, {kCaption, 2, 4, true, 4}},   // the final and the small final
    };
    for (const auto& c : cases) {
        testsupport::RoundEvent event(fixtures::ParallelRace(), false);
        ASSERT_TRUE(event.Open());
        auto manager = event.Parameters->CreateParallelManager(c.Heat, nullptr);
        RecordingEditor editor;
        EXPECT_EQ(manager->EditStartList(), 1) << c.Heat;
        EXPECT_EQ(editor.Seen, c.Expected) << c.Heat;
        // A damaged round (2^39 duels) leaves the list its free length.
        manager->SetRound(40);
        manager->LoadSettings();
        EXPECT_EQ(manager->EditStartList(), 1);
        EXPECT_EQ(editor.Seen->MaxRows, 0);
    }
}

TEST(RoundStartList, SkicrossRoundsOpenHeatsOfNWithTheirRows) {
    const struct {
        int Heat;
        int PerHeat;
        Opened Expected;
    } cases[] = {
        {1, 4, {kCaption, 4, 16, true, 16}}, // 4 heats of 4
        {3, 4, {kCaption, 4, 8, true, 8}},   // the final and the small final
        {1, 0, {kCaption, 1, 0, true, 16}},  // no heat size: free length
    };
    for (const auto& c : cases) {
        fixtures::Race race = fixtures::SkiCrossRace();
        race.Parameters.Set("SKICROSS_NUMBER_BY_SERIE", c.PerHeat);
        testsupport::RoundEvent event(race, false);
        ASSERT_TRUE(event.Open());
        auto manager = event.Parameters->CreateSkicrossManager(c.Heat, nullptr, nullptr);
        RecordingEditor editor;
        EXPECT_EQ(manager->EditStartList(), 1) << c.Heat;
        EXPECT_EQ(editor.Seen, c.Expected) << c.Heat;
    }
}

TEST(RoundStartList, NothingOpensWithoutAnEditorOrAList) {
    testsupport::RoundEvent event(fixtures::ParallelRace(), false);
    ASSERT_TRUE(event.Open());
    auto manager = event.Parameters->CreateParallelManager(1, nullptr);
    EXPECT_EQ(manager->EditStartList(), 0) << "no editor installed";
    RecordingEditor editor;
    TKVManageParallel bare;
    EXPECT_EQ(bare.EditStartList(), 0);
    TKVManageSkicross bareHeats;
    EXPECT_EQ(bareHeats.EditStartList(), 0);
    EXPECT_FALSE(editor.Seen);
}

} // namespace
