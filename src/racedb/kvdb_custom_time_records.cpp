/*
 * Keeps a list of records, each a bib and a fixed number of text values, in a table and in a
 * memory copy. A record is known by its line number, counted from 1: C_LINE in the table, and
 * position line - 1 in the parallel vectors FBibs and FRows. Insert appends, while Move and Delete
 * renumber the table and shift both vectors the same way, so the numbers run on without gaps.
 * Writes send their statements through WriteDatabase, then bring the memory copy, its change
 * counter and the index of bibs into line.
 */
#include "racedb/kvdb_custom_time_records.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "foundation/int_text.h"
#include "foundation/tracer.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/table_support.h"
#include "unicode/text/wide_conversions.h"

namespace {

// A whole text as a signed 64-bit integer: leading blanks, an optional sign,
// digits to the end; 0 otherwise.
int64_t ParseInt64(const AnsiString& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    while (first != last && *first == ' ')
        ++first;
    // std::from_chars accepts no plus sign, so one is stepped over here, except before a minus:
    // "+12" gives 12 and "+-5" gives 0.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Trailing characters or a value beyond 64 bits also give 0, so "12a" does not become 12.
    return error == std::errc() && end == last ? value : 0;
}

} // namespace

TKVDbCustomTimeRecords::TKVDbCustomTimeRecords(int valueCount, uint8_t accessMode,
                                               const AnsiString& tableName)
    : TKVDbCustomAccess(accessMode), FTableName(tableName), FValueCount(std::max(0, valueCount)) {}

TKVDbCustomTimeRecords::TValue TKVDbCustomTimeRecords::MakeValue(const AnsiString& text) {
    return {text, ParseInt64(text)};
}

int TKVDbCustomTimeRecords::GetTableCount() const {
    return StrToIntDef(ExecuteSimpleQueryEx("SELECT COUNT(C_LINE) FROM " + FTableName), 0);
}

// Loading.

bool TKVDbCustomTimeRecords::Reload() {
    FCacheUpdateValue = -1;
    return UpdateCache();
}

bool TKVDbCustomTimeRecords::UpdateCache() {
    int counter = 0;
    if (!ReadMovedCounter(*this, FTableName, FCacheUpdateValue, counter)) return false;
    TraceText(u"TKVDBTimeRecords Information : Table " + UTF8ToWideString(FTableName) +
              u" must be updated");
    FCacheUpdateValue = -1;
    try {
        LoadRows();
        RebuildIndex();
    } catch (const TKVDbException&) {
        TraceText(u"TKVDBTimeRecords Warning : UpdateCache failed.");
        return false;
    } catch (const std::exception&) {
        TraceText(u"TKVDBTimeRecords Error : UpdateCache failed with internal error.");
        return false;
    }
    FCacheUpdateValue = counter;
    return true;
}

// Column 1 is C_LINE, 2 the bib, j + 2 the value column j: read by position.
void TKVDbCustomTimeRecords::LoadRows() {
    TKVDbQuery query;
    query.SetDb(mpDb);
    // The query runs before the vectors are cleared, so if it throws the old lines remain. C_LINE
    // itself is not kept: the sort order alone makes row r line r.
    if (mpDb) query.ExecuteEx("SELECT * FROM " + FTableName + " ORDER BY C_LINE");
    FBibs.clear();
    FRows.clear();
    for (int r = 1; r <= query.GetRowCount(); ++r) {
        FBibs.push_back(StrToIntDef(query.GetField(r, 2), 0));
        std::vector<TValue>& row = FRows.emplace_back(static_cast<size_t>(FValueCount));
        // Columns the table lacks keep the entry the row was created with: with FValueCount 4 and
        // 5 table columns, only j = 1 to 3 are read.
        for (int j = 1; j <= FValueCount && j + 2 <= query.GetColumnCount(); ++j)
            row[static_cast<size_t>(j - 1)] = MakeValue(query.GetField(r, j + 2));
    }
}

void TKVDbCustomTimeRecords::GetUpdateValues(int& cached, int& stored) const {
    cached = FCacheUpdateValue;
    try {
        stored = GetUpdateValue(FTableName);
    } catch (const TKVDbException&) {
        stored = 0;
    }
}

// Reads.

int TKVDbCustomTimeRecords::GetNum(int line) const {
    return IsLine(line) ? FBibs[static_cast<size_t>(line - 1)] : 0;
}

AnsiString TKVDbCustomTimeRecords::GetValue(int line, int column) const {
    if (!IsLine(line) || column < 1 || column > FValueCount) return {};
    return FRows[static_cast<size_t>(line - 1)][static_cast<size_t>(column - 1)].Text;
}

int64_t TKVDbCustomTimeRecords::GetNumber(int line, int column) const {
    if (!IsLine(line) || column < 1 || column > FValueCount) return 0;
    return FRows[static_cast<size_t>(line - 1)][static_cast<size_t>(column - 1)].Number;
}

// Writes.

template <typename Statements> void TKVDbCustomTimeRecords::WriteDatabase(Statements statements) {
    if (FStorageMode == kMemoryOnly) return;
    TKVDbTransactionGuard guard;
    if (mpDb && !IsInTransaction()) guard.Begin(mpDb);
    // The counter moves even when the statements return early, as in a refused Move or Delete;
    // those writers therefore call MemoryWritten before their own line checks.
    statements();
    IncUpdateValue(FTableName);
    guard.Commit();
}

// In mode 2 the copy still stands for the same table contents.
void TKVDbCustomTimeRecords::MemoryWritten() {
    if (FStorageMode == kDatabaseAndMemory)
        FCacheUpdateValue = CounterAfterOwnWrite(FCacheUpdateValue, mpDb && !IsReadOnly());
}

AnsiString TKVDbCustomTimeRecords::RowSql(int line, int bib,
                                          const TKVTimeRecordValues& values) const {
    AnsiString sql = "(" + QuoteSqlInt(line) + "," + QuoteSqlInt(bib);
    for (int j = 1; j <= FValueCount; ++j) {
        const auto found = values.find(j);
        // Each value column needs a literal because the INSERT names no columns: with three
        // columns and only column 2 given as a, the tail is ,'','a',''. Keys outside 1 to
        // FValueCount are dropped.
        sql += ",'" + (found == values.end() ? AnsiString() : QuoteSqlText(found->second)) + "'";
    }
    return sql + ")";
}

int TKVDbCustomTimeRecords::Insert(int bib, const TKVTimeRecordValues& values) {
    int line = 0;
    WriteDatabase([&] {
        line = GetTableCount() + 1;
        Execute("INSERT INTO " + FTableName + " VALUES" + RowSql(line, bib, values));
    });
    if (!WritesMemory()) return line;
    // The lambda did not run in memory-only mode, so the line number comes from the copy instead
    // of the table.
    if (FStorageMode == kMemoryOnly) line = Count() + 1;
    std::vector<TValue> row(static_cast<size_t>(FValueCount));
    for (const auto& [j, text] : values)
        if (j >= 1 && j <= FValueCount) row[static_cast<size_t>(j - 1)] = MakeValue(text);
    FBibs.push_back(bib);
    FRows.push_back(std::move(row));
    MemoryWritten();
    IndexLastLine();
    return line;
}

void TKVDbCustomTimeRecords::InsertAt(int position, int bib, const TKVTimeRecordValues& values) {
    TKVDbTransactionGuard guard;
    if (mpDb && FStorageMode != kMemoryOnly && !IsInTransaction()) guard.Begin(mpDb);
    const int line = Insert(bib, values);
    if (position < line) Move(line, position - line);
    guard.Commit();
}

void TKVDbCustomTimeRecords::SetMemoryValue(int line, int column, const AnsiString& text) {
    if (IsLine(line) && column >= 1 && column <= FValueCount)
        FRows[static_cast<size_t>(line - 1)][static_cast<size_t>(column - 1)] = MakeValue(text);
}

void TKVDbCustomTimeRecords::SetValue(int line, int column, const AnsiString& text) {
    SetValues(line, {{column, text}});
}

void TKVDbCustomTimeRecords::SetValues(int line, const TKVTimeRecordValues& values) {
    WriteDatabase([&] {
        AnsiString assignments;
        for (const auto& [j, text] : values) {
            if (!assignments.empty()) assignments += ", ";
            assignments += GetColumnName(j) + "='" + QuoteSqlText(text) + "'";
        }
        Execute("UPDATE " + FTableName + " SET " + assignments +
                " WHERE C_LINE=" + QuoteSqlInt(line));
    });
    if (!WritesMemory()) return;
    MemoryWritten();
    if (!IsLine(line)) return;
    for (const auto& [j, text] : values)
        SetMemoryValue(line, j, text);
    if (const int bib = GetNum(line); bib != 0) RebuildIndexOfNum(bib);
}

void TKVDbCustomTimeRecords::SetNum(int line, int bib) {
    WriteDatabase([&] {
        Execute("UPDATE " + FTableName + " SET C_NUM=" + QuoteSqlInt(bib) +
                " WHERE C_LINE=" + QuoteSqlInt(line));
    });
    if (!WritesMemory()) return;
    MemoryWritten();
    if (!IsLine(line)) return;
    // The new bib is in place before either rebuild, so the old bib loses this line and the new
    // one gains it.
    const int old = std::exchange(FBibs[static_cast<size_t>(line - 1)], bib);
    if (old != 0) RebuildIndexOfNum(old);
    if (bib != 0) RebuildIndexOfNum(bib);
}

// Bumps no counter of its own, so it must run inside WriteDatabase. The number given as the target
// must be free, or a later UPDATE by C_LINE would match two rows.
void TKVDbCustomTimeRecords::RenumberLine(int from, int to) {
    Execute("UPDATE " + FTableName + " SET C_LINE=" + QuoteSqlInt(to) +
            " WHERE C_LINE=" + QuoteSqlInt(from));
}

void TKVDbCustomTimeRecords::Move(int line, int delta) {
    const int target = line + delta;
    WriteDatabase([&] {
        const int stored = GetTableCount();
        if (delta == 0 || line < 1 || line > stored || target < 1 || target > stored) return;
        RenumberLine(line, 0);
        if (delta > 0)
            for (int j = line + 1; j <= target; ++j)
                RenumberLine(j, j - 1);
        else
            for (int j = line - 1; j >= target; --j)
                RenumberLine(j, j + 1);
        RenumberLine(0, target);
    });
    if (!WritesMemory()) return;
    MemoryWritten();
    if (delta == 0 || !IsLine(line) || !IsLine(target)) return;
    const auto first = static_cast<size_t>(std::min(line, target) - 1);
    const auto last = static_cast<size_t>(std::max(line, target));
    if (delta > 0) {
        std::rotate(FBibs.begin() + first, FBibs.begin() + first + 1, FBibs.begin() + last);
        std::rotate(FRows.begin() + first, FRows.begin() + first + 1, FRows.begin() + last);
    } else {
        std::rotate(FBibs.begin() + first, FBibs.begin() + last - 1, FBibs.begin() + last);
        std::rotate(FRows.begin() + first, FRows.begin() + last - 1, FRows.begin() + last);
    }
    RebuildIndex();
}

void TKVDbCustomTimeRecords::Delete(int line) {
    WriteDatabase([&] {
        const int stored = GetTableCount();
        if (line < 1 || line > stored) return;
        Execute("DELETE FROM " + FTableName + " WHERE C_LINE=" + QuoteSqlInt(line));
        for (int j = line; j < stored; ++j)
            RenumberLine(j + 1, j);
    });
    if (!WritesMemory()) return;
    MemoryWritten();
    if (!IsLine(line)) return;
    FBibs.erase(FBibs.begin() + line - 1);
    FRows.erase(FRows.begin() + line - 1);
    RebuildIndex();
}

void TKVDbCustomTimeRecords::DeleteAll() {
    // When not ready nothing happens at all, and the memory copy is kept too.
    if (!IsReady()) return;
    WriteDatabase([&] { Execute("DELETE FROM " + FTableName); });
    if (!WritesMemory()) return;
    MemoryWritten();
    FBibs.clear();
    FRows.clear();
    RebuildIndex();
}
