/*
 * Table-driven checks of how a level, a discipline type and a regulation fold to a profile number,
 * and of what that number then decides for a competitor field: whether it is on by default and
 * what its caption is. The rows carry plain numbers and expected results, and the inputs are
 * streamed into the failure message, so one wrong row neither stops nor hides the others. The last
 * test repeats some caption lookups with translations supplied.
 */
#include "event/field_profiles.h"

#include <gtest/gtest.h>

#include <vector>

#include "event/language_file.h"

namespace {

struct ProfileCase {
    int Level;
    int DisciplineType;
    int Regulation;
    TFederationProfile Expected;
};

TEST(FieldProfilesTest, ProfileOfLevelDisciplineTypeAndRegulation) {
    // The regulation can choose the profile, be ignored, or rule the row out. Level 0 with type 0
    // gives 3, 5 or 1 for regulations 0, 41 and 11; level 2 gives 43 even for type 7 with
    // regulation 99; {1, 1, 21} matches nothing and gives 0, as do levels 3 and -1.
    const ProfileCase cases[] = {
        {0, 0, 0, 3},    {0, 0, 41, 5},   {0, 0, 11, 1},  {0, 0, 31, 1},  {0, 1, 41, 7},
        {0, 11, 0, 9},   {0, 21, 21, 10}, {0, 2, 0, 0},   {1, 0, 0, 11},  {1, 0, 11, 21},
        {1, 0, 21, 27},  {1, 0, 31, 31},  {1, 0, 41, 36}, {1, 0, 5, 0},   {1, 1, 0, 12},
        {1, 1, 11, 22},  {1, 1, 31, 32},  {1, 1, 21, 0},  {1, 1, 41, 0},  {1, 11, 0, 11},
        {1, 11, 21, 27}, {1, 11, 41, 0},  {1, 21, 0, 15}, {1, 21, 11, 0}, {1, 3, 0, 0},
        {2, 0, 0, 43},   {2, 21, 41, 43}, {2, 7, 99, 43}, {3, 0, 0, 0},   {-1, 0, 0, 0},
    };
    for (const ProfileCase& c : cases)
        EXPECT_EQ(FoldFederationProfile(c.Level, c.DisciplineType, c.Regulation), c.Expected)
            << c.Level << " " << c.DisciplineType << " " << c.Regulation;
}

struct ActiveCase {
    TFederationProfile Profile;
    // Must be in ascending order, because it is compared with a list gathered by counting upwards.
    std::vector<int> Fields;
};

TEST(FieldProfilesTest, FieldsActiveByDefault) {
    const ActiveCase cases[] = {
        {0, {}},
        {1, {4, 5, 6, 8, 9, 12, 14, 21, 22, 23, 24, 25, 32}},
        {8, {4, 5, 6, 8, 9, 12, 14, 21, 22, 23, 24, 25, 32}},
        {3, {4, 5, 6, 8, 9, 12, 13, 14, 21, 22, 23, 24, 25}},
        {5, {4, 5, 6, 7, 8, 9, 12, 13, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31}},
        {15, {4, 5, 6, 8, 9, 13, 14, 21, 22, 23}},
        {38, {4, 5, 6, 8, 9, 13, 21, 22, 23, 24, 25, 32}},
        {41, {1, 4, 5, 10, 11, 21, 22, 33, 34}},
        {44, {4, 5, 6, 8, 9, 13, 32}},
        {45, {4, 5, 8, 10, 11, 14, 19, 32}},
        {39, {4, 5, 6, 8, 9, 33, 34, 35, 36, 37}},
        {43, {4, 5, 6, 8, 9, 33, 34, 35, 36, 37}},
        {13, {}},
    };
    for (const ActiveCase& c : cases) {
        std::vector<int> active;
        // The scan starts below zero and runs well past the fields listed above, so a stray active
        // field shows up as an extra element.
        for (int field = -1; field <= 64; ++field)
            if (CompetitorFieldActiveByDefault(c.Profile, field)) active.push_back(field);
        EXPECT_EQ(active, c.Fields) << c.Profile;
    }
}

struct CaptionCase {
    TFederationProfile Profile;
    int Field;
    std::u16string Expected;
};

TEST(FieldProfilesTest, DefaultCaptionsOfTheProfileThenOfEveryProfile) {
    // Field 32 shows how far a caption depends on the profile: Association for 1, Divers for 3,
    // Région for 22. Numbered points captions use the field minus 20, so 27 is Points 7. A field
    // without a caption, such as 0 or 39, gives an empty string.
    const CaptionCase cases[] = {
        {0, 4, u"Nom"},
        {0, 1, u"Dos."},
        {3, 3, u"Transpondeur 2"},
        {3, 7, u"Code 2"},
        {5, 6, u"FIS ID"},
        {5, 7, u"USSA ID"},
        {5, 13, u"Region"},
        {5, 27, u"Descente - USSA"},
        {5, 31, u"Super combiné - USSA"},
        {1, 25, u"Super combiné"},
        {1, 26, u"Points (Divers)"},
        {1, 27, u"Points 7"},
        {1, 32, u"Association"},
        {3, 32, u"Divers"},
        {11, 21, u"Points"},
        {11, 22, u"Points 2"},
        {7, 22, u"Sprint"},
        {12, 23, u"Saut"},
        {15, 23, u"Halfpipe"},
        {15, 24, u"Points 4"},
        {10, 25, u"Slope Style"},
        {9, 23, u"SkiCross"},
        {22, 32, u"Région"},
        {36, 32, u"Member Type"},
        {44, 6, u"USSA ID"},
        {43, 19, u"Date Naissance"},
        {43, 20, u"Date"},
        {39, 21, u"Points Open"},
        {41, 1, u"Matricule"},
        {41, 4, u"Station"},
        {41, 22, u"Arrivée"},
        {42, 24, u"Montée maximale"},
        {45, 5, u"Entite"},
        {3, 16, u"Inscription Liste"},
        {3, 17, u""},
        {36, 17, u""},
        {3, 38, u"Nom et prénom"},
        {3, 37, u"Pays"},
        {3, 39, u""},
        {3, 0, u""},
    };
    for (const CaptionCase& c : cases)
        EXPECT_EQ(CompetitorFieldDefaultCaption(c.Profile, c.Field), c.Expected)
            << c.Profile << " " << c.Field;
}

TEST(FieldProfilesTest, CaptionsAreTranslated) {
    // Captions are assembled from translated pieces: 658 replaces Points and 303 replaces Divers,
    // so field 26 becomes Pts (Misc), while the USSA suffix stays as it is.
    testsupport::LanguageFile english({{"CommonSki", "AlpinDis1", "Downhill"},
                                       {"Common", "658", "Pts"},
                                       {"Common", "303", "Misc"}});
    EXPECT_EQ(CompetitorFieldDefaultCaption(5, 27), u"Downhill - USSA");
    EXPECT_EQ(CompetitorFieldDefaultCaption(1, 26), u"Pts (Misc)");
    EXPECT_EQ(CompetitorFieldDefaultCaption(1, 28), u"Pts 8");
    EXPECT_EQ(CompetitorFieldDefaultCaption(5, 6), u"FIS ID");
}

} // namespace
