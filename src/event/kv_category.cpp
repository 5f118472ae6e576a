/*
 * Finds the category a competitor belongs to and writes the category slots of a parameters table.
 * Load copies the slots into four parallel lists, and IsEmpty and GetCategory answer from that
 * copy alone, so they need a successful Load first and see later writes only after another one.
 * ClearCategories and CopyCategories change the table and then its stamp, and Load compares that
 * stamp with the one it kept to decide whether to read the slots again.
 */
#include "event/kv_category.h"

#include <cstdint>
#include <string>

#include "foundation/tracer.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"

namespace {

struct TCategoryKeys {
    AnsiString Sex, YearMin, YearMax, Name;
};

TCategoryKeys KeysOf(const AnsiString& prefix, int n) {
    const AnsiString head = prefix + "_CATEGORY" + std::to_string(n);
    return {head + "_SEX", head + "_YEAR_MIN", head + "_YEAR_MAX", head + "_NAME"};
}

AnsiString StampKey(const AnsiString& prefix) { return prefix + "_CATEGORY_UPDATE"; }

void RaiseStamp(TKVDbParameters* table, const AnsiString& prefix) {
    const AnsiString key = StampKey(prefix);
    // Wraps from the largest value to the smallest, as a 32-bit counter does.
    const auto stamp = static_cast<uint32_t>(table->GetIntValueStrict(key, 0));
    // The addition is done unsigned because overflow of a signed int is undefined; a stored -1
    // becomes 0.
    table->SetIntValue(key, static_cast<int>(stamp + 1));
}

const char16_t* const kNotLoaded = u"TKVCategory Error : mUpdate == -1";

} // namespace

TKVCategory::TKVCategory() : FPrefix("COMPETITORS") {}

void TKVCategory::SetPrefix(const AnsiString& prefix) {
    FPrefix = prefix;
    Reset();
}

void TKVCategory::SetParameters(TKVDbParameters* table) {
    FTable = table;
    Reset();
}

void TKVCategory::Reset() {
    FUpdate = -1;
    FLoaded = false;
    FSexes.Clear();
    FFirstYears.Clear();
    FLastYears.Clear();
    FNames.Clear();
}

// The stamp is read before the slots. If a writer finishes in between, the copy carries the older
// stamp and the next Load reads everything again.
void TKVCategory::Load() {
    if (!FTable) return;
    try {
        const int stamp = FTable->GetIntValueStrict(StampKey(FPrefix), 0);
        // FLoaded is tested too, since a table whose stamp really is -1 would otherwise match the
        // value left by Reset and never be read.
        if (FLoaded && stamp == FUpdate) return;
        // Filled aside, so that an exception at a later slot leaves the member lists whole and in
        // step with each other.
        TKVList2<int> sexes, firstYears, lastYears;
        TKVList2<WideString> names;
        for (int n = 1; n <= kCategoryCount; ++n) {
            const TCategoryKeys keys = KeysOf(FPrefix, n);
            const int sex = FTable->GetIntValueStrict(keys.Sex, 0);
            const int first = FTable->GetIntValueStrict(keys.YearMin, 0);
            const int last = FTable->GetIntValueStrict(keys.YearMax, 0);
            const WideString name = FTable->GetWideValueStrict(keys.Name);
            // Named categories go to the front, so that they are tried first.
            const int at = (n > 1 && sex == -1) ? 1 : sexes.Count() + 1;
            // The four inserts share one position, which keeps index i the same category in every
            // list. If slots 1 to 4 have sexes 1, -1, 0, -1, the order grows as 1; 2 1; 2 1 3; 4 2
            // 1 3.
            sexes.Insert(at, sex);
            firstYears.Insert(at, first);
            lastYears.Insert(at, last);
            names.Insert(at, name);
        }
        FSexes = sexes;
        FFirstYears = firstYears;
        FLastYears = lastYears;
        FNames = names;
        FUpdate = stamp;
        FLoaded = true;
    } catch (const TKVDbException& failure) {
        // The failure ends here: after an earlier Load the lookups go on with the older copy.
        TraceText(MakeTraceText(u"TKVCategory", TTraceLevel::Error, u"Load", failure.GetMessage()));
    }
}

bool TKVCategory::IsEmpty() const {
    if (!FLoaded) {
        TraceText(kNotLoaded);
        return true;
    }
    for (int i = 1; i <= FNames.Count(); ++i)
        if (!FNames[i].empty()) return false;
    return true;
}

// The first match wins. With slot 1 covering 1990 to 1995 and slot 2 covering 1995 to 2000, both
// for any sex, 1995 gets the name of slot 1.
WideString TKVCategory::GetCategory(int sex, int year, const WideString& text) const {
    if (!FLoaded) {
        TraceText(kNotLoaded);
        return {};
    }
    for (int i = 1; i <= FNames.Count(); ++i) {
        const int entrySex = FSexes[i];
        if (entrySex == -1) {
            if (FNames[i] == text) return text;
            continue;
        }
        if (entrySex > 0 && entrySex != sex) continue;
        // A cleared slot has years 0 to 0, so a birth year such as 1990 passes it by.
        if (year < FFirstYears[i] || year > FLastYears[i]) continue;
        return FNames[i];
    }
    return {};
}

void ClearCategories(TKVDbParameters* table, const AnsiString& prefix) {
    for (int n = 1; n <= TKVCategory::kCategoryCount; ++n) {
        const TCategoryKeys keys = KeysOf(prefix, n);
        table->SetIntValue(keys.Sex, 0);
        table->SetIntValue(keys.YearMin, 0);
        table->SetIntValue(keys.YearMax, 0);
        table->SetWideValue(keys.Name, u"");
    }
    // Raised last, so that a reader who sees the new stamp finds all slots written.
    RaiseStamp(table, prefix);
}

void CopyCategories(TKVDbParameters* source, TKVDbParameters* target, const AnsiString& prefix) {
    for (int n = 1; n <= TKVCategory::kCategoryCount; ++n) {
        const TCategoryKeys keys = KeysOf(prefix, n);
        target->SetIntValue(keys.Sex, source->GetIntValueStrict(keys.Sex, 0));
        target->SetIntValue(keys.YearMin, source->GetIntValueStrict(keys.YearMin, 0));
        target->SetIntValue(keys.YearMax, source->GetIntValueStrict(keys.YearMax, 0));
        target->SetWideValue(keys.Name, source->GetWideValueStrict(keys.Name));
    }
    // Counts on from the target's own stamp; one copied from the source could equal the stamp a
    // reader already holds, and that reader would keep its old list.
    RaiseStamp(target, prefix);
}
