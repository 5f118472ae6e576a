/*
 * Folds level, discipline type and regulation into a profile code, then answers from constexpr
 * tables which fields that profile turns on and what each one is called. A field id serves at once
 * as a bit number in the active sets, as a key in the caption groups and as an index into the
 * common captions, so the three have to stay in step. A caption lookup tries the profile's own
 * groups in table order, then the common table, and only the caption it settles on is translated.
 * No state is kept between calls, so they may come in any order.
 */
#include "event/field_profiles.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "racedb/translation_store.h"

namespace {

// One caption: a common message (by number), a text of section
// "CommonSki" (by name) or a fixed text, with a fixed suffix.
struct TCaption {
    enum class TKind : uint8_t { Common, Ski, Fixed };
    // Kind decides which members count: Number and Text for Common, Name and Text for Ski, Text
    // alone for Fixed. The helpers below and the entry of field 26 fill the members by position,
    // so their order must not change.
    TKind Kind;
    int Number;
    const char* Name;
    const char16_t* Text;
    const char16_t* Suffix = u"";
    // A second common message, in brackets after the first.
    int InnerNumber = 0;
    // A non-null InnerText is what turns the bracketed form on; InnerNumber alone has no effect.
    const char16_t* InnerText = nullptr;
};

// The three helpers are constexpr so that the tables can be built at compile time. A caption only
// points at its texts, which works because they are string literals and live as long as the
// program.
constexpr TCaption Common(int number, const char16_t* text, const char16_t* suffix = u"") {
    return {TCaption::TKind::Common, number, nullptr, text, suffix};
}
constexpr TCaption Ski(const char* name, const char16_t* text, const char16_t* suffix = u"") {
    return {TCaption::TKind::Ski, 0, name, text, suffix};
}
constexpr TCaption Fixed(const char16_t* text) {
    return {TCaption::TKind::Fixed, 0, nullptr, text};
}

WideString Translate(const TCaption& caption) {
    switch (caption.Kind) {
    case TCaption::TKind::Common:
        // The bracketed form leaves Suffix out. Field 26 takes this path and reads "Points
        // (Divers)" with the default texts.
        if (caption.InnerText)
            return GetCommonMessage(caption.Number, caption.Text) + u" (" +
                   GetCommonMessage(caption.InnerNumber, caption.InnerText) + u")";
        return GetCommonMessage(caption.Number, caption.Text) + caption.Suffix;
    case TCaption::TKind::Ski:
        return GetMessageText("CommonSki", caption.Name, caption.Text) + caption.Suffix;
    case TCaption::TKind::Fixed:
        return caption.Text;
    }
    // Reached only if Kind holds a value outside the enum.
    return {};
}

struct TFieldCaption {
    int Field;
    TCaption Caption;
};

// Fields 1 to 38 as bits.
constexpr uint64_t Fields(std::initializer_list<int> fields) {
    // Bit n stands for field n and bit 0 stays unused, so ids 4 and 5 give 16 + 32 = 48. The
    // shifted one has to be 64 bits wide because ids go beyond 31; a repeated id changes nothing.
    uint64_t bits = 0;
    for (const int field : fields)
        bits |= uint64_t{1} << field;
    return bits;
}

struct TActiveSet {
    int Profile;
    uint64_t Fields;
};

// Sets that two profiles share are named here, so an edit to one of them changes both profiles.
constexpr uint64_t kSet1 = Fields({4, 5, 6, 8, 9, 12, 14, 21, 22, 23, 24, 25, 32});
constexpr uint64_t kSet12 = Fields({4, 5, 6, 8, 9, 13, 14, 21, 22, 23});
constexpr uint64_t kSet36 = Fields({4, 5, 6, 8, 9, 13, 21, 22, 23, 24, 25, 32});
constexpr uint64_t kSet43 = Fields({4, 5, 6, 8, 9, 33, 34, 35, 36, 37});

// Each profile has one row, and the lookup stops at the first match, so a second row for the same
// profile would be ignored.
constexpr TActiveSet kActiveSets[] = {
    {1, kSet1},
    {8, kSet1},
    {3, Fields({4, 5, 6, 8, 9, 12, 13, 14, 21, 22, 23, 24, 25})},
    {5, Fields({4, 5, 6, 7, 8, 9, 12, 13, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31})},
    {7, Fields({4, 5, 6, 8, 9, 12, 14, 21, 22, 32})},
    {9, Fields({4, 5, 6, 8, 9, 12, 14, 21, 22, 23, 24, 32})},
    {10, Fields({4, 5, 6, 8, 9, 12, 14, 21, 22, 23, 24, 25, 32})},
    {11, Fields({4, 5, 6, 8, 9, 13, 14, 21})},
    {12, kSet12},
    {15, kSet12},
    {21, Fields({4, 5, 6, 8, 9, 10, 13, 14, 21, 32})},
    {22, Fields({4, 5, 6, 8, 9, 10, 13, 14, 21, 22, 32})},
    {27, Fields({4, 5, 6, 8, 9, 14, 21, 22, 23, 24, 25})},
    {31, Fields({4, 5, 6, 8, 9, 10, 13, 14, 21})},
    {32, Fields({4, 5, 6, 8, 9, 10, 13, 14, 21, 22, 23})},
    {36, kSet36},
    {38, kSet36},
    {44, Fields({4, 5, 6, 8, 9, 13, 32})},
    {41, Fields({1, 4, 5, 10, 11, 21, 22, 33, 34})},
    {42, Fields({4, 5, 21, 22, 23, 24, 33, 34})},
    {45, Fields({4, 5, 8, 10, 11, 14, 19, 32})},
    {43, kSet43},
    {39, kSet43},
};

// Captions of the profiles, in groups shared by several profiles.
constexpr TFieldCaption kAlpine[] = {
    {21, Ski("AlpinDis1", u"Descente")},      {22, Ski("AlpinDis2", u"Super-G")},
    {23, Ski("AlpinDis3", u"Géant")},         {24, Ski("AlpinDis4", u"Slalom")},
    {25, Ski("AlpinDis7", u"Super combiné")},
};
constexpr TFieldCaption kAlpineUssa[] = {
    {27, Ski("AlpinDis1", u"Descente", u" - USSA")},
    {28, Ski("AlpinDis2", u"Super-G", u" - USSA")},
    {29, Ski("AlpinDis3", u"Géant", u" - USSA")},
    {30, Ski("AlpinDis4", u"Slalom", u" - USSA")},
    {31, Ski("AlpinDis7", u"Super combiné", u" - USSA")},
};
// In profile 5, field 6 is the FIS ID and field 7 the USSA ID; in the group below, field 6 itself
// is the USSA ID.
constexpr TFieldCaption kUssa5[] = {
    {6, Fixed(u"FIS ID")}, {7, Fixed(u"USSA ID")}, {13, Fixed(u"Region")}};
// Captions field 32 itself, so the profiles using this group take neither kAssociation nor
// kRegion.
constexpr TFieldCaption kUssa36[] = {
    {6, Fixed(u"USSA ID")}, {13, Fixed(u"Region")}, {32, Fixed(u"Member Type")}};
constexpr TFieldCaption kAssociation[] = {{32, Ski("FisAssociation", u"Association")}};
constexpr TFieldCaption kRegion[] = {{32, Ski("SwissskiReg", u"Région")}};
constexpr TFieldCaption kNordic12[] = {{21, Ski("NordicDis1", u"Distance")},
                                       {22, Ski("NordicDis2", u"Sprint")}};
constexpr TFieldCaption kNordic345[] = {{21, Ski("NordicDis3", u"Fond")},
                                        {22, Ski("NordicDis4", u"Biathlon")},
                                        {23, Ski("NordicDis5", u"Saut")}};
constexpr TFieldCaption kFreestyle[] = {
    {21, Ski("FreestyleDis1", u"Sauts")},
    {22, Ski("FreestyleDis2", u"Bosses")},
    {23, Ski("FreestyleDis3", u"SkiCross")},
    {24, Ski("FreestyleDis4", u"Halfpipe")},
};
constexpr TFieldCaption kSnowboard[] = {
    {21, Ski("SnowboardDis1", u"Parallèles")},  {22, Ski("SnowboardDis2", u"Boardercross")},
    {23, Ski("SnowboardDis3", u"Halfpipe")},    {24, Ski("SnowboardDis4", u"Big Air")},
    {25, Ski("SnowboardDis5", u"Slope Style")},
};
// Profiles 11, 21 and 31 have field 21 as their only points field, so its caption drops the " 1"
// of the common table.
constexpr TFieldCaption kPoints[] = {{21, Common(658, u"Points")}};
constexpr TFieldCaption kLevel2[] = {
    {19, Fixed(u"Date Naissance")}, {21, Fixed(u"Points Open")}, {32, Fixed(u"Test actuel")}};
// The ids are reused for other content here: field 4, a last name in the common table, is
// "Station" in this group.
constexpr TFieldCaption kProfile41[] = {
    {1, Fixed(u"Matricule")},         {4, Ski("Location", u"Station")},
    {5, Ski("Course", u"Piste")},     {10, Ski("Discipline", u"Discipline")},
    {11, Common(312, u"Sexe")},       {21, Common(609, u"Départ")},
    {22, Common(610, u"Arrivée")},    {33, Fixed(u"Homologation FFS")},
    {34, Fixed(u"Homologation FIS")},
};
constexpr TFieldCaption kProfile42[] = {
    {4, Ski("Location", u"Station")},   {5, Ski("Course", u"Piste")},
    {21, Fixed(u"Point le plus haut")}, {22, Fixed(u"Point le plus bas")},
    {23, Fixed(u"Montée totale")},      {24, Fixed(u"Montée maximale")},
    {33, Fixed(u"Longueur")},           {34, Fixed(u"Homologation")},
};
constexpr TFieldCaption kProfile45[] = {
    {4, Fixed(u"Station")}, {5, Fixed(u"Entite")},      {8, Fixed(u"Sexe")},
    {10, Fixed(u"Type")},   {11, Fixed(u"Discipline")}, {14, Fixed(u"Organisateur")},
    {19, Fixed(u"Date")},   {32, Fixed(u"Titre")},
};

// The span refers to one of the arrays above without owning it, so those arrays must keep static
// storage.
struct TProfileCaptions {
    int Profile;
    std::span<const TFieldCaption> Captions;
};

// A profile may have several rows, searched from top to bottom, and the first caption for a field
// wins. The groups of one profile share no field id at present, so their order has no effect yet.
// Profile 15 takes only the first three snowboard captions, fields 21 to 23, which leaves field 24
// with the common "Points 4".
constexpr TProfileCaptions kProfileCaptions[] = {
    {1, kAlpine},
    {1, kAssociation},
    {8, kAlpine},
    {8, kAssociation},
    {3, kAlpine},
    {5, kUssa5},
    {5, kAlpine},
    {5, kAlpineUssa},
    {7, kNordic12},
    {7, kAssociation},
    {9, kFreestyle},
    {9, kAssociation},
    {10, kSnowboard},
    {10, kAssociation},
    {11, kPoints},
    {12, kNordic345},
    {15, std::span(kSnowboard).first(3)},
    {21, kPoints},
    {21, kRegion},
    {22, kNordic12},
    {22, kRegion},
    {27, kAlpine},
    {31, kPoints},
    {32, kNordic345},
    {36, kUssa36},
    {36, kAlpine},
    {38, kUssa36},
    {38, kAlpine},
    {44, kUssa36},
    {44, kAlpine},
    {39, kLevel2},
    {43, kLevel2},
    {41, kProfile41},
    {42, kProfile42},
    {45, kProfile45},
};

// Every profile, for the fields without a caption of their own (index: id).
constexpr TCaption kCommonCaptions[] = {
    Fixed(u""),
    Common(623, u"Dos."),
    Common(620, u"Transpondeur"),
    Common(620, u"Transpondeur", u" 2"),
    Common(301, u"Nom"),
    Common(302, u"Prénom"),
    Ski("Code", u"Code"),
    Ski("Code", u"Code", u" 2"),
    Common(312, u"Sexe"),
    Common(313, u"Année"),
    Common(314, u"Catégorie"),
    Common(315, u"Série"),
    Common(316, u"Nation"),
    Common(317, u"Comité"),
    Common(318, u"Club"),
    Common(319, u"Equipe"),
    Ski("FromList", u"Inscription Liste"),
    Fixed(u""),
    Common(304, u"Email"),
    Common(46, u"Date"),
    Common(46, u"Date"),
    Common(658, u"Points", u" 1"),
    Common(658, u"Points", u" 2"),
    Common(658, u"Points", u" 3"),
    Common(658, u"Points", u" 4"),
    Common(658, u"Points", u" 5"),
    {TCaption::TKind::Common, 658, nullptr, u"Points", u"", 303, u"Divers"},
    Common(658, u"Points", u" 7"),
    Common(658, u"Points", u" 8"),
    Common(658, u"Points", u" 9"),
    Common(658, u"Points", u" 10"),
    Common(658, u"Points", u" 11"),
    Common(303, u"Divers"),
    Common(305, u"Adresse 1"),
    Common(306, u"Adresse 2"),
    Common(307, u"Code Postal"),
    Common(308, u"Ville"),
    Common(309, u"Pays"),
    Common(310, u"Nom et prénom"),
};
// The table has 39 entries, so the last id is 38. A new entry at the end widens the range check of
// both lookups; ids must stay below 64 to fit the bit sets.
constexpr int kLastField = static_cast<int>(std::size(kCommonCaptions)) - 1;

} // namespace

TFederationProfile FoldFederationProfile(int32_t level, int32_t disciplineType,
                                         int32_t regulation) {
    // Looks the regulation up in pairs of regulation and profile, and gives 0 when none matches.
    auto byRegulation = [regulation](std::initializer_list<std::pair<int, int>> rows) {
        for (const auto& [code, profile] : rows)
            if (code == regulation) return profile;
        return 0;
    };
    // Level 2 has a single profile, whatever the discipline type and regulation.
    if (level == 2) return 43;
    if (level == 0) {
        switch (disciplineType) {
        case 0:
            // At this level an unlisted regulation is not refused: 11, for example, falls back to
            // profile 1, while at level 1 an unlisted one gives 0.
            return regulation == 0 ? 3 : regulation == 41 ? 5 : 1;
        case 1:
            return 7;
        case 11:
            return 9;
        case 21:
            return 10;
        default:
            return 0;
        }
    }
    if (level != 1) return 0;
    switch (disciplineType) {
    case 0:
        // Regulation 41 gives profile 36 for this type only; type 11 has the same pairs without
        // it. Profiles 8, 38, 39, 41, 42, 44 and 45 have table rows but never come out of this
        // function, so a caller has to pass them directly.
        return byRegulation({{0, 11}, {11, 21}, {21, 27}, {31, 31}, {41, 36}});
    case 1:
        return byRegulation({{0, 12}, {11, 22}, {31, 32}});
    case 11:
        return byRegulation({{0, 11}, {11, 21}, {21, 27}, {31, 31}});
    case 21:
        return byRegulation({{0, 15}});
    default:
        return 0;
    }
}

bool CompetitorFieldActiveByDefault(TFederationProfile profile, int32_t field) {
    // Also keeps the shift below within the 64 bits, since shifting by a negative or larger amount
    // is undefined.
    if (field < 1 || field > kLastField) return false;
    for (const TActiveSet& set : kActiveSets)
        if (set.Profile == profile) return (set.Fields >> field) & 1;
    // A profile without a row, 0 included, has no field on by default.
    return false;
}

// Does not look at the active set: profile 44 has captions for fields 21 to 25 although they are
// off by default.
WideString CompetitorFieldDefaultCaption(TFederationProfile profile, int32_t field) {
    if (field < 1 || field > kLastField) return {};
    for (const TProfileCaptions& row : kProfileCaptions) {
        // Goes on rather than stopping, as the caption may sit in a later row: for profile 7,
        // field 32 is found only in the second one.
        if (row.Profile != profile) continue;
        for (const TFieldCaption& caption : row.Captions)
            if (caption.Field == field) return Translate(caption.Caption);
    }
    // Profile 7 has no caption for field 23, so it gets the common "Points 3". Profile 0 gets
    // common captions throughout, and field 17 comes back empty.
    return Translate(kCommonCaptions[field]);
}
