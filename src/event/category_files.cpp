// The event's category file and the category of a competitor.
#include <map>

#include "event/category_sets.h"
#include "event/parameters.h"
#include "foundation/file_utils.h"
#include "foundation/tracer.h"
#include "racedb/ini_file.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_transaction_guard.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr char kPrefix[] = "COMPETITORS";

// Only A to Z change; accented letters and other characters outside ASCII stay as they are.
WideString LowerAscii(WideString text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

} // namespace

// A regulation other than 0 names the file by itself: its name in lower case plus a suffix for
// discipline type 0 or 1. With regulation 0 the name comes from the GRID_CATEGORIES code, and an
// empty result tells LoadCategories to leave the stored categories alone.
WideString TParameters::CategoryFileName() {
    const int regulation = GetRegulation();
    if (regulation != 0) {
        const int type = GetDisciplineType();
        const WideString suffix = type == 0 ? u"_alpin.cat" : type == 1 ? u"_nordic.cat" : u"";
        return GetStartDirectory() + LowerAscii(GetRegulationName(regulation)) + suffix;
    }
    const int code = mEventParameters->GetIntValue("GRID_CATEGORIES", 0);
    if (code == 0) return {};
    std::map<int, AnsiString> sets;
    FillCategorySets(GetLevel(), GetDisciplineType(), GetDiscipline(), sets);
    // The code must be among the sets offered for the current level and discipline: 510 kept from
    // a level 1 event finds nothing once the level is 0.
    const auto set = sets.find(code);
    if (set == sets.end()) return {};
    const AnsiString& label = set->second;
    // The file is named by the label up to its first space: "FFS-ALP (Categories Officielles)"
    // gives FFS-ALP.cat.
    return GetStartDirectory() + UTF8ToWideString(label.substr(0, label.find(' '))) + u".cat";
}

void TParameters::LoadCategories() {
    if (!IsEventOpen()) return;
    const WideString name = CategoryFileName();
    // No name means manual categories or a set that is not offered, so nothing is touched; a name
    // whose file does not exist clears the categories below.
    if (name.empty()) return;
    const WideString file = FindFileIgnoringCase(name);
    TKVDbTransactionGuard guard;
    try {
        // Copying or clearing happens in one transaction, so a failure halfway does not leave a
        // mix of old and new categories.
        guard.Begin(mEventParameters.get());
        if (IsExistingFile(file)) {
            TKVIniFile ini(file);
            TKVDbParameters source(0, "TPARAMETERS", "Parameters");
            source.SetIniFile(&ini);
            CopyCategories(&source, mEventParameters.get(), kPrefix);
        } else {
            ClearCategories(mEventParameters.get(), kPrefix);
        }
        guard.Commit();
    } catch (const TKVDbException& failure) {
        guard.Rollback();
        TraceText(u"TParameters Error (LoadCategories) : " + failure.GetMessage());
        // The settings cache may hold writes of the rolled-back transaction.
        if (mEventParameters->GetCacheUpdateValue() != -1) mEventParameters->UpdateCache();
    }
}

WideString TParameters::GetCompetitorCategory(int sex, int year, const WideString& current) {
    if (!IsEventOpen()) return current;
    // Load runs before the emptiness test, which would otherwise judge categories not yet read.
    mCategories.Load();
    if (mCategories.IsEmpty()) return current;
    return mCategories.GetCategory(sex, year, current);
}
