// The program's time infos: penalties by discipline, shootings, captions.
#include "event/db_time_infos.h"

#include <gtest/gtest.h>

#include <climits>

#include "event/event_tables.h"
#include "racedb/kvdb.h"
#include "racedb/time_infos_dialog.h"
#include "support/temp_dir.h"

namespace {

constexpr char kTable[] = "TTIMEINFOS_HEAT1";

// One bib's row in a table of its own: penalty 3000, shootings 1 and 2,
// telemark gate 2000 and jump 1000.
class DbTimeInfosRow {
public:
    explicit DbTimeInfosRow(int discipline) : Infos(0, kTable, 1, discipline) {
        EXPECT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Infos.SetDb(&Db);
        Infos.Create();
        Infos.UpdateCache();
        Infos.SetTimePrecision(5);
        Infos.SetPenalty(7, 3000);
        Infos.SetShot(7, 1, 1);
        Infos.SetShot(7, 2, 2);
        Infos.SetInfoInt(7, TDbTimeInfos::kTelemarkGate, 2000);
        Infos.SetInfoInt(7, TDbTimeInfos::kJump, 1000);
    }

    testsupport::TempDir Dir;
    TKVDb Db;
    TDbTimeInfos Infos;
};

struct PenaltyCase {
    int Discipline;
    int ShotCount;
    int Penalty;
    const char* Shots;
};

TEST(DbTimeInfos, PenaltiesAndShotsByDiscipline) {
    const PenaltyCase cases[] = {
        {31, 2, 3000 + 3 * 500, "1-2"},
        {31, 1, 3000 + 500, "1"},
        {31, 5, 3000 + 3 * 500, "1-2-0-0-0"},
        {31, 0, 3000, ""},
        {9, 2, 2000 + 1000, ""},
        {3, 2, 3000, ""},
        {21, 2, 3000, ""},
    };
    for (const PenaltyCase& c : cases) {
        DbTimeInfosRow row(c.Discipline);
        row.Infos.SetBiathlonPenalty(500, c.ShotCount);
        EXPECT_EQ(row.Infos.GetPenalty(7), c.Penalty) << c.Discipline << " " << c.ShotCount;
        EXPECT_EQ(row.Infos.GetShotsText(7), c.Shots) << c.Discipline << " " << c.ShotCount;
    }
}

// A shot count from a damaged settings file: 2^31 - 1 neither loops two
// billion times nor builds a text of gigabytes.
TEST(DbTimeInfos, HugeShotCountsAndSumsStayBounded) {
    DbTimeInfosRow biathlon(31);
    biathlon.Infos.SetBiathlonPenalty(500, INT_MAX);
    EXPECT_EQ(biathlon.Infos.GetPenalty(7), 3000 + 3 * 500);
    const AnsiString shots = biathlon.Infos.GetShotsText(7);
    EXPECT_TRUE(shots.starts_with("1-2-0-0-0")) << shots;
    EXPECT_LE(shots.size(), 64u);
}

// Telemark gate and jump at their largest stored values: the sum wraps in
// 32 bits as the biathlon penalty does, without a signed overflow.
TEST(DbTimeInfos, HugeTelemarkPenaltiesWrapWithoutOverflow) {
    DbTimeInfosRow telemark(9);
    telemark.Infos.SetInfoInt(7, TDbTimeInfos::kTelemarkGate, 2000000000);
    telemark.Infos.SetInfoInt(7, TDbTimeInfos::kJump, 2000000000);
    EXPECT_EQ(telemark.Infos.GetPenalty(7), static_cast<int>(4000000000U));
}

TEST(DbTimeInfos, ShootingsOutsideOneToFourAreNeitherReadNorWritten) {
    DbTimeInfosRow row(31);
    TDbTimeInfos& infos = row.Infos;
    EXPECT_EQ(infos.GetShot(7, 0), 0);
    EXPECT_EQ(infos.GetShot(7, 5), 0);
    infos.SetShot(7, 0, 9);
    infos.SetShot(7, 5, 9);
    for (int k = 1; k <= 8; ++k)
        EXPECT_NE(infos.GetData(7, k), 9) << k;
    infos.SetShot(7, 4, 3);
    EXPECT_EQ(infos.GetData(7, 5), 3);
    infos.SetGate(7, 2);
    EXPECT_EQ(infos.GetGate(7), 2);
    EXPECT_EQ(infos.GetData(7, 1), 2);
    EXPECT_EQ(infos.GetTelemarkGate(7), 2000);
    EXPECT_EQ(infos.GetJump(7), 1000);
    EXPECT_EQ(infos.NewEditDialog(7, nullptr, false), nullptr);
    const std::vector<std::pair<int, bool>> penaltyColumns{{1, false},  {2, false},  {3, true},
                                                           {21, false}, {22, true},  {23, true},
                                                           {28, true},  {29, false}, {30, true}};
    for (const auto& [type, penalty] : penaltyColumns)
        EXPECT_EQ(infos.IsColumnEditableWhenLocked(type), penalty) << type;
}

// Team 4 of the relay missed 2, 1, 0 and 1 in its four shootings.
TEST(DbTimeInfos, TheRelaysShootingsFromItsFile) {
    testsupport::EventTables event(fixtures::RelayRace());
    ASSERT_TRUE(event.Open());
    TDbTimeInfos infos(0, kTable, 1, 31);
    infos.SetDb(event.Parameters->GetEventExDb());
    ASSERT_TRUE(infos.UpdateCache());
    infos.SetBiathlonPenalty(60000, 4);
    const int column = infos.TKVDbTimeInfos::GetPenalty(4);
    EXPECT_EQ(infos.GetShotsText(4), "2-1-0-1");
    EXPECT_EQ(infos.GetPenalty(4), column + 4 * 60000);
}

// The intermediates' columns take the names of the event of the parameters
// object given (an own one here: the process-wide object has no event open);
// without one, the numbered default.
TEST(DbTimeInfos, CaptionsNameTheEventsIntermediates) {
    testsupport::EventTables event(fixtures::StandardRace());
    ASSERT_TRUE(event.Open());
    TDbTimeInfos infos(0, kTable, 1, 3, event.Parameters.get());
    const std::vector<std::pair<int, WideString>> captions{
        {4, u"Mi-parcours"}, {5, u"Inter 2"}, {1, u"Statut"}, {2, u"Temps"},  {13, u"Vitesse 1"},
        {22, u"Porte"},      {23, u"Tir 1"},  {24, u"Tir 2"}, {26, u"Tir 4"}, {27, u"Porte"},
        {28, u"Saut"},       {29, u"Data8"},  {30, u"Motif"}};
    for (const auto& [type, caption] : captions)
        EXPECT_EQ(infos.GetColumnCaption(type), caption) << type;
    EXPECT_EQ(TDbTimeInfos(0, kTable, 1, 3).GetColumnCaption(4), u"Inter 1");
}

} // namespace
