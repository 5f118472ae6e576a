/*
 * Holds two fixed tables: the label of each category set by code, and the codes offered for a kind
 * of event. FillCategorySets picks one row of the second table, by discipline first and by
 * discipline type otherwise, takes its column for the level, and looks up each label through
 * GetCategorySetName. Nothing here changes at run time, so the functions keep no state between
 * calls.
 */
#include "event/category_sets.h"

#include <array>

namespace {

struct TCategorySet {
    int Code;
    const char* Label;
};

// The text before the first space of a label serves as a file name, so rewording it changes which
// file is looked for. A code used in kOffers needs a row here, or its label comes out empty.
constexpr std::array<TCategorySet, 22> kSets{{
    {0, "- (Catégories Manuelles)"},
    {100, "FIS-TM (Categories Officielles)"},
    {210, "FFS-TM (Categories Officielles)"},
    {220, "TM-ETE (Categories Courses d'été)"},
    {310, "FFS-BIAT (Categories Officielles)"},
    {320, "BIAT-ETE (Categories Courses d'été)"},
    {410, "FIS-ALP (Categories Officielles)"},
    {420, "FIS-MAST (Categories Officielles Masters)"},
    {510, "FFS-ALP (Categories Officielles)"},
    {520, "FFS-MA-A (Categories Officielles Masters)"},
    {530, "FFS-AL-E (Categories Officielles Enfants)"},
    {540, "FFS-ETE (Categories Courses d'été)"},
    {610, "FIS-FSP (Categories Fond Special)"},
    {620, "FIS-FP (Categories Fond Populaire + Masters)"},
    {630, "FIS-ROL (Catégories Rollerski)"},
    {710, "FFS-FSP (Categories Fond Special)"},
    {720, "FFS-FP (Categories Fond Populaire + Masters)"},
    {730, "FFS-ROL (Catégories Rollerski)"},
    {810, "FIS-FS (Categories Officielles)"},
    {910, "FFS-FS (Categories Officielles)"},
    {1010, "FIS-SB (Categories Officielles)"},
    {1110, "FFS-SB (Categories Officielles)"},
}};

// The codes offered besides 0: FIS sets at level 0, FFS sets at level 1. A
// row of discipline -1 is chosen by discipline type; the discipline rows come
// first.
struct TOffer {
    int Discipline;
    int DisciplineType;
    // Unused places are filled with 0, which FillCategorySets skips.
    std::array<int, 4> Fis;
    std::array<int, 4> Ffs;
};

constexpr std::array<TOffer, 6> kOffers{{
    {9, -1, {100}, {210, 220}},
    {31, -1, {}, {310, 320}},
    {-1, 0, {410, 420}, {510, 520, 530, 540}},
    {-1, 1, {610, 620, 630}, {710, 720, 730}},
    {-1, 11, {810}, {910}},
    {-1, 21, {1010}, {1110}},
}};

// A discipline row wins over the type rows: discipline 9 with type 1 gives 210 and 220 at level 1,
// not 710 to 730. The result points into the static table, or is null when no row fits.
const TOffer* OfferOf(int disciplineType, int discipline) {
    for (const TOffer& offer : kOffers)
        if (offer.Discipline == discipline) return &offer;
    for (const TOffer& offer : kOffers)
        if (offer.Discipline == -1 && offer.DisciplineType == disciplineType) return &offer;
    return nullptr;
}

} // namespace

AnsiString GetCategorySetName(int code) {
    for (const TCategorySet& set : kSets)
        if (set.Code == code) return set.Label;
    return {};
}

void FillCategorySets(int level, int disciplineType, int discipline,
                      std::map<int, AnsiString>& sets) {
    // Code 0 is offered even when no row fits or the level is neither 0 nor 1. Entries already in
    // the map are not cleared.
    sets[0] = GetCategorySetName(0);
    const TOffer* offer = OfferOf(disciplineType, discipline);
    if (!offer || (level != 0 && level != 1)) return;
    for (const int code : level == 0 ? offer->Fis : offer->Ffs)
        if (code != 0) sets[code] = GetCategorySetName(code);
}
