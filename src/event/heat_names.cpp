// Names of heats, parallel and ski-cross rounds and intermediate points.
#include <cstdint>
#include <string>

#include "event/parameters.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/translation_store.h"

namespace {

// The number goes in by replacing %d in the translated text, so inter 3 reads "Inter 3" with the
// default text.
WideString DefaultInterName(int inter) {
    return KVreplace(GetCommonMessage(611, u"Inter %d"), u"%d", rtl::IntToWide(inter));
}

} // namespace

WideString TParameters::GetParallelRoundName(int round) {
    static const char16_t* const kFractions[] = {u"1/2",  u"1/4",  u"1/8",   u"1/16",
                                                 u"1/32", u"1/64", u"1/128", u"1/256"};
    if (round == 1) return GetMessageText("CommonSki", "ParallelFinal", u"Finale");
    // Keeps round - 2 within the eight fractions: round 2 takes index 0, "1/2", and round 9 index
    // 7, "1/256".
    if (round < 2 || round > 9) return u"?";
    return KVreplace(GetMessageText("CommonSki", "ParallelFinal_", u"%s Finale"), u"%s",
                     kFractions[round - 2]);
}

WideString TParameters::GetHeatName(int heat, bool withCount) {
    const int discipline = GetDiscipline();
    if (IsParallelDiscipline(discipline) || IsSkicrossDiscipline(discipline)) {
        // Counted wide: stored counts at the ends of the range give no round.
        const int64_t round = int64_t{GetHeatCount()} - heat + 1;
        // With 4 heats, heat 4 is round 1, the final, and heat 1 is round 4, "1/8". A round
        // outside 1 to 9 is passed as 0 and comes back as "?". withCount plays no part here.
        return GetParallelRoundName(round >= 1 && round <= 9 ? static_cast<int>(round) : 0);
    }
    WideString name = mEventParameters->GetWideValue("HEAT" + std::to_string(heat) + "_NAME");
    if (!withCount) return name;
    const WideString count = rtl::IntToWide(GetHeatCount());
    // The numbered default already shows the heat, so only the count is added: "Manche 2 / 3".
    // Another name gets both numbers, as in "Sprint (2 / 3)".
    if (name == KVreplace(GetCommonMessage(707, u"Manche %d"), u"%d", rtl::IntToWide(heat)))
        return name + u" / " + count;
    return name + u" (" + rtl::IntToWide(heat) + u" / " + count + u")";
}

WideString TParameters::GetInterName(int inter) {
    if (inter <= 0) return {};
    if (inter > GetInterCount()) return DefaultInterName(inter);
    WideString name;
    try {
        name = mEventParameters->GetWideValueEx("CONFIG_INTER_NAME" + std::to_string(inter));
    } catch (const TKVDbException&) {
        // A locked file: the default name until the next paint.
    }
    // An empty name means either an empty stored value or a failed read; both get the default.
    return name.empty() ? DefaultInterName(inter) : name;
}
