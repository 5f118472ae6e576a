/*
 * Describes the columns of a timing table to its base class and gives numbered access to the
 * repeated ones. A column is known by its type number, from which the methods derive SQL name,
 * caption, kind, limits and decimals. The numbered getters and setters turn a position k, counted
 * from 1, into such a type and go through ReadInt and SetInfoInt. Times and speeds are truncated
 * on reading, while the setters pass on the value as given.
 */
#include "racedb/kvdb_time_infos.h"

#include <string>

#include "foundation/kv_time.h"
#include "foundation/text_utils.h"
#include "racedb/time_infos_dialog.h"
#include "racedb/translation_store.h"

namespace {

// Serves the intermediate times and the speeds alike. These counts must match the type ranges
// below: 4 to 12 and 13 to 21 hold nine each, 22 to 29 hold eight.
constexpr int kInterCount = 9;
constexpr int kDataCount = 8;
constexpr int kMaxValue = 2000000000;
constexpr int kReasonSize = 45;

bool IsInter(int type) { return type >= 4 && type <= 12; }
bool IsSpeed(int type) { return type >= 13 && type <= 21; }
bool IsData(int type) { return type >= 22 && type <= 29; }

WideString Numbered(const WideString& text, int k) {
    const std::string digits = std::to_string(k);
    // Digits are ASCII, so widening them char by char is exact; "Inter %d" with 3 gives "Inter 3".
    return KVreplace(text, u"%d", WideString(digits.begin(), digits.end()));
}

int TruncatedSpeed(int thousandths, uint8_t precision) {
    // Three decimals are the full resolution of a value in thousandths, so nothing is cut.
    return precision == 3 ? thousandths : TruncateMs(thousandths, precision);
}

} // namespace

TKVDbTimeInfos::TKVDbTimeInfos(uint8_t accessMode, const AnsiString& tableName)
    : TKVDbCustomTimeInfos(kInfoCount, accessMode, tableName) {}

AnsiString TKVDbTimeInfos::GetColumnName(int type) const {
    switch (type) {
    case kStatus:
        return "C_STATUS";
    case kTime:
        return "C_TIME";
    case kPenalty:
        return "C_PENALTY";
    case kReason:
        return "C_REASON";
    default:
        break;
    }
    // Each offset is the type just before its range, so numbering starts at 1: type 4 is C_INTER1,
    // 12 is C_INTER9, 13 is C_SPEED1 and 29 is C_DATA8. GetColumnCaption uses the same offsets and
    // must change with these.
    if (IsInter(type)) return "C_INTER" + std::to_string(type - 3);
    if (IsSpeed(type)) return "C_SPEED" + std::to_string(type - 12);
    if (IsData(type)) return "C_DATA" + std::to_string(type - 21);
    return {};
}

WideString TKVDbTimeInfos::GetColumnCaption(int type) const {
    switch (type) {
    case kStatus:
        return GetCommonMessage(660, u"Statut");
    case kTime:
        return GetCommonMessage(640, u"Temps");
    case kPenalty:
        return GetCommonMessage(642, u"Pénalité");
    case kReason:
        return GetCommonMessage(676, u"Motif");
    default:
        break;
    }
    if (IsInter(type)) return Numbered(GetCommonMessage(611, u"Inter %d"), type - 3);
    if (IsSpeed(type)) return Numbered(GetCommonMessage(612, u"Vitesse %d"), type - 12);
    if (IsData(type)) return Numbered(u"Data%d", type - 21);
    return {};
}

TKVTimeInfoKind TKVDbTimeInfos::GetColumnKind(int type) const {
    if (type == kStatus) return TKVTimeInfoKind::Choice;
    if (type == kTime || type == kPenalty || IsInter(type)) return TKVTimeInfoKind::Time;
    if (IsSpeed(type)) return TKVTimeInfoKind::Speed;
    if (IsData(type)) return TKVTimeInfoKind::Number;
    // Reached by the reason, and also by a type number outside the known ranges.
    return TKVTimeInfoKind::Text;
}

bool TKVDbTimeInfos::IsColumnEditable(int /*type*/) const { return true; }

bool TKVDbTimeInfos::IsColumnEditableWhenLocked(int type) const {
    return type == kPenalty || type == kReason;
}

int TKVDbTimeInfos::GetColumnSize(int type) const { return type == kReason ? kReasonSize : 0; }

int TKVDbTimeInfos::GetColumnMin(int /*type*/) const { return 0; }

// The 3 is the highest key GetColumnChoices fills in, so a new status needs both changed.
// kMaxValue stays below the 32-bit limit of 2147483647.
int TKVDbTimeInfos::GetColumnMax(int type) const { return type == kStatus ? 3 : kMaxValue; }

int TKVDbTimeInfos::GetColumnDecimals(int type) const {
    return type == kPenalty || IsSpeed(type) ? 3 : 0;
}

int TKVDbTimeInfos::GetColumnDefault(int /*type*/) const { return 0; }

void TKVDbTimeInfos::GetColumnChoices(int type, std::map<int, WideString>& choices) const {
    if (type != kStatus) return;
    // The keys are the status values and 0 has an empty text. Entries already in the caller's map
    // under other keys are not removed.
    choices[0] = WideString();
    choices[1] = GetCommonMessage(663, u"Absent");
    choices[2] = GetCommonMessage(665, u"Abandon");
    choices[3] = GetCommonMessage(667, u"Disqualifié");
}

std::unique_ptr<TKVTimeInfosDialog>
TKVDbTimeInfos::NewEditDialog(int bib, TKVDbCompetitors* competitors, bool locked) {
    std::unique_ptr<TKVTimeInfosDialog> dialog =
        MakeTimeInfosDialog(!FPenaltyAsTime, *this, competitors);
    if (!dialog) return nullptr;
    // Locking comes before SelectBib and Prepare, so both work on a dialog already locked. The
    // caller owns the result, which is null when no dialog could be made.
    if (locked) dialog->Lock();
    dialog->SelectBib(bib);
    dialog->Prepare();
    return dialog;
}

int TKVDbTimeInfos::GetInter(int bib, int k) const {
    if (k < 1 || k > kInterCount) return 0;
    // k = 1 reads kFirstInter itself and k = 9 the type eight further. Outside 1 to 9 the answer
    // is 0, which a caller cannot tell from a stored 0.
    return TruncatedTime(ReadInt(bib, kFirstInter + k - 1));
}

int TKVDbTimeInfos::GetSpeed(int bib, int k) const {
    if (k < 1 || k > kInterCount) return 0;
    return TruncatedSpeed(ReadInt(bib, kFirstSpeed + k - 1), SpeedPrecision());
}

int TKVDbTimeInfos::GetData(int bib, int k) const {
    if (k < 1 || k > kDataCount) return 0;
    return ReadInt(bib, kFirstData + k - 1);
}

void TKVDbTimeInfos::SetInter(int bib, int k, int ms) {
    // A k out of range is dropped silently; without the check, k = 10 would land on type 13, the
    // first speed.
    if (k >= 1 && k <= kInterCount) SetInfoInt(bib, kFirstInter + k - 1, ms);
}

void TKVDbTimeInfos::SetSpeed(int bib, int k, int thousandths) {
    if (k >= 1 && k <= kInterCount) SetInfoInt(bib, kFirstSpeed + k - 1, thousandths);
}

void TKVDbTimeInfos::SetData(int bib, int k, int value) {
    if (k >= 1 && k <= kDataCount) SetInfoInt(bib, kFirstData + k - 1, value);
}
