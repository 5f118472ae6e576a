// The read operations of TKVDbCompetitors: look-ups, searches, lists,
// counts and value reads, with their retrying public forms.
#include <algorithm>
#include <iterator>
#include <map>

#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "foundation/tracer.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/plain_numbers.h"
#include "racedb/competitor_sql.h"
#include "racedb/competitors_filter.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_retry.h"
#include "unicode/text/wide_conversions.h"

namespace {

// The public reads try a single value 5 times, 75 ms apart, and a list 3
// times with 75 ms after each failed try.
constexpr uint32_t kReadPauseMs = 75;
constexpr int kValueTries = 5;
constexpr int kListTries = 3;

// The bib-range shortcut lists numbers without asking the table; beyond this
// many numbers (far above any race's bibs) the table is asked instead.
constexpr int64_t kMaxShortcutBibs = 100000;

// Both ends belong to the range, and Low above High is an empty range. The ends start as int
// values; 64 bits leave room for High + 1 and for summing the sizes without overflow.
struct TBibRange {
    int64_t Low;
    int64_t High;
};

// Any line: the ranges in line order, each giving in ascending order the bibs
// that the earlier ones did not give. What was given is kept as disjoint
// intervals, so each range costs a logarithm plus the intervals it meets.
std::vector<TBibRange> UniteRanges(const std::vector<TBibRange>& ranges) {
    // Keyed by the low end. The intervals in it never overlap, which is what lets one upper_bound
    // find the place where a new range begins to meet them.
    std::map<int64_t, int64_t> given; // low -> high
    std::vector<TBibRange> parts;
    for (const TBibRange& range : ranges) {
        if (range.Low > range.High) continue;
        // upper_bound gives the first interval that starts after Low, but the one before it may
        // still reach Low. With 1-10 given and the range 5-15, it gives the end of the map;
        // stepping back finds 1-10, so only 11-15 is new.
        auto met = given.upper_bound(range.Low);
        if (met != given.begin() && std::prev(met)->second >= range.Low) --met;
        int64_t next = range.Low;
        TBibRange merged = range;
        while (met != given.end() && met->first <= range.High) {
            // The gap before an interval already given is new. After 5-7, the range 1-10 adds 1-4
            // here, moves next to 8, and adds 8-10 after the loop.
            if (met->first > next) parts.push_back({next, met->first - 1});
            next = std::max(next, met->second + 1);
            merged.Low = std::min(merged.Low, met->first);
            merged.High = std::max(merged.High, met->second);
            // The interval is absorbed into merged, so it leaves the map. erase returns the
            // following one, which keeps the loop going without a stale iterator.
            met = given.erase(met);
        }
        if (next <= range.High) parts.push_back({next, range.High});
        // One interval now stands for the range and all those it met, so the map stays disjoint
        // for the next range.
        given[merged.Low] = merged.High;
    }
    return parts;
}

// All lines: the numbers every range holds.
std::vector<TBibRange> IntersectRanges(const std::vector<TBibRange>& ranges) {
    // Needs at least one range; ListBibRanges turns an empty list away before the call. The
    // highest Low and the lowest High remain: 1-50 and 30-80 give 30-50, while 1-10 and 20-30 have
    // nothing in common.
    TBibRange common = ranges.front();
    for (const TBibRange& range : ranges) {
        common.Low = std::max(common.Low, range.Low);
        common.High = std::min(common.High, range.High);
    }
    if (common.Low > common.High) return {};
    return {common};
}

} // namespace

// Gives the 1-based place of a field in a row read with SELECT *, or 0 when the field has no
// column. The places are worked out on the first call and kept. They hold only while the table's
// columns follow the order of the field numbers.
int TKVDbCompetitors::ColumnPosition(int field) {
    if (FColumnPositions.empty()) {
        FColumnPositions.assign(static_cast<size_t>(FFieldCount) + 1, 0);
        // Place 1 belongs to C_IDX, so the first stored field gets 2. If fields 1 and 3 have
        // columns and field 2 has none, their places are 2, 0 and 3.
        int position = 1;
        for (int f = 1; f <= FFieldCount; ++f) {
            const uint8_t kind = GetFieldKind(f);
            if (kind <= kKindScrambled) FColumnPositions[static_cast<size_t>(f)] = ++position;
        }
    }
    return IsField(field) ? FColumnPositions[static_cast<size_t>(field)] : 0;
}

// An empty name means that there is no column. Callers test for it before they build a statement,
// since the name goes into the SQL as it is.
AnsiString TKVDbCompetitors::ColumnOf(int field) {
    return ColumnPosition(field) ? GetFieldName(field) : AnsiString();
}

// The number after the last field, FFieldCount + 1, stands for the full name. It has no column of
// its own and can be searched only when both the last and the first name have one.
bool TKVDbCompetitors::IsSearchable(int field) {
    if (field != FFieldCount + 1) return ColumnPosition(field) != 0;
    return ColumnPosition(GetLastNameField()) != 0 && ColumnPosition(GetFirstNameField()) != 0;
}

AnsiString TKVDbCompetitors::Literal(int field, const WideString& value) {
    // IsField comes first because the full name's number is not a field and must not reach
    // GetFieldKind.
    const bool scrambled = IsField(field) && GetFieldKind(field) == kKindScrambled;
    return CompetitorLiteral(value, scrambled, FCaseInsensitive);
}

// Gives the left side of a comparison. LOWER depends on the same FCaseInsensitive that Literal
// passes on for the right side, so a change to one must be matched in the other.
AnsiString TKVDbCompetitors::MatchedColumn(int field) {
    if (field == FFieldCount + 1) return FullNameColumns();
    const AnsiString column = ColumnOf(field);
    return FCaseInsensitive ? "LOWER(" + column + ")" : column;
}

// Last name, one space, first name: the same order and separator with which GetValueEx builds the
// full name, so a value read there has the shape compared here.
AnsiString TKVDbCompetitors::FullNameColumns() {
    const AnsiString last = ColumnOf(GetLastNameField());
    const AnsiString first = ColumnOf(GetFirstNameField());
    if (FCaseInsensitive) return "LOWER(" + last + ") || ' ' || LOWER(" + first + ")";
    return last + " || ' ' || " + first;
}

// The field must have passed IsSearchable, otherwise the column is missing from the text and the
// statement is invalid. The quotes are added here, so Literal supplies only what stands between
// them.
AnsiString TKVDbCompetitors::Condition(int field, const WideString& value) {
    return MatchedColumn(field) + " = '" + Literal(field, value) + "'";
}

// ORDER BY needs a real field, so a search by full name counts as one by last name.
int TKVDbCompetitors::SortFieldOf(int field) {
    return field == FFieldCount + 1 ? GetLastNameField() : field;
}

AnsiString TKVDbCompetitors::BuildDefaultOrderBy(int searchedField) const {
    int first = GetSortField1();
    int second = GetSortField2();
    if (first == 0 && second == 0) return {};
    // The searched field leads the order when it is the second sort field: with sort fields 3 and
    // 7, a search on 7 orders by 7, then 3. The test for 0 keeps "no searched field" from matching
    // an unset second field.
    if (searchedField != 0 && searchedField == second) std::swap(first, second);
    AnsiString order;
    for (const int field : {first, second})
        if (field != 0) order += (order.empty() ? " ORDER BY " : ", ") + GetFieldName(field);
    return order;
}

// An answer that is not a number becomes 0, the value that the look-ups use for "nobody found".
int TKVDbCompetitors::FirstIdx(const AnsiString& sql) {
    return StrToIntDef(ExecuteSimpleQueryEx(sql), 0);
}

int TKVDbCompetitors::FindIdxEx(int field, const WideString& value) {
    return FindIdxIn(FTableName, field, value);
}

int TKVDbCompetitors::FindIdxIn(const AnsiString& table, int field, const WideString& value) {
    // An empty value finds nobody, rather than the first competitor whose field is blank.
    if (!IsSearchable(field) || value.empty()) return 0;
    return FirstIdx("SELECT C_IDX FROM " + QuoteSqlName(table) + " WHERE " +
                    Condition(field, value) + BuildDefaultOrderBy(SortFieldOf(field)));
}

// A field that cannot be searched is dropped and the other decides alone. If neither can be
// searched, the one-field look-up returns 0. With both, the order follows field1.
int TKVDbCompetitors::FindIdx2Ex(int field1, const WideString& value1, int field2,
                                 const WideString& value2) {
    if (!IsSearchable(field1)) return FindIdxEx(field2, value2);
    if (!IsSearchable(field2)) return FindIdxEx(field1, value1);
    return FirstIdx("SELECT C_IDX FROM " + QuoteSqlName(FTableName) + " WHERE " +
                    Condition(field1, value1) + " AND " + Condition(field2, value2) +
                    BuildDefaultOrderBy(SortFieldOf(field1)));
}

int TKVDbCompetitors::GetIdxFromNumEx(int bib) {
    if (FCacheOn) {
        const auto found = FBibCache.find(bib);
        if (found != FBibCache.end()) return found->second;
    }
    const int idx = FindIdxEx(GetIndexField(), rtl::IntToWide(bib));
    // A miss is kept too, as 0, so asking again for an unknown bib costs no statement. The entry
    // must therefore go, or be replaced, once a competitor gets that bib.
    if (FCacheOn) FBibCache[bib] = idx;
    return idx;
}

int TKVDbCompetitors::GetIdxFromTransponderEx(const AnsiString& transponder) {
    const int first = GetTransponder1Field();
    const int second = GetTransponder2Field();
    // Tested before the cache, so an empty transponder never gets an entry.
    if (transponder.empty() || (first == 0 && second == 0)) return 0;
    if (FCacheOn) {
        const auto found = FTransponderCache.find(transponder);
        if (found != FTransponderCache.end()) return found->second;
    }
    const int idx = TransponderHolderIn(FTableName, transponder);
    // The key is the text as the caller gave it, not the stored form: "0555" and "555" have
    // separate entries even when both lead to the same competitor. Misses are kept as 0 here as
    // well.
    if (FCacheOn) FTransponderCache[transponder] = idx;
    return idx;
}

// Looked up in the form writes store it (a plain number when it is one), so
// "0555" finds the competitor whose field holds 555.
int TKVDbCompetitors::TransponderHolderIn(const AnsiString& table, const AnsiString& transponder) {
    const int first = GetTransponder1Field();
    const int second = GetTransponder2Field();
    if (transponder.empty()) return 0;
    const WideString value = UTF8ToWideString(transponder);
    // The first field has priority: the second is asked only when the first names nobody. The
    // stored form is worked out for each field separately.
    int idx = first ? FindIdxIn(table, first, StoredTransponder(first, value)) : 0;
    if (idx == 0 && second) idx = FindIdxIn(table, second, StoredTransponder(second, value));
    return idx;
}

bool TKVDbCompetitors::Exists(int idx) {
    if (idx == 0) return false;
    if (FCacheOn) {
        const auto found = FRowCache.find(idx);
        // A cached row without cells records that the table had no such competitor (see
        // CachedRow). An idx missing from the cache proves nothing, so the table is asked.
        if (found != FRowCache.end()) return !found->second.empty();
    }
    const AnsiString key = IntSqlText(idx);
    // Comparing the answer with the key itself makes every other answer, an empty one included,
    // count as "does not exist".
    return ExecuteSimpleQueryEx("SELECT C_IDX FROM " + QuoteSqlName(FTableName) +
                                " WHERE C_IDX = '" + key + "'") == key;
}

int TKVDbCompetitors::SearchNumEx(int number, TKVCompetitorsFilter* filter) {
    return SearchEx(GetIndexField(), rtl::IntToWide(number), filter);
}

// Text fields match by prefix, in the default order. Other fields find the nearest value at or
// above the one asked for: with bibs 100, 118 and 125, a search for 120 gives the competitor with
// 125.
int TKVDbCompetitors::SearchEx(int field, const WideString& value, TKVCompetitorsFilter* filter) {
    if (!IsSearchable(field)) return 0;
    const bool fullName = field == FFieldCount + 1;
    // The full name has no kind to look up, so it is set to text here.
    const uint8_t kind = fullName ? kKindText : GetFieldKind(field);
    // A boolean has no order to search in: nothing is at or after a value.
    if (kind == kKindBoolean) return 0;
    AnsiString sql = "SELECT C_IDX FROM " + QuoteSqlName(FTableName) + " WHERE ";
    const AnsiString where = FilterSql(filter);
    if (!where.empty()) sql += where + " AND ";
    if (kind == kKindText || kind == kKindScrambled)
        return FirstIdx(sql + MatchedColumn(field) + " LIKE '" + Literal(field, value) + "%'" +
                        BuildDefaultOrderBy(SortFieldOf(field)));
    // Ordering by the searched column itself makes the first row the nearest value; the default
    // order would not. A value that is not a number is searched as 0.
    const AnsiString column = ColumnOf(field);
    return FirstIdx(sql + column + " >= '" + IntSqlText(StrToIntDef(value, 0)) + "' ORDER BY " +
                    column);
}

// No filter gives an empty text, which callers must check before they add WHERE or AND.
AnsiString TKVDbCompetitors::FilterSql(TKVCompetitorsFilter* filter) {
    return filter ? filter->BuildSqlWhere(*this, FCaseInsensitive) : AnsiString();
}

AnsiString TKVDbCompetitors::JoinFilters(const TKVCompetitorsFilterList& filters, uint8_t mode) {
    AnsiString joined;
    for (int i = 1; i <= filters.Count(); ++i)
        JoinCondition(joined, FilterSql(filters.Get(i)), mode);
    return joined;
}

// Each entry is a field number whose sign gives the direction. With 20 fields, the list -5, 21
// sorts by field 5 descending, then by last and first name ascending. Fields without a column are
// passed over, and if none remains there is no ORDER BY at all.
AnsiString TKVDbCompetitors::SortOrderBy(const TKVIntList& sort) {
    AnsiString order;
    auto add = [&](int field, bool descending) {
        const AnsiString column = ColumnOf(field);
        if (column.empty()) return;
        order += (order.empty() ? " ORDER BY " : ", ") + column + (descending ? " DESC" : "");
    };
    for (int i = 1; i <= sort.Count(); ++i) {
        const int entry = sort.Get(i);
        const int field = std::abs(entry);
        if (field == FFieldCount + 1) {
            add(GetLastNameField(), entry < 0);
            add(GetFirstNameField(), entry < 0);
        } else
            add(field, entry < 0);
    }
    return order;
}

void TKVDbCompetitors::ReadIntList(TKVIntList& out, const AnsiString& sql) {
    out.Clear();
    // A query of its own, so the shared FQuery that CachedRow reads through is not disturbed. Rows
    // and columns count from 1.
    TKVDbQuery query;
    query.SetDb(GetDb());
    query.ExecuteEx(sql);
    for (int row = 1; row <= query.GetRowCount(); ++row)
        out.Add(StrToIntDef(query.GetField(row, 1), 0));
}

void TKVDbCompetitors::GetIdxListEx(TKVIntList& out, const TKVIntList& sort,
                                    TKVCompetitorsFilter* filter) {
    // Emptied before the filter is turned into SQL, so a failure there leaves no old entries. out
    // must not be the same list as sort, whose entries are read only afterwards.
    out.Clear();
    const AnsiString where = FilterSql(filter);
    ReadIntList(out, "SELECT C_IDX FROM " + QuoteSqlName(FTableName) +
                         (where.empty() ? "" : " WHERE " + where) + SortOrderBy(sort));
}

void TKVDbCompetitors::GetIdxListEx(TKVIntList& out, const TKVIntList& sort,
                                    const TKVCompetitorsFilterList& filters, uint8_t mode) {
    out.Clear();
    const AnsiString where = JoinFilters(filters, mode);
    ReadIntList(out, "SELECT C_IDX FROM " + QuoteSqlName(FTableName) +
                         (where.empty() ? "" : " WHERE " + where) + SortOrderBy(sort));
}

// Competitors with bib 0 are left out, as 0 means "no bib". The brackets keep an OR inside the
// condition from undoing that test. The caller makes sure that the bib has a column.
AnsiString TKVDbCompetitors::BibListSql(const TKVIntList& sort, const AnsiString& condition) {
    const AnsiString bib = ColumnOf(GetIndexField());
    return "SELECT " + bib + " FROM " + QuoteSqlName(FTableName) + " WHERE (" + bib + " <> '0')" +
           (condition.empty() ? "" : " AND (" + condition + ")") + SortOrderBy(sort);
}

void TKVDbCompetitors::GetNumListEx(TKVIntList& out, const TKVIntList& sort,
                                    TKVCompetitorsFilter* filter) {
    out.Clear();
    if (ColumnOf(GetIndexField()).empty()) return;
    // Only without a sort order, because the shortcut lists the bibs in the order of the ranges.
    // It gives every number of the ranges, whether or not a competitor holds it.
    if (sort.Count() == 0 && ListBibRanges(out, filter)) return;
    ReadIntList(out, BibListSql(sort, FilterSql(filter)));
}

void TKVDbCompetitors::GetNumListEx(TKVIntList& out, const TKVIntList& sort,
                                    const TKVCompetitorsFilterList& filters, uint8_t mode) {
    out.Clear();
    if (ColumnOf(GetIndexField()).empty()) return;
    ReadIntList(out, BibListSql(sort, JoinFilters(filters, mode)));
}

// A filter made only of bib ranges (equality with "low|high" on the bib, in
// mode 0 or 1) gives its bibs without asking the table. False for any other
// filter, which the statement then answers.
bool TKVDbCompetitors::ListBibRanges(TKVIntList& out, TKVCompetitorsFilter* filter) {
    if (!filter || (filter->FMode != 0 && filter->FMode != 1)) return false;
    const int indexField = GetIndexField();
    std::vector<TBibRange> ranges;
    for (int i = 1; i <= filter->FFields.Count(); ++i) {
        const int field = filter->FFields.Get(i);
        // A line with field 0 is not in use and does not stop the shortcut.
        if (field == 0) continue;
        const WideString value = filter->FValues.Get(i);
        if (field != indexField || filter->FOperations.Get(i) != foEquals ||
            value.find(u'|') == WideString::npos)
            return false;
        // Low is raised to at least 1, since 0 is no bib. An end that is missing or not a number
        // reads as 0: "|8" becomes 1-8, while "5|" becomes 5-0, an empty range.
        ranges.push_back({std::max(1, StrToIntDef(GetWideField(value, 1, u"|", u""), 0)),
                          StrToIntDef(GetWideField(value, 2, u"|", u""), 0)});
    }
    // Without a single range the filter sets no limit that could be listed, so the table must
    // answer.
    if (ranges.empty()) return false;
    std::vector<TBibRange> bibs =
        filter->FMode == 1 ? UniteRanges(ranges) : IntersectRanges(ranges);
    // The ranges no longer overlap, so the sum is the exact number of bibs. It is checked before
    // anything is added, so that a refusal leaves out untouched: "1|200000" goes to the table,
    // while exactly 100000 bibs are still listed.
    int64_t total = 0;
    for (const TBibRange& range : bibs)
        total += range.High - range.Low + 1;
    if (total > kMaxShortcutBibs) return false;
    for (const TBibRange& range : bibs)
        for (int64_t bib = range.Low; bib <= range.High; ++bib)
            out.Add(static_cast<int>(bib));
    return true;
}

void TKVDbCompetitors::GetDistinctValuesEx(TKVWideStringList& out, int field,
                                           TKVCompetitorsFilter* filter) {
    out.Clear();
    const AnsiString where = FilterSql(filter);
    ReadDistinctValues(out, field, where.empty() ? "" : " AND " + where);
}

void TKVDbCompetitors::GetDistinctValuesEx(TKVWideStringList& out, int field,
                                           const TKVCompetitorsFilterList& filters, uint8_t mode) {
    out.Clear();
    const AnsiString where = JoinFilters(filters, mode);
    // The brackets hold the joined filters together, so that the AND in front applies to all of
    // them and not just to the first.
    ReadDistinctValues(out, field, where.empty() ? "" : " AND (" + where + ")");
}

void TKVDbCompetitors::ReadDistinctValues(TKVWideStringList& out, int field,
                                          const AnsiString& condition) {
    const AnsiString column = ColumnOf(field);
    // The column test also stops the full name's number before it reaches GetFieldKind. Scrambled
    // fields give no values, and the list stays as the caller cleared it.
    if (column.empty() || GetFieldKind(field) == kKindScrambled) return;
    TKVDbQuery query;
    query.SetDb(GetDb());
    query.ExecuteEx("SELECT DISTINCT(" + column + ") FROM " + QuoteSqlName(FTableName) + " WHERE " +
                    column + " <> ''" + condition + " ORDER BY " + column);
    for (int row = 1; row <= query.GetRowCount(); ++row)
        out.Add(query.GetWideField(row, 1));
}

int TKVDbCompetitors::GetCountEx() {
    // -1 means not counted yet. With the cache off the table is counted on every call, yet the
    // result is still stored, and LoadAllRows sizes its maps by it.
    if (FCacheOn && FRowCount != -1) return FRowCount;
    FRowCount = StrToIntDef(
        ExecuteSimpleQueryEx("SELECT COUNT(C_IDX) FROM " + QuoteSqlName(FTableName)), 0);
    return FRowCount;
}

int TKVDbCompetitors::GetNumEx(int idx) {
    const int indexField = GetIndexField();
    return indexField ? StrToIntDef(GetValueEx(idx, indexField), 0) : 0;
}

// The reference points into FRowCache and is valid only while that entry exists, so use it before
// anything clears or replaces the caches.
const TKVDbCompetitors::TRow& TKVDbCompetitors::CachedRow(int idx) {
    const auto found = FRowCache.find(idx);
    if (found != FRowCache.end()) return found->second;
    FQuery.ExecuteEx("SELECT * FROM " + QuoteSqlName(FTableName) + " WHERE C_IDX='" +
                     IntSqlText(idx) + "'");
    // Without a matching row this stays empty and is cached like that, so an unknown idx is asked
    // for once. A failing statement throws earlier and leaves no entry.
    TRow row;
    if (FQuery.GetRowCount() > 0)
        for (int column = 1; column <= FQuery.GetColumnCount(); ++column)
            row.Add(FQuery.GetWideField(1, column));
    return FRowCache[idx] = std::move(row);
}

WideString TKVDbCompetitors::CachedValue(const TRow& row, int field) {
    const size_t position = static_cast<size_t>(ColumnPosition(field));
    // Places count from 1 and cells from 0, so place 4 is Cell(3). A field without a column, or a
    // row too short or empty, gives an empty text.
    return position != 0 && position <= row.size() ? row.Cell(position - 1) : WideString();
}

WideString TKVDbCompetitors::ReadColumn(int idx, int field) {
    const AnsiString column = ColumnOf(field);
    if (column.empty()) return {};
    return UTF8ToWideString(ExecuteSimpleQueryEx("SELECT " + column + " FROM " +
                                                 QuoteSqlName(FTableName) + " WHERE C_IDX='" +
                                                 IntSqlText(idx) + "'"));
}

WideString TKVDbCompetitors::GetValueEx(int idx, int field) {
    const bool fullName = field == FFieldCount + 1;
    if (FCacheOn) {
        const TRow& row = CachedRow(idx);
        if (!fullName) return CachedValue(row, field);
        // The space is added whatever the names hold, so the full name of an unknown competitor is
        // a single space, not an empty text. The uncached path below does the same, with one
        // statement for each name.
        return CachedValue(row, GetLastNameField()) + u" " + CachedValue(row, GetFirstNameField());
    }
    if (!fullName) return ReadColumn(idx, field);
    return ReadColumn(idx, GetLastNameField()) + u" " + ReadColumn(idx, GetFirstNameField());
}

int TKVDbCompetitors::GetIntValueEx(int idx, int field) {
    return StrToIntDef(GetValueEx(idx, field), 0);
}

// Only the exact text "1" is true; an empty or missing value is false.
bool TKVDbCompetitors::GetBoolValueEx(int idx, int field) { return GetValueEx(idx, field) == u"1"; }

// Runs read until it succeeds or the tries are used up. Only a busy or locked database is tried
// again; another TKVDbException gives the fallback at once, and other exception types pass
// through. Each try runs read from the start, so it must be repeatable.
template <class Result, class Read>
Result TKVDbCompetitors::RetryRead(int tries, bool pauseAfterLast, const char16_t* operation,
                                   Result fallback, Read&& read) {
    // With 5 tries and no pause after the last, there are at most 4 pauses. With 3 tries and
    // pauseAfterLast, a third pause follows the last failure before the fallback is returned.
    for (int done = 1;; ++done) {
        try {
            return read();
        } catch (const TKVDbException& failure) {
            // A pause the pass may no longer take ends the tries.
            const bool pause = IsBusyOrLocked(failure) && (done < tries || pauseAfterLast) &&
                               TKVDbWaitBudget::TakeWait();
            if (pause) Sleep(TKVDbWaitBudget::PauseFor(kReadPauseMs));
            if (pause && done < tries) continue;
            // The fallback can look like a normal result, such as 0 for "not found"; this trace
            // line is what tells a failed read from an empty one.
            TraceText(u"TKVDbCompetitors Warning (" + WideString(operation) + u") : " +
                      failure.GetMessage() + u" - " + UTF8ToWideString(FTableName));
            return fallback;
        }
    }
}

int TKVDbCompetitors::GetIdxFromNum(int bib) {
    return RetryRead(kValueTries, false, u"GetIdxFromNum", 0, [&] { return GetIdxFromNumEx(bib); });
}

int TKVDbCompetitors::FindIdx(int field, const WideString& value) {
    return RetryRead(kValueTries, false, u"FindIdx", 0, [&] { return FindIdxEx(field, value); });
}

int TKVDbCompetitors::Search(int field, const WideString& value, TKVCompetitorsFilter* filter) {
    return RetryRead(kValueTries, false, u"Search", 0,
                     [&] { return SearchEx(field, value, filter); });
}

int TKVDbCompetitors::GetCount() {
    return RetryRead(kValueTries, false, u"GetCount", 0, [&] { return GetCountEx(); });
}

WideString TKVDbCompetitors::GetValue(int idx, int field) {
    // The fallback's type sets what RetryRead returns, hence an explicit WideString.
    return RetryRead(kValueTries, false, u"GetValue", WideString(),
                     [&] { return GetValueEx(idx, field); });
}

WideString TKVDbCompetitors::GetDisplayValue(int idx, int field) {
    return RetryRead(kValueTries, false, u"GetDisplayValue", WideString(),
                     [&] { return GetDisplayValueEx(idx, field); });
}

int TKVDbCompetitors::GetIntValue(int idx, int field) {
    return RetryRead(kValueTries, false, u"GetIntValue", 0,
                     [&] { return GetIntValueEx(idx, field); });
}

void TKVDbCompetitors::GetIdxList(TKVIntList& out, const TKVIntList& sort,
                                  TKVCompetitorsFilter* filter) {
    // The list is filled through the reference, so the read itself returns only true for success.
    // After the last failure the list is emptied, so that callers never see a partly filled one.
    if (!RetryRead(kListTries, true, u"GetIdxList", false, [&] {
            GetIdxListEx(out, sort, filter);
            return true;
        }))
        out.Clear();
}

void TKVDbCompetitors::GetNumList(TKVIntList& out, const TKVIntList& sort,
                                  TKVCompetitorsFilter* filter) {
    if (!RetryRead(kListTries, true, u"GetNumList", false, [&] {
            GetNumListEx(out, sort, filter);
            return true;
        }))
        out.Clear();
}

void TKVDbCompetitors::GetDistinctValues(TKVWideStringList& out, int field,
                                         TKVCompetitorsFilter* filter) {
    // Repeating is harmless because GetDistinctValuesEx clears the list at the start of each try;
    // otherwise values from a broken try would appear twice.
    if (!RetryRead(kListTries, true, u"GetDistinctValues", false, [&] {
            GetDistinctValuesEx(out, field, filter);
            return true;
        }))
        out.Clear();
}
