// Category sets and files: which file an event takes, what a copy, a missing
// file and a locked event do to its categories, and a competitor's category.
#include <gtest/gtest.h>

#include "event/category_sets.h"
#include "event/event_tables.h"
#include "fixtures/category_file.h"
#include "fixtures/database_dump.h"
#include "racedb/timing_program.h"

namespace {

using testsupport::EventTables;

// The order matters: the value is used as an index into the tables of expected names and stamps in
// TheEventTakesItsFile.
enum class Outcome { Loaded, Cleared, Kept };

// Regulation is handed to EventTables, while the other numbers become parameters of the race.
struct FileCase {
    const char* Name;
    int Regulation;
    int Level;
    int DisciplineType;
    int Discipline;
    int Grid;         // GRID_CATEGORIES
    const char* File; // written in the start directory; "" none
    Outcome Result;
};

// With regulations 11 and 41 the file is loaded although the grid is 0. With regulation 0 the grid
// decides: 0 keeps the event's categories, and so does a set that its level does not offer, such
// as 510 at level 0, where alpine has 410 and 420. An offered set without its file, such as 530 at
// level 1, clears them.
const FileCase kFiles[] = {
    {"swissski_alpin", 11, 0, 0, 3, 0, "SwissSki_Alpin.cat", Outcome::Loaded},
    {"swissski_snowboard_no_suffix", 11, 0, 21, 3, 0, "swissski_alpin.cat", Outcome::Cleared},
    {"ussa_nordic", 41, 0, 1, 3, 0, "ussa_nordic.cat", Outcome::Loaded},
    {"ffs_grid_0", 0, 1, 1, 3, 0, "FFS-FP.cat", Outcome::Kept},
    {"ffs_720", 0, 1, 1, 3, 720, "ffs-fp.cat", Outcome::Loaded},
    {"ffs_510_not_offered_at_level_0", 0, 0, 0, 3, 510, "FFS-ALP.cat", Outcome::Kept},
    {"ffs_biathlon_level_0", 0, 0, 1, 31, 310, "FFS-BIAT.cat", Outcome::Kept},
    {"ffs_biathlon_level_1", 0, 1, 1, 31, 310, "FFS-BIAT.cat", Outcome::Loaded},
    {"ffs_file_missing", 0, 1, 0, 3, 530, "", Outcome::Cleared},
};

fixtures::Race CategoryRace(const FileCase& c) {
    fixtures::Race race = fixtures::StandardRace();
    race.Parameters.Set("LEVEL", c.Level);
    race.Parameters.Set("DISCIPLINE_TYPE", c.DisciplineType);
    race.Parameters.Set("DISCIPLINE", c.Discipline);
    race.Parameters.Set("GRID_CATEGORIES", c.Grid);
    return race;
}

// A single category, unlike those of the standard race, so that a copy shows twice: slot 1 gets a
// new name and slot 4 becomes empty.
const std::vector<fixtures::CategoryDefinition> kFileCategories{{1, 1990, 2000, "Fichier"}};

class CategoryFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(CategoryFiles, TheEventTakesItsFile) {
    const FileCase& c = GetParam();
    EventTables event(CategoryRace(c), c.Regulation);
    // An empty name leaves the directory without a category file, for the row that expects the
    // categories to be cleared.
    if (*c.File) fixtures::WriteCategoryFile(event.Start.File(c.File), kFileCategories);
    ASSERT_TRUE(event.Open());
    event.Parameters->LoadCategories();
    // Both tables are indexed by Outcome: loaded, cleared, kept. Senior H is the name the race
    // starts with.
    const char* names[] = {"Fichier", "", "Senior H"};
    // The stamp moves from 1 to 2 whenever the categories change, by clearing as well as by
    // loading, and stays at 1 when they are kept.
    const char* stamps[] = {"2", "2", "1"};
    const int at = static_cast<int>(c.Result);
    EXPECT_EQ(event.Setting("COMPETITORS_CATEGORY1_NAME"), names[at]);
    // Invité in slot 4 comes from the standard race. Loading has to empty the slot too, as the
    // file defines only one category.
    EXPECT_EQ(event.Setting("COMPETITORS_CATEGORY4_NAME"),
              c.Result == Outcome::Kept ? "Invité" : "");
    EXPECT_EQ(event.Setting("COMPETITORS_CATEGORY_UPDATE"), stamps[at]);
}

INSTANTIATE_TEST_SUITE_P(Events, CategoryFiles, ::testing::ValuesIn(kFiles),
                         [](const auto& file) { return std::string(file.param.Name); });

// FFS alpine at level 1 offers 510 (FFS-ALP.cat).
fixtures::Race FfsAlpine() {
    fixtures::Race race = fixtures::StandardRace();
    race.Parameters.Set("LEVEL", 1);
    race.Parameters.Set("GRID_CATEGORIES", 510);
    return race;
}

// A copy that meets a lock must change neither the database nor the categories in memory, and must
// work when tried again.
TEST(CategoryFile, ALockRollsTheCopyBackAndKeepsTheOldCategories) {
    EventTables event(FfsAlpine());
    fixtures::WriteCategoryFile(event.Start.File("FFS-ALP.cat"), kFileCategories);
    ASSERT_TRUE(event.Open());
    // Loads the old categories into memory first, so that the check after the failed copy can show
    // they are still in use.
    event.Parameters->GetCategories().Load();
    const std::string before = fixtures::DumpDatabase(event.Start.MainFile());
    {
        testsupport::TimingProgram reader(event.Start.MainFile().string());
        // The other connection keeps its SELECT open, so the copy runs into its lock until
        // StopReading.
        reader.HoldReading("SELECT * FROM TPARAMETERS");
        event.Parameters->LoadCategories();
        reader.StopReading();
    }
    // The whole database is compared, so a copy that was only partly undone would show as well.
    EXPECT_EQ(fixtures::DumpDatabase(event.Start.MainFile()), before);
    EXPECT_EQ(event.Parameters->GetCompetitorCategory(2, 2000, u""), u"Senior D");
    // The same call with the reader gone: the failed attempt must not leave anything that blocks
    // it.
    event.Parameters->LoadCategories();
    EXPECT_EQ(event.Setting("COMPETITORS_CATEGORY_UPDATE"), "2");
    EXPECT_EQ(event.Parameters->GetCompetitorCategory(1, 1995, u""), u"Fichier");
}

// The last argument is the category the competitor already has. It comes back unchanged when there
// are no categories to choose from; when there are some but none fits, the result is empty.
TEST(CategoryFile, TheCategoryOfACompetitor) {
    EventTables event(FfsAlpine());
    EXPECT_EQ(event.Parameters->GetCompetitorCategory(1, 1995, u"Avant"), u"Avant"); // no event
    ASSERT_TRUE(event.Open());
    TParameters& parameters = *event.Parameters;
    EXPECT_EQ(parameters.GetCompetitorCategory(2, 2000, u""), u"Senior D");
    EXPECT_EQ(parameters.GetCompetitorCategory(1, 2006, u"Invité"), u"Invité");
    EXPECT_EQ(parameters.GetCompetitorCategory(1, 2020, u"Avant"), u""); // none matches
    // Leaves Invité as the only category, with -1 and no years, so that no competitor falls into
    // it by the numbers.
    fixtures::WriteCategoryFile(event.Start.File("FFS-ALP.cat"), {{-1, 0, 0, "Invité"}});
    parameters.LoadCategories();
    // Invité is kept by a competitor who already has it, but it is not given to one who has
    // another category, as the next line shows.
    EXPECT_EQ(parameters.GetCompetitorCategory(1, 1995, u"Invité"), u"Invité");
    EXPECT_EQ(parameters.GetCompetitorCategory(1, 1995, u"Avant"), u"");
    // Without its file the offered set 510 clears the categories, so Avant, which has just given
    // an empty text, is now returned as it is.
    std::filesystem::remove(event.Start.File("FFS-ALP.cat"));
    parameters.LoadCategories(); // no file: no category left
    EXPECT_EQ(parameters.GetCompetitorCategory(1, 1995, u"Avant"), u"Avant");
}

struct SetsCase {
    int Level;
    int DisciplineType;
    int Discipline;
    std::vector<int> Codes;
};

// Code 0, the manual categories, is offered in every row. The discipline can outweigh its type: at
// level 0 and type 0, discipline 3 offers 410 and 420, but discipline 9 only 100. A type without
// sets, such as 5, leaves 0 alone.
TEST(CategorySets, OfferedSetsByLevelAndDiscipline) {
    const SetsCase cases[] = {
        {0, 0, 9, {0, 100}},
        {1, 0, 9, {0, 210, 220}},
        {2, 0, 9, {0}},
        {0, 1, 31, {0}},
        {1, 1, 31, {0, 310, 320}},
        {0, 0, 3, {0, 410, 420}},
        {1, 0, 3, {0, 510, 520, 530, 540}},
        {0, 1, 3, {0, 610, 620, 630}},
        {1, 1, 21, {0, 710, 720, 730}},
        {0, 11, 3, {0, 810}},
        {1, 11, 3, {0, 910}},
        {0, 21, 3, {0, 1010}},
        {1, 21, 3, {0, 1110}},
        {1, 5, 3, {0}},
    };
    for (const SetsCase& c : cases) {
        std::map<int, AnsiString> sets;
        FillCategorySets(c.Level, c.DisciplineType, c.Discipline, sets);
        std::vector<int> codes;
        // The map is sorted by code, so the expected lists have to be in ascending order.
        for (const auto& [code, label] : sets) {
            codes.push_back(code);
            // The label in the list and the one looked up by code must agree, since both name the
            // same set.
            EXPECT_EQ(label, GetCategorySetName(code));
        }
        EXPECT_EQ(codes, c.Codes) << c.Level << " " << c.DisciplineType << " " << c.Discipline;
    }
    EXPECT_EQ(GetCategorySetName(0), "- (Catégories Manuelles)");
    EXPECT_EQ(GetCategorySetName(720), "FFS-FP (Categories Fond Populaire + Masters)");
    EXPECT_EQ(GetCategorySetName(320), "BIAT-ETE (Categories Courses d'été)");
    // A code that belongs to no set gives an empty name.
    EXPECT_EQ(GetCategorySetName(500), "");
}

} // namespace
