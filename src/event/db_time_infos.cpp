/*
 * Reads and captions the data columns of one heat according to its discipline. The discipline is
 * fixed at construction, and GetPenalty and GetShotsText branch on it at each call. For biathlon,
 * SetBiathlonPenalty has to come first: both its values start at 0, which leaves misses out of the
 * penalty and the shots text empty.
 */
#include "event/db_time_infos.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "event/parameters.h"
#include "foundation/text_utils.h"
#include "racedb/time_infos_dialog.h"
#include "racedb/translation_store.h"

namespace {

// Only four shootings are stored; later ones count 0. The shots text shows
// at most this many, so a damaged shot count cannot build a huge text.
constexpr int kStoredShootings = 4;
constexpr int kMaxShownShootings = 20;

} // namespace

TDbTimeInfos::TDbTimeInfos(uint8_t accessMode, const AnsiString& tableName, int heat,
                           int discipline, TParameters* parameters)
    : TKVDbTimeInfos(accessMode, tableName), mParameters(parameters), mHeat(heat),
      mDiscipline(discipline) {}

WideString TDbTimeInfos::GetColumnCaption(int type) const {
    // Subtracting 3 turns the column type into the number GetInterName takes; without a parameters
    // object the type falls through to the base class's caption.
    if (type >= kFirstInter && type < kFirstSpeed && mParameters)
        return mParameters->GetInterName(type - 3);
    if (type >= kGate + 1 && type <= kGate + 4) {
        // Type 24 gives 2, hence "Tir 2". The number is put in by text replacement, so a
        // translation lacking %d is shown unchanged.
        const std::string digits = std::to_string(type - kGate);
        return KVreplace(GetMessageText("CommonSki", "BiathlonShot_", u"Tir %d"), u"%d",
                         WideString(digits.begin(), digits.end()));
    }
    switch (type) {
    case kGate:
        return GetMessageText("CommonSki", "Gate", u"Porte");
    case kTelemarkGate:
        return GetMessageText("CommonSki", "TelemarkGate", u"Porte");
    case kJump:
        return GetMessageText("CommonSki", "TelemarkJump", u"Saut");
    default:
        return TKVDbTimeInfos::GetColumnCaption(type);
    }
}

bool TDbTimeInfos::IsColumnEditableWhenLocked(int type) const {
    return type == kPenalty || (type >= kGate && type <= kJump) || type == kReason;
}

std::unique_ptr<TKVTimeInfosDialog>
TDbTimeInfos::NewEditDialog(int /*bib*/, TKVDbCompetitors* /*competitors*/, bool /*locked*/) {
    return nullptr;
}

void TDbTimeInfos::SetBiathlonPenalty(int penalty, int shotCount) {
    // Nothing is written to the rows; GetPenalty computes at each read, so a new rate applies to
    // every competitor at once.
    mPenaltyPerMiss = penalty;
    mShotCount = shotCount;
}

int TDbTimeInfos::GetShot(int bib, int k) const {
    // The bound matters because the columns are adjacent: k = 5 would read column 27, the telemark
    // gate.
    return k >= 1 && k <= 4 ? GetValueInt(bib, kGate + k) : 0;
}

void TDbTimeInfos::SetShot(int bib, int k, int value) {
    if (k >= 1 && k <= 4) SetInfoInt(bib, kGate + k, value);
}

// 32-bit arithmetic that wraps as the stored program's does, without the
// undefined behaviour of a signed overflow.
int TDbTimeInfos::GetPenalty(int bib) const {
    // Telemark returns before the base class is asked, so a penalty stored in the row does not
    // count here.
    if (mDiscipline == kTelemark)
        return static_cast<int>(static_cast<uint32_t>(GetTelemarkGate(bib)) +
                                static_cast<uint32_t>(GetJump(bib)));
    const int penalty = TKVDbTimeInfos::GetPenalty(bib);
    if (mDiscipline != kBiathlon) return penalty;
    uint32_t misses = 0;
    // A shot count of 0 or less skips the loop and leaves the base penalty as it is.
    for (int k = 1; k <= std::min(mShotCount, kStoredShootings); ++k)
        misses += static_cast<uint32_t>(GetShot(bib, k));
    // With a base penalty of 10, misses of 1 and 2 and 60 per miss, the result is 10 + 3 * 60 =
    // 190.
    return static_cast<int>(static_cast<uint32_t>(penalty) +
                            misses * static_cast<uint32_t>(mPenaltyPerMiss));
}

AnsiString TDbTimeInfos::GetShotsText(int bib) const {
    if (mDiscipline != kBiathlon) return {};
    AnsiString text;
    // The limit here is the shown one, not the stored one: a shot count of 5 over misses 0, 1, 2,
    // 0 gives "0-1-2-0-0".
    for (int k = 1; k <= std::min(mShotCount, kMaxShownShootings); ++k) {
        if (k > 1) text += "-";
        text += std::to_string(GetShot(bib, k));
    }
    return text;
}
