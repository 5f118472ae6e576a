/*
 * Stores one row of typed values per bib in a table and answers reads from a memory copy of it.
 * UpdateCache loads the whole table into fresh rows and moves them in; the getters look a bib up
 * in FRows and fall back to the column default when it has no row. Values to be written are
 * normalized first, then WriteDatabase runs the statements and moves the change counter, then the
 * memory rows and status counts follow, and MemoryWritten settles the copy's counter. Copying and
 * vacuuming are built from those single writes inside one outer transaction.
 */
#include "racedb/kvdb_custom_time_infos.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/int_text.h"
#include "foundation/text_utils.h"
#include "foundation/tracer.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/table_support.h"
#include "racedb/time_infos_dialog.h"
#include "unicode/text/wide_conversions.h"

namespace {

AnsiString IntText(int value) { return std::to_string(value); }

} // namespace

TKVDbCustomTimeInfos::TKVDbCustomTimeInfos(int infoCount, uint8_t accessMode,
                                           const AnsiString& tableName)
    : TKVDbCustomAccess(accessMode), FTableName(tableName), FInfoCount(std::max(0, infoCount)),
      FRows(std::max(0, infoCount)) {}

TKVDbCustomTimeInfos::~TKVDbCustomTimeInfos() {
    TraceText(u"TKVDbCustomTimeInfos Information : Delete");
}

bool TKVDbCustomTimeInfos::Create() {
    AnsiString sql = "CREATE TABLE " + FTableName + " (C_NUM INTEGER NOT NULL";
    // The order written here is the order LoadRows, Insert and VacuumEx rely on, since they
    // address columns by position. A text column is declared at twice its character size: size 20
    // gives VARCHAR(40).
    for (int t = 1; t <= FInfoCount; ++t) {
        if (GetColumnKind(t) == TKVTimeInfoKind::Text)
            sql += ", " + GetColumnName(t) + " VARCHAR(" + IntText(2 * GetColumnSize(t)) + ")";
        else
            sql += ", " + GetColumnName(t) + " INTEGER";
    }
    return CreateTable(*this, GetClassName(), FTableName, sql + ", PRIMARY KEY(C_NUM))");
}

WideString TKVDbCustomTimeInfos::GetStatusText(int status) const {
    std::map<int, WideString> choices;
    GetColumnChoices(GetStatusColumn(), choices);
    const auto found = choices.find(status);
    return found == choices.end() ? WideString() : found->second;
}

// Loading.

bool TKVDbCustomTimeInfos::ReloadCache() {
    FCacheUpdateValue = -1;
    return UpdateCache();
}

bool TKVDbCustomTimeInfos::UpdateCache() {
    int counter = 0;
    if (!ReadMovedCounter(*this, FTableName, FCacheUpdateValue, counter)) return false;
    TraceText(u"TKVDbTimeInfos Information : Table " + UTF8ToWideString(FTableName) +
              u" must be updated");
    // The counter was read before the rows, so a change by another writer during the load leaves
    // the copy with the older value and the next call loads again. On either failure path -1 stays
    // in place and the copy counts as not loaded.
    FCacheUpdateValue = -1;
    try {
        // Rows and counts are built aside and moved in once both are complete, so a load that
        // throws leaves the previous values readable.
        TKVTimeInfoRows rows(FInfoCount);
        TStatusCounts counts;
        LoadRows(rows, counts);
        FRows = std::move(rows);
        FStatusCounts = std::move(counts);
    } catch (const TKVDbException&) {
        TraceText(u"TKVDbTimeInfos Warning : UpdateCache failed.");
        return false;
    } catch (const std::exception&) {
        TraceText(u"TKVDbTimeInfos Error : UpdateCache failed with internal error.");
        return false;
    }
    TraceText(u"TKVDbTimeInfos Information : Table " + UTF8ToWideString(FTableName) + u" updated");
    FCacheUpdateValue = counter;
    return true;
}

// Column 1 is the bib, column t + 1 the info type t; a later row of a bib
// replaces an earlier one. The cells come straight from the statement.
void TKVDbCustomTimeInfos::LoadRows(TKVTimeInfoRows& rows, TStatusCounts& counts) {
    const int statusColumn = GetStatusColumn();
    const size_t infoCount = static_cast<size_t>(FInfoCount);
    std::vector<AnsiString> texts(infoCount);
    std::vector<int32_t> numbers(infoCount);
    TKVDbQuery query;
    query.SetDb(mpDb);
    const auto readRow = [&](const std::vector<std::string_view>& cells) {
        const int bib = cells.empty() ? 0 : StrToIntDef(AnsiString(cells[0]), 0);
        if (bib == 0) return true;
        for (size_t t = 1; t <= infoCount; ++t) {
            // A row with fewer cells than expected yields empty text and 0 for the rest: with 3
            // types and 3 cells, types 1 and 2 take cells 1 and 2 and type 3 is empty. The buffers
            // are reused from row to row, so each slot must be overwritten.
            texts[t - 1].assign(t < cells.size() ? cells[t] : std::string_view());
            numbers[t - 1] = StrToIntDef(texts[t - 1], 0);
        }
        rows.Remove(bib);
        rows.Add(bib, texts, numbers);
        return true;
    };
    if (mpDb) query.ReadRowsEx("SELECT * FROM " + FTableName, readRow);
    counts.clear();
    if (statusColumn < 1 || statusColumn > FInfoCount) return;
    // Counting waits until the rows are final, because a repeated bib would otherwise be counted
    // for its replaced row too.
    for (int row = 0; row < rows.RowCount(); ++row) {
        const int status = rows.Number(row, statusColumn);
        if (status > 0) ++counts[status];
    }
}

// Reads.

void TKVDbCustomTimeInfos::ListBibs(TKVList2<int>& bibs) const {
    bibs.Clear();
    for (int bib : FRows.SortedBibs())
        bibs.Add(bib);
}

AnsiString TKVDbCustomTimeInfos::GetValueText(int bib, int type) const {
    if (type <= 0) return {};
    const int row = FRows.Find(bib);
    // A loaded row gives back the text as read, so an integer column whose cell was empty returns
    // "" here and 0 from GetValueInt. A type above FInfoCount takes the default path even when the
    // bib has a row.
    if (row >= 0 && type <= FInfoCount) return FRows.Text(row, type);
    if (GetColumnKind(type) == TKVTimeInfoKind::Text) return {};
    return IntText(GetColumnDefault(type));
}

int TKVDbCustomTimeInfos::GetValueInt(int bib, int type) const { return ReadInt(bib, type); }

int TKVDbCustomTimeInfos::DefaultInt(int type) const {
    if (type <= 0 || GetColumnKind(type) == TKVTimeInfoKind::Text) return 0;
    return GetColumnDefault(type);
}

WideString TKVDbCustomTimeInfos::GetValueWide(int bib, int type) const {
    return UTF8ToWideString(GetValueText(bib, type));
}

int TKVDbCustomTimeInfos::GetStatusCount(int status) const {
    const auto found = FStatusCounts.find(status);
    return found == FStatusCounts.end() ? 0 : found->second;
}

// Status 0 can list bibs here although GetStatusCount(0) returns 0, because only values above 0
// are counted.
void TKVDbCustomTimeInfos::ListBibsWithStatus(int status, TKVList2<int>& bibs) const {
    bibs.Clear();
    for (int bib : FRows.SortedBibs())
        if (GetStatus(bib) == status) bibs.Add(bib);
}

// Writes.

template <typename Statements> bool TKVDbCustomTimeInfos::WriteDatabase(Statements statements) {
    if (FStorageMode == kMemoryOnly) return false;
    // The guard begins only when no transaction is open, so a write called from CopyEx or VacuumEx
    // joins the outer one. When the statements return false, the call leaves before the counter
    // bump and the commit.
    TKVDbTransactionGuard guard;
    if (mpDb && !IsInTransaction()) guard.Begin(mpDb);
    if (!statements()) return false;
    IncUpdateValue(FTableName);
    guard.Commit();
    return mpDb && !IsReadOnly();
}

// In mode 0 the copy's counter follows the table's when this write moved it;
// in mode 2 the copy still stands for the same table contents.
void TKVDbCustomTimeInfos::MemoryWritten(bool tableCounterMoved) {
    if (FStorageMode == kDatabaseAndMemory)
        FCacheUpdateValue = CounterAfterOwnWrite(FCacheUpdateValue, tableCounterMoved);
}

// Table and memory both take their value from this one result, so they hold the same clamped
// number. Unreadable number text counts as 0 before clamping, not as the column default: with
// bounds 5 to 100, "abc" becomes 5, "250" becomes 100 and "42" stays. Text is neither clamped nor
// cut, and its Number is 0 unless it reads as an integer.
TKVDbCustomTimeInfos::TNormalized TKVDbCustomTimeInfos::Normalize(int type,
                                                                  const AnsiString& value) const {
    if (GetColumnKind(type) == TKVTimeInfoKind::Text)
        return {value, QuoteSqlText(value), StrToIntDef(value, 0)};
    const int32_t number =
        std::min(std::max(StrToIntDef(value, 0), GetColumnMin(type)), GetColumnMax(type));
    return {IntText(number), IntText(number), number};
}

// Callers check first that the bib has no row. The new row enters with its default status already
// counted, so a later SetMemoryValue can take that count off again.
int TKVDbCustomTimeInfos::AddDefaultRow(int bib) {
    std::vector<AnsiString> texts(static_cast<size_t>(FInfoCount));
    std::vector<int32_t> numbers(static_cast<size_t>(FInfoCount), 0);
    for (int t = 1; t <= FInfoCount; ++t) {
        if (GetColumnKind(t) == TKVTimeInfoKind::Text) continue;
        numbers[static_cast<size_t>(t - 1)] = GetColumnDefault(t);
        texts[static_cast<size_t>(t - 1)] = IntText(GetColumnDefault(t));
    }
    const int row = FRows.Add(bib, texts, numbers);
    const int statusColumn = GetStatusColumn();
    if (statusColumn >= 1 && statusColumn <= FInfoCount)
        CountStatus(FRows.Number(row, statusColumn), +1);
    return row;
}

void TKVDbCustomTimeInfos::CountStatus(int status, int delta) {
    if (status > 0) FStatusCounts[status] += delta;
}

void TKVDbCustomTimeInfos::SetMemoryValue(int row, int type, const TNormalized& value) {
    if (type < 1 || type > FInfoCount) return;
    if (type == GetStatusColumn()) {
        // The old status must be read before Set overwrites it: going from 1 to 3 takes one off
        // status 1 and adds one to status 3.
        CountStatus(FRows.Number(row, type), -1);
        CountStatus(value.Number, +1);
    }
    FRows.Set(row, type, value.Stored, value.Number);
}

void TKVDbCustomTimeInfos::RecountStatuses() {
    FStatusCounts.clear();
    const int statusColumn = GetStatusColumn();
    if (statusColumn < 1 || statusColumn > FInfoCount) return;
    for (int row = 0; row < FRows.RowCount(); ++row)
        CountStatus(FRows.Number(row, statusColumn), +1);
}

void TKVDbCustomTimeInfos::Insert(int bib) {
    if (bib == 0) return;
    const bool moved = WriteDatabase([&] {
        const AnsiString key = IntText(bib);
        // A bib already stored is left untouched: the lambda returns false, so neither a second
        // row nor a counter bump follows.
        if (StrToIntDef(ExecuteSimpleQueryEx("SELECT C_NUM FROM " + FTableName +
                                             " WHERE C_NUM = '" + key + "'"),
                        0) == bib)
            return false;
        AnsiString sql = "INSERT INTO " + FTableName + " VALUES('" + key + "'";
        for (int t = 1; t <= FInfoCount; ++t)
            sql += GetColumnKind(t) == TKVTimeInfoKind::Text
                       ? AnsiString(",''")
                       : ",'" + IntText(GetColumnDefault(t)) + "'";
        Execute(sql + ")");
        return true;
    });
    // In memory-only mode the lambda above did not run, so this lookup is the only duplicate
    // check; a bib already present keeps its values.
    if (!WritesMemory() || FRows.Find(bib) >= 0) return;
    AddDefaultRow(bib);
    MemoryWritten(moved);
}

void TKVDbCustomTimeInfos::SetInfo(int bib, int type, const AnsiString& value) {
    WriteInfos(bib, {{type, value}});
}

void TKVDbCustomTimeInfos::SetInfos(int bib, const TKVTimeInfoValues& values) {
    WriteInfos(bib, values);
}

// One statement for the bib's values in ascending type order, then memory.
void TKVDbCustomTimeInfos::WriteInfos(int bib, const TKVTimeInfoValues& values) {
    if (bib == 0) return;
    std::map<int, TNormalized> normalized;
    AnsiString assignments;
    for (const auto& [type, value] : values) {
        const TNormalized& one = normalized.emplace(type, Normalize(type, value)).first->second;
        if (!assignments.empty()) assignments += ", ";
        assignments += GetColumnName(type) + "='" + one.Sql + "'";
    }
    const bool moved = WriteDatabase([&] {
        Execute("UPDATE " + FTableName + " SET " + assignments + " WHERE C_NUM = '" + IntText(bib) +
                "'");
        return true;
    });
    if (!WritesMemory()) return;
    int row = FRows.Find(bib);
    if (row < 0) {
        TraceText(u"TKVDbCustomTimeInfos Warning : call SetInfo before Insert");
        row = AddDefaultRow(bib);
    }
    for (const auto& [type, value] : normalized)
        SetMemoryValue(row, type, value);
    MemoryWritten(moved);
}

void TKVDbCustomTimeInfos::SetInfoInt(int bib, int type, int value) {
    if (bib != 0) SetInfo(bib, type, IntText(value));
}

void TKVDbCustomTimeInfos::SetInfoWide(int bib, int type, const WideString& value) {
    if (bib == 0) return;
    const bool text = GetColumnKind(type) == TKVTimeInfoKind::Text;
    // The cut is made on the wide text, before the conversion to UTF-8, because the column size
    // counts characters and one character may take several bytes.
    SetInfo(bib, type, WideStringToUTF8(text ? LeftWideText(value, GetColumnSize(type)) : value));
}

void TKVDbCustomTimeInfos::ResetColumns(const TKVList2<int>& types) {
    AnsiString assignments;
    for (int i = 1; i <= types.Count(); ++i) {
        const int type = types.Get(i);
        if (!assignments.empty()) assignments += ", ";
        assignments += GetColumnName(type) + (GetColumnKind(type) == TKVTimeInfoKind::Text
                                                  ? AnsiString("=''")
                                                  : "='" + IntText(GetColumnDefault(type)) + "'");
    }
    const bool moved = WriteDatabase([&] {
        Execute("UPDATE " + FTableName + " SET " + assignments);
        return true;
    });
    if (!WritesMemory()) return;
    for (int i = 1; i <= types.Count(); ++i) {
        const int type = types.Get(i);
        if (type < 1 || type > FInfoCount) continue;
        const bool text = GetColumnKind(type) == TKVTimeInfoKind::Text;
        const int32_t number = text ? 0 : GetColumnDefault(type);
        const AnsiString stored = text ? AnsiString() : IntText(number);
        for (int row = 0; row < FRows.RowCount(); ++row)
            FRows.Set(row, type, stored, number);
    }
    // The loop above set the rows directly, without the count changes SetMemoryValue makes, so the
    // counts are built anew.
    RecountStatuses();
    MemoryWritten(moved);
}

void TKVDbCustomTimeInfos::Delete(int bib) {
    if (bib == 0) return;
    const bool moved = WriteDatabase([&] {
        Execute("DELETE FROM " + FTableName + " WHERE C_NUM = '" + IntText(bib) + "'");
        return true;
    });
    if (!WritesMemory()) return;
    const int row = FRows.Find(bib);
    const int statusColumn = GetStatusColumn();
    // The count is taken off while the row still exists; after Remove its status could no longer
    // be read.
    if (row >= 0 && statusColumn >= 1 && statusColumn <= FInfoCount)
        CountStatus(FRows.Number(row, statusColumn), -1);
    FRows.Remove(bib);
    MemoryWritten(moved);
}

void TKVDbCustomTimeInfos::DeleteAll() {
    const bool moved = WriteDatabase([&] {
        Execute("DELETE FROM " + FTableName);
        return true;
    });
    if (!WritesMemory()) return;
    FRows.Clear();
    FStatusCounts.clear();
    MemoryWritten(moved);
}

void TKVDbCustomTimeInfos::CopyEx(int bib, const TKVDbCustomTimeInfos& source, int sourceBib) {
    if (bib == 0) return;
    if (FStorageMode != kDatabaseAndMemory) {
        TraceText(u"TKVDbCustomTimeInfos Error (CopyEx) : bad mode");
        return;
    }
    // One transaction spans the insert and the write of each type, so the copy is committed as a
    // whole. A target row that already exists is kept by Insert and then overwritten type by type.
    TKVDbTransactionGuard guard;
    if (mpDb && !IsInTransaction()) guard.Begin(mpDb);
    Insert(bib);
    // Each value passes through this table's own bounds and sizes. A source bib without a row
    // supplies the source's defaults.
    for (int t = 1; t <= FInfoCount; ++t)
        SetInfoWide(bib, t, source.GetValueWide(sourceBib, t));
    guard.Commit();
}

void TKVDbCustomTimeInfos::CopyAllEx(const TKVDbCustomTimeInfos& source) {
    if (FStorageMode != kDatabaseAndMemory) {
        TraceText(u"TKVDbCustomTimeInfos Error (CopyAllEx) : bad mode");
        return;
    }
    TKVList2<int> bibs;
    source.ListBibs(bibs);
    TKVDbTransactionGuard guard;
    if (mpDb && !IsInTransaction()) guard.Begin(mpDb);
    for (int i = 1; i <= bibs.Count(); ++i)
        CopyEx(bibs.Get(i), source, bibs.Get(i));
    guard.Commit();
}

void TKVDbCustomTimeInfos::VacuumEx() {
    if (FStorageMode != kDatabaseAndMemory) {
        TraceText(u"TKVDbCustomTimeInfos Error (VacuumEx) : bad mode");
        return;
    }
    TKVDbTransactionGuard guard;
    if (mpDb && !IsInTransaction()) guard.Begin(mpDb);
    TKVDbQuery query;
    query.SetDb(mpDb);
    if (mpDb) query.ExecuteEx("SELECT * FROM " + FTableName);
    for (int r = 1; r <= query.GetRowCount(); ++r) {
        const int bib = StrToIntDef(query.GetField(r, 1), 0);
        if (bib == 0) continue;
        bool empty = true;
        // Type t sits in field t + 1, after the bib, and the loop stops at the first value that
        // differs. An unreadable number counts as 0: an empty cell matches a default of 0 but not
        // a default of 5, which keeps the row.
        for (int t = 1; t <= FInfoCount && empty; ++t) {
            if (GetColumnKind(t) == TKVTimeInfoKind::Text)
                empty = query.GetWideField(r, t + 1).empty();
            else
                empty = StrToIntDef(query.GetField(r, t + 1), 0) == GetColumnDefault(t);
        }
        // Delete takes the normal write path, so the memory copy and the status counts follow, and
        // each deleted row bumps the counter once.
        if (empty) Delete(bib);
    }
    guard.Commit();
}
