/*
 * Describes the competitor fields through one static table indexed by field id, adjusted by the
 * event's regulation, level, discipline and profile. Captions and active flags live in the
 * attached parameter table, and without one the getters fall back to the profile's defaults.
 * Create lets the base make a missing table, which gets its settings and format mark from
 * OnCreateTable; for an existing table OldLayout decides whether it is old and Convert moves it.
 * CreateInSteps takes the same decision but hands the work back to the caller. The two flags
 * mCreateMutex and mConverting change how nested calls behave while this runs.
 */
#include "event/db_competitors.h"

#include <array>
#include <climits>
#include <map>
#include <string>

#include "event/field_profiles.h"
#include "event/parameters.h"
#include "foundation/day_numbers.h"
#include "foundation/int_text.h"
#include "foundation/number_text.h"
#include "foundation/text_utils.h"
#include "foundation/tracer.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/competitors_conversion.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/translation_store.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr int kNoMaximum = INT_MAX;
// This and kMaxPoints are negative markers, not limits: GetMaxValue must replace them before a
// maximum reaches a caller.
constexpr int kMaxYear = -1;   // the current year
constexpr int kMaxPoints = -2; // 999999, or 99999 when the event has a no-points value

// One row per field. The position in kFields is the field id, so a row cannot be inserted or moved
// without renumbering the fields.
struct TFieldInfo {
    const char* Column; // nullptr: C_I%02d of the field id
    uint8_t Kind;
    int Size;
    int Decimals;
    int Width;
    int Max;
};

constexpr uint8_t kText = TKVDbCompetitors::kKindText;
constexpr uint8_t kInteger = TKVDbCompetitors::kKindInteger;
constexpr uint8_t kDate = TKVDbCompetitors::kKindDate;
constexpr uint8_t kChoice = TKVDbCompetitors::kKindChoice;

// Fields 1 to 38 (index 0 unused).
constexpr std::array<TFieldInfo, 39> kFields{{
    {nullptr, kText, 30, 0, 0, kNoMaximum},
    {"C_NUM", kInteger, 30, 0, 5, 99999},
    {"C_TRANSPONDER1", kText, 12, 0, 10, kNoMaximum},
    {"C_TRANSPONDER2", kText, 12, 0, 10, kNoMaximum},
    {"C_LAST_NAME", kText, 30, 0, 12, kNoMaximum},
    {"C_FIRST_NAME", kText, 30, 0, 12, kNoMaximum},
    {"C_CODE", kText, 30, 0, 10, kNoMaximum},
    {"C_NAT_CODE", kText, 30, 0, 10, kNoMaximum},
    {"C_SEX", kChoice, 30, 0, 10, 2},
    {"C_YEAR", kInteger, 30, 0, 10, kMaxYear},
    {"C_CATEGORY", kText, 15, 0, 10, kNoMaximum},
    {"C_SERIE", kText, 30, 0, 10, kNoMaximum},
    {"C_NATION", kText, 5, 0, 10, kNoMaximum},
    {"C_COMMITTEE", kText, 30, 0, 10, kNoMaximum},
    {"C_CLUB", kText, 30, 0, 20, kNoMaximum},
    {"C_TEAM", kText, 30, 0, 20, kNoMaximum},
    {nullptr, kText, 20, 0, 15, kNoMaximum},    // 16
    {nullptr, kText, 30, 0, 0, kNoMaximum},     // 17, never used
    {nullptr, kText, 30, 0, 20, kNoMaximum},    // 18
    {nullptr, kDate, 30, 0, 10, kNoMaximum},    // 19
    {nullptr, kDate, 30, 0, 10, kNoMaximum},    // 20
    {nullptr, kInteger, 30, 2, 10, kMaxPoints}, // 21
    {nullptr, kInteger, 30, 2, 10, kMaxPoints},
    {nullptr, kInteger, 30, 2, 10, kMaxPoints},
    {nullptr, kInteger, 30, 2, 10, kMaxPoints},
    {nullptr, kInteger, 30, 2, 10, kMaxPoints}, // 25
    {nullptr, kInteger, 30, 2, 10, kNoMaximum}, // 26
    {nullptr, kInteger, 30, 2, 10, kMaxPoints}, // 27
    {nullptr, kInteger, 30, 2, 10, kMaxPoints},
    {nullptr, kInteger, 30, 2, 10, kMaxPoints},
    {nullptr, kInteger, 30, 2, 10, kMaxPoints},
    {nullptr, kInteger, 30, 2, 10, kMaxPoints}, // 31
    {nullptr, kText, 60, 0, 20, kNoMaximum},    // 32
    {nullptr, kText, 30, 0, 20, kNoMaximum},
    {nullptr, kText, 30, 0, 20, kNoMaximum},
    {nullptr, kText, 30, 0, 6, kNoMaximum}, // 35
    {nullptr, kText, 30, 0, 10, kNoMaximum},
    {nullptr, kText, 30, 0, 10, kNoMaximum},
    {nullptr, kText, 30, 0, 24, kNoMaximum}, // 38, last name and first name
}};

// Old field id (the column's position after C_IDX) -> current field id; 0
// drops the column. Old 18 and old 28 both go to 18: 28, converted later, wins.
constexpr std::array<int, 38> kFrom1xx{0,  1,  4,  5, 2,  6,  8,  9,  10, 11, 12, 13, 14,
                                       15, 16, 0,  0, 0,  18, 19, 20, 21, 22, 23, 24, 25,
                                       26, 32, 18, 0, 17, 0,  0,  33, 34, 35, 36, 37};
// Old columns 7 to 15 move up by one, which leaves field 7 without a source: old 7 becomes 8, old
// 15 becomes 16. From 16 on the entries equal those of kFrom1xx.
constexpr std::array<int, 38> kFrom200{0,  1,  2,  3, 4,  5,  6,  8,  9,  10, 11, 12, 13,
                                       14, 15, 16, 0, 0,  18, 19, 20, 21, 22, 23, 24, 25,
                                       26, 32, 18, 0, 17, 0,  0,  33, 34, 35, 36, 37};

constexpr char kVersionKey[] = "COMPETITORS_FORMAT_VERSION";
// A boolean mark that OldLayout consults only when the version key reads below 2.04; when set, it
// selects the 2.00 map.
constexpr char kFormat200Key[] = "COMPETITORS_FORMAT2.00";

// Reaches 38, one past kFieldCount, because the full name has a caption of its own though it is
// not among the 37 stored fields.
bool IsTableField(int field) { return field >= 1 && field <= TDbCompetitors::kFullNameField; }

const TFieldSettingKeys kKeys("COMPETITORS_INFO_NAME", "COMPETITORS_INFO_ACTIVE",
                              TDbCompetitors::kFullNameField);

const AnsiString& NameKey(int field) { return kKeys.Name(field); }
const AnsiString& ActiveKey(int field) { return kKeys.Active(field); }

// An id outside 1 to 38 gets row 0 (text, size 30, width 0, no maximum), so the getters built on
// this need no range check.
const TFieldInfo& Info(int field) {
    return kFields[static_cast<size_t>(IsTableField(field) ? field : 0)];
}

// Clears a flag however the scope is left.
class TFlagScope {
public:
    // The constructor does not set the flag; the caller does that just before. Nesting two scopes
    // on one flag would clear it at the end of the inner one.
    explicit TFlagScope(bool& flag) : FFlag(flag) {}
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;
    ~TFlagScope() { FFlag = false; }

private:
    bool& FFlag;
};

// A format version as the timing program writes it: digits, then at most one
// "." or "," and digits, each part short enough for the parser. Any other
// text (a number too large, a tail after the digits) would parse as 0 or as
// its head and convert a current table with an old map.
bool IsVersionText(const AnsiString& text) {
    const AnsiString version = TrimRightText(TrimLeftText(text));
    size_t at = version.starts_with('-') ? 1 : 0;
    // Moves the shared position past a run of digits and returns the length of the run, so the
    // same code reads both parts.
    const auto digits = [&] {
        const size_t start = at;
        while (at < version.size() && version[at] >= '0' && version[at] <= '9')
            ++at;
        return at - start;
    };
    const size_t whole = digits();
    // At most nine digits, so 999999999 at most, which fits a 32-bit integer.
    if (whole == 0 || whole > 9) return false;
    if (at == version.size()) return true;
    if (version[at] != '.' && version[at] != ',') return false;
    ++at;
    const size_t fraction = digits();
    // The text must end with the fraction: "2.04" passes, while "2." and "2.04b" do not.
    return fraction >= 1 && fraction <= 9 && at == version.size();
}

int CurrentYear() {
    uint16_t year = 0, month = 0, day = 0;
    DecodeDayNumber(GetTodayNumber(), year, month, day);
    return year;
}

} // namespace

// The parameter table passed here stays the caller's; only AttachInfoParameters can hand over
// ownership.
TDbCompetitors::TDbCompetitors(uint8_t accessMode, const AnsiString& tableName,
                               TParameters* parameters, TKVDbParameters* infoParameters)
    : TDbFieldTable(kFieldCount, accessMode, tableName), mParameters(parameters),
      mInfoParameters(infoParameters) {}

TDbCompetitors::~TDbCompetitors() {
    if (mOwnsInfoParameters) delete mInfoParameters;
}

TKVDbParameters* TDbCompetitors::AttachInfoParameters(TKVDbParameters* table, bool owned) {
    // Attaching the same table again must not delete it, since the pointer is stored right after;
    // such a call only changes the ownership.
    if (mOwnsInfoParameters && table != mInfoParameters) delete mInfoParameters;
    mInfoParameters = table;
    mOwnsInfoParameters = owned;
    return table;
}

void TDbCompetitors::SetInfoParameters(TKVDbParameters* parameters) {
    AttachInfoParameters(parameters, false);
}

int TDbCompetitors::Profile() const {
    // Generic mode uses the fixed profile 11 and does not ask the event.
    return mGenericMode ? 11 : mParameters->GetFederationProfile();
}

bool TDbCompetitors::IsPointsField(int field) const {
    // Field 26 is left out although it has two decimals like its neighbours: it gets no no-points
    // value and has no points maximum.
    return (field >= 21 && field <= 25) || (field >= 27 && field <= 31);
}

void TDbCompetitors::OnCreateTable() {
    // Without a parameter table, or on read-only access, neither the defaults nor the format mark
    // is written.
    if (!mInfoParameters || IsReadOnly()) return;
    const int profile = Profile();
    for (int field = 1; field <= kFieldCount; ++field) {
        mInfoParameters->SetWideValue(NameKey(field), GetDefaultCaption(field));
        mInfoParameters->SetBoolValue(ActiveKey(field),
                                      CompetitorFieldActiveByDefault(profile, field));
    }
    // Field 38 gets only a caption; its active state is read from the flag of field 5.
    mInfoParameters->SetWideValue(NameKey(kFullNameField), GetDefaultCaption(kFullNameField));
    // From here on, fixed choices overwrite some of the profile flags written by the loop, so they
    // must stay after it.
    mInfoParameters->SetBoolValue(ActiveKey(1), true);
    if (profile == 43 || profile == 39) {
        mInfoParameters->SetBoolValue(ActiveKey(10), false);
        mInfoParameters->SetBoolValue(ActiveKey(21), true);
        mInfoParameters->SetBoolValue(ActiveKey(32), true);
        mInfoParameters->SetBoolValue(ActiveKey(16), false);
    } else {
        mInfoParameters->SetBoolValue(ActiveKey(10), true);
        mInfoParameters->SetBoolValue(ActiveKey(16), true);
    }
    // Last: the mark commits with the table and settings it describes.
    mInfoParameters->SetWideValue(kVersionKey, u"2.04");
}

int TDbCompetitors::GetIndexField() const {
    if (mGenericMode) return 1;
    // In a team event no field serves as the index, which is reported as 0; IsFieldActive switches
    // field 1 off in the same case.
    return mParameters->IsTeamEvent(mParameters->GetDiscipline()) ? 0 : 1;
}

bool TDbCompetitors::IsIdentifyingField(int field) const {
    constexpr int kNationalCodeField = 7;
    return field == kNationalCodeField || TKVDbCompetitors::IsIdentifyingField(field);
}

// The order of the tests matters: 11, 18, 20 and 27 to 31 also lie inside the last ranges and
// would be accepted there. Fields 7 and 27 to 31 exist only under regulation 41 at level 0.
bool TDbCompetitors::IsFieldAvailable(int field) const {
    if (field == 11) return mSeriesUsed;
    if (field == 18 || field == 20) return false;
    if (field == 7 || (field >= 27 && field <= 31))
        return mParameters->GetRegulation() == 41 && mParameters->GetLevel() == 0;
    return (field >= 1 && field <= 16) || (field >= 18 && field <= 41);
}

AnsiString TDbCompetitors::GetFieldName(int field) const {
    // Fields without a fixed column name, and ids outside 1 to 37, get a numbered one: field 19 is
    // C_I19.
    if (field >= 1 && field <= kFieldCount && Info(field).Column) return Info(field).Column;
    return NumberedColumn(field);
}

WideString TDbCompetitors::GetDefaultCaption(int field) const {
    return CompetitorFieldDefaultCaption(Profile(), field);
}

WideString TDbCompetitors::GetCaption(int field) const {
    // Without a parameter table the default caption is given even for a field that is not
    // available; with one, such a field has an empty caption.
    if (!mInfoParameters) return GetDefaultCaption(field);
    if (!IsTableField(field) || !(IsFieldAvailable(field) || field == kFullNameField)) return {};
    return mInfoParameters->GetWideValue(NameKey(field));
}

// During Convert, being outside a transaction means that the conversion's own has ended, so
// SetCaption and SetFieldActive then drop their writes.
bool TDbCompetitors::IsRestoringAfterFailure() const { return mConverting && !IsInTransaction(); }

void TDbCompetitors::SetCaption(int field, const WideString& caption) {
    if (!mInfoParameters || IsRestoringAfterFailure() || !IsTableField(field)) return;
    if (!IsFieldAvailable(field) && field != kFullNameField) return;
    mInfoParameters->SetWideValue(NameKey(field), caption);
}

// The last name (4) and the full name (38) cannot be switched off, and field 1 only in generic
// mode.
bool TDbCompetitors::CanDeactivate(int field) const {
    return IsFieldAvailable(field) && field != 4 && (field != 1 || mGenericMode) &&
           field != kFullNameField;
}

bool TDbCompetitors::IsFieldActive(int field) const {
    if (!IsFieldAvailable(field)) return false;
    if (field == 4) return true;
    // Outside generic mode the stored flag of field 1 is ignored: the discipline alone decides.
    if (field == 1 && !mGenericMode) return !mParameters->IsTeamEvent(mParameters->GetDiscipline());
    // The full name follows the first name's flag, as OnCreateTable writes no flag for 38.
    const int stored = field == kFullNameField ? 5 : field;
    if (field == 11) return mSeriesUsed;
    if (!mInfoParameters) return CompetitorFieldActiveByDefault(Profile(), stored);
    return IsTableField(field) && mInfoParameters->GetBoolValue(ActiveKey(stored), false);
}

void TDbCompetitors::SetFieldActive(int field, bool active) {
    // Only switching off is restricted. A refused change is dropped silently, so a caller that
    // needs to know reads IsFieldActive afterwards.
    if (!active && !CanDeactivate(field)) return;
    if (!mInfoParameters || IsRestoringAfterFailure() || !IsTableField(field)) return;
    mInfoParameters->SetBoolValue(ActiveKey(field), active);
}

uint8_t TDbCompetitors::GetFieldKind(int field) const { return Info(field).Kind; }

WideString TDbCompetitors::GetDefaultValue(int field) const {
    if (mGenericMode || !IsPointsField(field)) return {};
    const int noPoints = mParameters->GetNoPointsValue();
    // A no-points value of 0 means the event has none, and the field starts empty.
    return noPoints == 0 ? WideString() : rtl::IntToWide(noPoints);
}

int TDbCompetitors::GetDefaultWidth(int field) const { return Info(field).Width; }

int TDbCompetitors::GetFieldSize(int field) const { return Info(field).Size; }

int TDbCompetitors::GetDecimals(int field) const { return Info(field).Decimals; }

// Turns the markers of kFields into limits: for field 21 this is 999999 when the no-points value
// is 0, 99999 when it is set, and no limit in generic mode.
int TDbCompetitors::GetMaxValue(int field) const {
    const int max = Info(field).Max;
    if (max == kMaxYear) return CurrentYear();
    if (max != kMaxPoints) return max;
    if (mGenericMode) return kNoMaximum;
    return mParameters->GetNoPointsValue() == 0 ? 999999 : 99999;
}

void TDbCompetitors::GetChoices(int field, TKVCompetitorValues& choices) const {
    // For other fields the caller's map is left untouched, not emptied.
    if (field != 8) return;
    choices.clear();
    choices[0] = WideString();
    choices[1] = GetMessageText("CommonSki", "Sex1", u"Homme");
    choices[2] = GetMessageText("CommonSki", "Sex2", u"Dame");
}

bool TDbCompetitors::IsUnique(int field) const {
    // The start of the list, field 1, may repeat only in generic mode.
    if (field == 1) return !mGenericMode;
    return field == 2 || field == 3 || field == 6 || field == 7;
}

void TDbCompetitors::SetCategory(TKVCompetitorValues& values, int sex, int year,
                                 const WideString& current) {
    // Replaces whatever category the values held. The old one is passed along because
    // GetCompetitorCategory returns it when the event is closed or has no categories.
    values[10] = mParameters->GetCompetitorCategory(sex, year, current);
}

// A conversion re-inserts rows to move their values: the category they
// bear is kept, not replaced by the one their sex and year would give now.
void TDbCompetitors::BeforeInsert(TKVCompetitorValues& values) {
    if (mGenericMode || IsConverting()) return;
    const auto text = [&](int field) {
        const auto found = values.find(field);
        // A field missing from the values counts as empty, so sex and year become 0 here; an
        // update reads the stored row instead.
        return found == values.end() ? WideString() : found->second;
    };
    SetCategory(values, StrToIntDef(text(8), 0), StrToIntDef(text(9), 0), text(10));
}

void TDbCompetitors::ComputeCategoryForUpdate(int idx, TKVCompetitorValues& values) {
    if (mGenericMode) return;
    const auto text = [&](int field) {
        const auto found = values.find(field);
        // A change may carry only some fields. With only the year changed, sex and current
        // category come from row idx, so the category still fits the whole row.
        return found == values.end() ? GetValue(idx, field) : found->second;
    };
    SetCategory(values, StrToIntDef(text(8), 0), StrToIntDef(text(9), 0), text(10));
}

WideString TDbCompetitors::TextToValue(int field, const WideString& text) {
    // The results are the keys of GetChoices; text recognised as neither sex becomes 0, the empty
    // choice.
    if (field == 8) {
        if (IsMaleText(text)) return u"1";
        return IsFemaleText(text) ? u"2" : u"0";
    }
    if (IsPointsField(field) && text.empty())
        return rtl::IntToWide(mParameters->GetNoPointsValue());
    return TKVDbCompetitors::TextToValue(field, text);
}

bool TDbCompetitors::Create() {
    // A Create made while another one is running goes to the base alone, so that a conversion
    // cannot start a second one.
    if (mCreateMutex) {
        TraceText(u"TDbCompetitors Warning : call Create() with mCreateMutex = true");
        return TKVDbCompetitors::Create();
    }
    mCreateMutex = true;
    const TFlagScope clear{mCreateMutex};
    // True means that the table was just made in the current layout, so there is nothing to
    // convert. False is also the result after a successful conversion.
    if (TKVDbCompetitors::Create()) return true;
    if (const std::optional<TKVConversionMaps> maps = OldLayout()) Convert(*maps);
    return false;
}

std::unique_ptr<TKVCompetitorsConversion> TDbCompetitors::CreateInSteps() {
    // Set without a test, unlike in Create. The flag falls when this function returns, so it does
    // not cover the later steps of the returned conversion.
    mCreateMutex = true;
    const TFlagScope clear{mCreateMutex};
    if (TKVDbCompetitors::Create()) return nullptr;
    std::optional<TKVConversionMaps> maps = OldLayout();
    if (!maps) {
        // A board stopped after the replacement: the old rows it set aside go.
        const bool writable = GetDb() && !IsInTransaction() && !IsReadOnly();
        // Clearing old rows writes to the table, so it is offered only with a database, outside a
        // transaction and on writable access.
        return writable ? TKVCompetitorsConversion::ClearingLeftOver(*this) : nullptr;
    }
    // Its statements would be skipped: the conversion would seem done.
    if (IsReadOnly())
        throw TKVDbException(u"", u"TDbCompetitors Error : conversion of " +
                                      UTF8ToWideString(GetTableName()) +
                                      u" refused on a read-only access");
    return std::make_unique<TKVCompetitorsConversion>(*this, std::move(*maps));
}

// A format key that cannot be read raises here: taking it for a missing key
// would convert a current table with the 1.xx map.
std::optional<TKVConversionMaps> TDbCompetitors::OldLayout() {
    // Without settings, without a database, inside a transaction or before the table is ready, the
    // layout is not judged and the table counts as current.
    if (!mInfoParameters || !GetDb() || IsInTransaction() || !IsReady()) return std::nullopt;
    if (!IsTableCreate(GetTableName()))
        throw TKVDbException(u"", u"TDbCompetitors Error : " + UTF8ToWideString(GetTableName()) +
                                      u" could not be created");
    const WideString stored = mInfoParameters->GetWideValueStrict(kVersionKey);
    const AnsiString text = WideStringToUTF8(stored);
    // A missing version is allowed through: such a table is older than the version key and is
    // converted.
    if (!text.empty() && !IsVersionText(text)) {
        TraceText(u"TDbCompetitors Warning : COMPETITORS_FORMAT_VERSION \"" + stored +
                  u"\" is not a version, the table is left as it is");
        return std::nullopt;
    }
    // Compares in hundredths: "2.04" gives 204 and is current, "2.00" gives 200 and is converted.
    int version = RoundToInt(ParseDecimal(text) * 100);
    if (version >= 204) return std::nullopt;
    // The older mark overrules a lower or missing version, so a 2.00 table is not read with the
    // 1.xx map.
    if (mInfoParameters->GetBoolValueStrict(kFormat200Key, false)) version = 200;
    const bool from1xx = version < 200;
    TraceText(from1xx ? u"TDbCompetitors Information : convert 1.xx to 2.04"
                      : u"TDbCompetitors Information : convert 2.00 to 2.04");
    const std::array<int, 38>& map = from1xx ? kFrom1xx : kFrom200;
    TKVConversionMaps maps;
    // Captions and flags are collected under their old ids, and for dropped columns too. They are
    // read now because the settings are rewritten when the new table is made.
    for (int old = 1; old <= kFieldCount; ++old) {
        maps.Captions[old] = mInfoParameters->GetWideValueStrict(NameKey(old));
        maps.ActiveFlags[old] = mInfoParameters->GetBoolValueStrict(ActiveKey(old), false);
        // A column mapped to 0 gets no entry at all.
        if (const int field = map[static_cast<size_t>(old)]) maps.ColumnToField[old] = field;
    }
    return maps;
}

void TDbCompetitors::Convert(const TKVConversionMaps& maps) {
    bool converted = false;
    {
        // Set only around ConvertTable, so the flag is down again before the cache is refreshed
        // and the failure is raised.
        mConverting = true;
        const TFlagScope clear{mConverting};
        converted =
            ConvertTable(maps.ColumnToField, maps.Captions, maps.ActiveFlags, maps.SecondFlags);
    }
    if (converted) return;
    // The settings cache may hold writes of the rolled-back transaction.
    if (mInfoParameters->GetCacheUpdateValue() != -1) mInfoParameters->UpdateCache();
    throw TKVDbException(u"", u"TDbCompetitors Error : conversion of " +
                                  UTF8ToWideString(GetTableName()) + u" failed");
}
