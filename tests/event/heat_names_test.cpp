// Names of heats, rounds and intermediates, on the standard race.
#include <gtest/gtest.h>

#include "event/language_file.h"
#include "event/parameters.h"
#include "event/start_directory.h"
#include "fixtures/timing_write.h"

namespace {

// Round n above 1 stands for the fraction 1 / 2^(n-1): round 4 is 1/8 and round 9 is 1/256. Names
// end there, so 0 and 10 check both edges of the range.
TEST(RoundNamesTest, FinalAndFractionsCountedBackFromIt) {
    const std::u16string expected[] = {u"?",
                                       u"Finale",
                                       u"1/2 Finale",
                                       u"1/4 Finale",
                                       u"1/8 Finale",
                                       u"1/16 Finale",
                                       u"1/32 Finale",
                                       u"1/64 Finale",
                                       u"1/128 Finale",
                                       u"1/256 Finale",
                                       u"?"};
    for (int round = 0; round <= 10; ++round)
        EXPECT_EQ(TParameters::GetParallelRoundName(round), expected[round]) << round;
    EXPECT_EQ(TParameters::GetParallelRoundName(-3), u"?");
}

TEST(RoundNamesTest, TheTranslatedTemplateTakesTheFraction) {
    // The key with the trailing underscore is the template for the fractions; the final has a key
    // of its own and no fraction to insert.
    testsupport::LanguageFile english(
        {{"CommonSki", "ParallelFinal_", "%s final"}, {"CommonSki", "ParallelFinal", "Final"}});
    EXPECT_EQ(TParameters::GetParallelRoundName(3), u"1/4 final");
    EXPECT_EQ(TParameters::GetParallelRoundName(1), u"Final");
}

class HeatNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Start.WriteStandardRace();
        // A fatal failure here keeps the test body from running on an event that did not open.
        ASSERT_TRUE(Parameters.OpenEvent(false, 1, false));
    }
    // Writes to the main file without going through the open Parameters object, so its cached
    // values must be dropped or the next read could still return the old one.
    void Change(const std::string& key, const std::string& value) {
        fixtures::TimingWrite(Start.MainFile(), "INSERT OR REPLACE INTO TPARAMETERS VALUES ('" +
                                                    key + "', '" + value + "')");
        Parameters.ResetCache();
    }

    // Declared before Parameters and so destroyed after it: the directory outlives the object that
    // has its files open.
    testsupport::StartDirectory Start;
    TParameters Parameters;
};

TEST_F(HeatNamesTest, ParallelAndSkiCrossHeatsAreRounds) {
    struct Case {
        const char* Discipline;
        const char* Heats;
        int Heat;
        std::u16string Expected;
    };
    // The round is the heat count minus the heat plus 1. With 4 heats, heat 4 is round 1, the
    // final, and heat 1 is round 4, 1/8 Finale. With 11 heats, heat 1 would be round 11, which has
    // no name. In the last two rows the result does not fit in an int: 2147483647 - 0 + 1 and
    // -2147483648 - 2 + 1.
    const Case cases[] = {
        {"15", "4", 4, u"Finale"},
        {"15", "4", 3, u"1/2 Finale"},
        {"15", "4", 2, u"1/4 Finale"},
        {"15", "4", 1, u"1/8 Finale"},
        {"15", "11", 1, u"?"},
        {"42", "2", 1, u"1/2 Finale"},
        {"22", "3", 3, u"Finale"},
        // Counts at the ends of the integer range give no round.
        {"15", "2147483647", 0, u"?"},
        {"15", "-2147483648", 2, u"?"},
    };
    for (const Case& c : cases) {
        Change("DISCIPLINE", c.Discipline);
        Change("HEAT_NUMBER", c.Heats);
        EXPECT_EQ(Parameters.GetHeatName(c.Heat, true), c.Expected) << c.Discipline << c.Heat;
        // The flag that asks for the count changes nothing here, since a round name carries no
        // count.
        EXPECT_EQ(Parameters.GetHeatName(c.Heat, false), c.Expected) << c.Discipline << c.Heat;
    }
}

TEST_F(HeatNamesTest, ClassicHeatsWithOrWithoutTheCount) {
    struct Case {
        const char* Stored;
        bool WithCount;
        std::u16string Expected;
    };
    // A stored name equal to heat 1's usual one, Manche 1, takes the short form with / 2. The
    // other names take the heat and the count in brackets, even Manche 2, which is the usual name
    // of another heat, and the empty name, which leaves a leading space.
    const Case cases[] = {
        {"Manche 1", true, u"Manche 1 / 2"},
        {"Slalom", true, u"Slalom (1 / 2)"},
        {"", true, u" (1 / 2)"},
        {"Slalom", false, u"Slalom"},
        {"Manche 2", true, u"Manche 2 (1 / 2)"},
    };
    for (const Case& c : cases) {
        Change("HEAT1_NAME", c.Stored);
        EXPECT_EQ(Parameters.GetHeatName(1, c.WithCount), c.Expected) << c.Stored;
    }
    EXPECT_EQ(Parameters.GetHeatName(2, true), u"Manche 2 / 2");
}

TEST_F(HeatNamesTest, IntermediatesByNameOrDefault) {
    Change("CONFIG_INTER_NAME3", "Split C");
    // Intermediate 1 has a name from the standard race and 2 falls back to its number. The name
    // just stored for 3 is not used: Inter 3 is still expected. Numbers below 1 give an empty
    // string.
    const std::u16string expected[] = {u"", u"Mi-parcours", u"Inter 2", u"Inter 3"};
    for (int inter = 0; inter <= 3; ++inter)
        EXPECT_EQ(Parameters.GetInterName(inter), expected[inter]) << inter;
    EXPECT_EQ(Parameters.GetInterName(-1), u"");
    // With the event closed the stored name is out of reach, so Mi-parcours gives way to the
    // numbered default.
    Parameters.CloseEvent();
    EXPECT_EQ(Parameters.GetInterName(1), u"Inter 1");
}

} // namespace
