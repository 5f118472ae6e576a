/*
 * Describes the columns of the team table and translates its member cells. A constant array gives
 * each field its kind, size, width and maximum, while captions and the free texts' active flags
 * live in the settings table, which may be null. A member cell holds a competitor's row index:
 * TextToValue turns typed text into that index, GetDisplayValueEx turns it back into a name, and
 * the transponder search goes from competitor to team. Those three, and the activity test of
 * member columns, use the parameters object without checking it, so it must be set by then.
 */
#include "event/db_teams.h"

#include <array>
#include <string>

#include "event/db_competitors.h"
#include "event/parameters.h"
#include "foundation/int_text.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/translation_store.h"
#include "unicode/text/wide_conversions.h"

namespace {

struct TTeamFieldInfo {
    uint8_t Kind;
    int Size;
    int Width;
    int Max; // 0: no maximum
};

constexpr uint8_t kTeamText = TKVDbCompetitors::kKindText;
constexpr uint8_t kTeamInteger = TKVDbCompetitors::kKindInteger;

// Fields 1 to 18 (index 0: any other id).
constexpr std::array<TTeamFieldInfo, 19> kTeamFields{{
    {kTeamText, 30, 0, 0},
    {kTeamInteger, 30, 5, 99999}, // bib
    {kTeamText, 30, 12, 0},       // name
    {kTeamInteger, 30, 0, 0},
    {kTeamInteger, 30, 0, 0},
    {kTeamInteger, 30, 0, 0},
    {kTeamText, 30, 0, 0},
    {kTeamText, 30, 0, 0},
    {kTeamText, 30, 20, 0}, // free text 1
    {kTeamText, 60, 20, 0}, // free text 2
    {kTeamText, 30, 0, 0},
    {kTeamInteger, 30, 20, 99999999}, // members 1 to 8
    {kTeamInteger, 30, 20, 99999999},
    {kTeamInteger, 30, 20, 99999999},
    {kTeamInteger, 30, 20, 99999999},
    {kTeamInteger, 30, 20, 99999999},
    {kTeamInteger, 30, 20, 99999999},
    {kTeamInteger, 30, 20, 99999999},
    {kTeamInteger, 30, 20, 99999999},
}};

bool IsTeamTableField(int field) { return field >= 1 && field <= TDbTeams::kFieldCount; }

const TTeamFieldInfo& TeamFieldInfo(int field) {
    // Entry 0 answers for an id outside 1 to 18: 19 or -3 reads as text of size 30 with no width
    // and no maximum, instead of indexing outside the array.
    return kTeamFields[static_cast<size_t>(IsTeamTableField(field) ? field : 0)];
}

const TFieldSettingKeys kTeamKeys("TEAMS_INFO_NAME", "TEAMS_INFO_ACTIVE", TDbTeams::kFieldCount);

} // namespace

TDbTeams::TDbTeams(uint8_t accessMode, const AnsiString& tableName, TParameters* parameters,
                   TKVDbParameters* infoParameters)
    : TDbFieldTable(kFieldCount, accessMode, tableName), mParameters(parameters),
      mInfoParameters(infoParameters) {}

TKVDbCompetitors& TDbTeams::Competitors() const { return *mParameters->GetCompetitors(); }

void TDbTeams::OnCreateTable() {
    if (!mInfoParameters || IsReadOnly()) return;
    // Captions are stored for all 18 fields; fields 3 to 7 and 10 have no default caption and get
    // an empty one.
    for (int field = 1; field <= kFieldCount; ++field)
        mInfoParameters->SetWideValue(kTeamKeys.Name(field), GetDefaultCaption(field));
    // The free texts start switched off. No other field needs a flag here, because IsFieldActive
    // derives the rest without reading one.
    mInfoParameters->SetBoolValue(kTeamKeys.Active(8), false);
    mInfoParameters->SetBoolValue(kTeamKeys.Active(9), false);
}

bool TDbTeams::IsFieldAvailable(int field) const {
    // Fields 3 to 7 and 10 keep their place in the numbering and in the array but are refused
    // here, which also leaves them without a caption and inactive.
    return field == 1 || field == 2 || field == 8 || field == 9 || IsMemberField(field);
}

AnsiString TDbTeams::GetFieldName(int field) const {
    if (field == 1) return "C_NUM";
    if (field == 2) return "C_NAME";
    return NumberedColumn(field);
}

WideString TDbTeams::GetDefaultCaption(int field) const {
    switch (field) {
    case 1:
        return GetCommonMessage(623, u"Dos.");
    case 2:
    case kTeamField:
        return GetCommonMessage(319, u"Equipe");
    case 8:
        return GetCommonMessage(303, u"Divers") + u" 1";
    case 9:
        return GetCommonMessage(303, u"Divers") + u" 2";
    default:
        break;
    }
    // The member number is the field less 10, so field 11 reads "Concurrent 1" and field 18
    // "Concurrent 8".
    if (IsMemberField(field))
        return GetCommonMessage(300, u"Concurrent") + u" " + rtl::IntToWide(field - 10);
    return {};
}

WideString TDbTeams::GetCaption(int field) const {
    // kTeamField must leave here: it is no available field, so the next test would give it an
    // empty caption.
    if (!mInfoParameters || field == kTeamField) return GetDefaultCaption(field);
    if (!IsFieldAvailable(field)) return {};
    return mInfoParameters->GetWideValue(kTeamKeys.Name(field));
}

void TDbTeams::SetCaption(int field, const WideString& caption) {
    if (mInfoParameters && IsFieldAvailable(field))
        mInfoParameters->SetWideValue(kTeamKeys.Name(field), caption);
}

bool TDbTeams::IsFieldActive(int field) const {
    if (!IsFieldAvailable(field)) return false;
    if (field == 1 || field == 2) return true;
    // Member columns follow the team size of the current discipline: with a size of 4, fields 11
    // to 14 are active and 15 is not.
    if (IsMemberField(field))
        return mParameters->GetTeamSize(mParameters->GetDiscipline()) >= field - 10;
    return mInfoParameters && mInfoParameters->GetBoolValue(kTeamKeys.Active(field), false);
}

void TDbTeams::SetFieldActive(int field, bool active) {
    // Switching off is limited to the free texts; switching on may store a flag for any of the 18
    // fields, though IsFieldActive reads it for 8 and 9 alone.
    if (!active && !CanDeactivate(field)) return;
    if (mInfoParameters && IsTeamTableField(field))
        mInfoParameters->SetBoolValue(kTeamKeys.Active(field), active);
}

uint8_t TDbTeams::GetFieldKind(int field) const { return TeamFieldInfo(field).Kind; }

int TDbTeams::GetDefaultWidth(int field) const { return TeamFieldInfo(field).Width; }

int TDbTeams::GetFieldSize(int field) const { return TeamFieldInfo(field).Size; }

int TDbTeams::GetMaxValue(int field) const { return TeamFieldInfo(field).Max; }

// A transponder of no competitor finds no team, not the first team with a
// free member slot (stored as 0).
int TDbTeams::GetIdxFromTransponderEx(const AnsiString& transponder) {
    if (transponder.empty()) return 0;
    const int member = Competitors().GetIdxFromTransponderEx(transponder);
    if (member == 0) return 0;
    // The search goes column by column, so a competitor entered in two teams is found through the
    // lowest member slot, not the lowest team row.
    for (int field = 11; field <= 18; ++field)
        if (const int team = FindIdx(field, rtl::IntToWide(member))) return team;
    return 0;
}

WideString TDbTeams::GetDisplayValueEx(int idx, int field) {
    if (!IsMemberField(field)) return TDbFieldTable::GetDisplayValueEx(idx, field);
    // Text that is no number counts as index 0, the same value as a free slot.
    const int member = StrToIntDef(GetValueEx(idx, field), 0);
    TKVDbCompetitors& competitors = Competitors();
    // One past the competitors' last field is the combined name; TextToValue searches the same id,
    // so a name shown here can be typed back.
    return competitors.GetDisplayValueEx(member, competitors.GetFieldCount() + 1);
}

WideString TDbTeams::TextToValue(int field, const WideString& text) {
    if (!IsMemberField(field)) return TDbFieldTable::TextToValue(field, text);
    TKVDbCompetitors& competitors = Competitors();
    // The code is tried first, so a text that is one competitor's code and another's name picks
    // the code.
    int member = competitors.FindIdx(competitors.GetCodeField(), text);
    if (member == 0) member = competitors.FindIdx(competitors.GetFieldCount() + 1, text);
    return rtl::IntToWide(member);
}
