#include "racedb/competitors_conversion.h"

#include <charconv>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/int_text.h"
#include "foundation/tracer.h"
#include "racedb/competitor_sql.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_transaction_guard.h"
#include "unicode/text/wide_conversions.h"

namespace {

// An old row as the conversion moves it: its key and its mapped values.
struct TOldRow {
    int Idx;
    TKVCompetitorValues Values;
};

// Raises a flag for a scope and gives it back the value it had: a part runs
// alone, and inside ConvertTable, which raised it already.
class TRaisedFlag {
public:
    explicit TRaisedFlag(bool& flag) : FFlag(flag), FWas(flag) { FFlag = true; }
    TRaisedFlag(const TRaisedFlag&) = delete;
    TRaisedFlag& operator=(const TRaisedFlag&) = delete;
    ~TRaisedFlag() { FFlag = FWas; }

private:
    bool& FFlag;
    bool FWas;
};

// A row id as SQLite writes it.
int64_t RowId(std::string_view text) {
    int64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

} // namespace

TKVCompetitorsConversion::TKVCompetitorsConversion(TKVDbCompetitors& table, TKVConversionMaps maps)
    : FTable(table), FMaps(std::move(maps)), FCopy(table.FTableName + "_CONVERTING") {
    FTable.FColumnPositions.clear(); // the derived class describes the new layout
    ReadOldTable();
    FCommitted = FNow;
}

TKVCompetitorsConversion::~TKVCompetitorsConversion() = default;

void TKVCompetitorsConversion::ReadOldTable() {
    FNow.Total = StrToIntDef(
        FTable.ExecuteSimpleQueryEx("SELECT COUNT(*) FROM " + QuoteSqlName(FTable.FTableName)), 0);
    FNow.Counter = FTable.GetUpdateValue(FTable.FTableName);
}

bool TKVCompetitorsConversion::Step() {
    const TRaisedFlag converting(FTable.FConverting);
    switch (FNow.Stage) {
    case TStage::Start:
        MakeCopyTable();
        FNow.Stage = TStage::Copying;
        CopyRows();
        return false;
    case TStage::Copying:
        if (OldTableChanged()) Restart();
        CopyRows();
        return false;
    case TStage::Copied:
        if (OldTableChanged()) {
            Restart();
            CopyRows();
            return false;
        }
        Replace();
        return true;
    case TStage::Replaced:
        return true;
    }
    return true;
}

// Another program wrote the old table since the copy began (the rows its
// counter stands for are no longer those copied).
bool TKVCompetitorsConversion::OldTableChanged() {
    return FTable.GetUpdateValue(FTable.FTableName) != FNow.Counter;
}

void TKVCompetitorsConversion::Restart() {
    if (++FNow.Restarts > kMaxRestarts)
        throw TKVDbException(u"", u"TKVDbCompetitors Error : " +
                                      UTF8ToWideString(FTable.FTableName) +
                                      u" changed during its conversion");
    FTable.Execute("DELETE FROM " + QuoteSqlName(FCopy));
    FNow.Stage = TStage::Copying;
    FNow.LastRowid = INT64_MIN;
    FNow.Done = 0;
    ReadOldTable();
}

// The copy of an earlier conversion that stopped goes first. The unique
// fields and the transponders get an index each: the look-ups of every
// row's checks find their rows at once.
void TKVCompetitorsConversion::MakeCopyTable() {
    const AnsiString copy = QuoteSqlName(FCopy);
    FTable.Execute("DROP TABLE IF EXISTS " + copy);
    FTable.Execute(FTable.CreateTableSql(FCopy));
    for (int field = 1; field <= FTable.FFieldCount; ++field) {
        const bool transponder =
            field == FTable.GetTransponder1Field() || field == FTable.GetTransponder2Field();
        if (FTable.ColumnPosition(field) == 0 || (!transponder && !FTable.IsUnique(field)))
            continue;
        FTable.Execute("CREATE INDEX " + QuoteSqlName("I" + IntSqlText(field) + FCopy) + " ON " +
                       copy + " (" + FTable.GetFieldName(field) + ")");
    }
}

// The next rows in the old table's order (its row ids), read first and
// copied after, so that no read is open while the copy is written.
void TKVCompetitorsConversion::CopyRows() {
    const AnsiString from = "SELECT rowid, * FROM " + QuoteSqlName(FTable.FTableName);
    const AnsiString limit = " ORDER BY rowid LIMIT " + IntSqlText(kRowsPerPart);
    std::vector<TOldRow> rows;
    int64_t last = FNow.LastRowid;
    const auto read = [&](const std::vector<std::string_view>& cells) {
        // cells: the row id, C_IDX, then the old data columns from 1.
        TOldRow row{StrToIntDef(AnsiString(cells.size() > 1 ? cells[1] : ""), 0), {}};
        for (size_t column = 1; column + 1 < cells.size(); ++column) {
            const auto field = FMaps.ColumnToField.find(static_cast<int>(column));
            if (field != FMaps.ColumnToField.end())
                row.Values[field->second] = UTF8ToWideString(AnsiString(cells[column + 1]));
        }
        last = RowId(cells.empty() ? std::string_view() : cells[0]);
        rows.push_back(std::move(row));
        return true;
    };
    TKVDbQuery query;
    query.SetDb(FTable.GetDb());
    if (FNow.LastRowid == INT64_MIN)
        query.ReadKeptRowsEx(from + limit, {}, read);
    else
        query.ReadKeptRowsEx(from + " WHERE rowid > ?1" + limit, {FNow.LastRowid}, read);
    for (const TOldRow& row : rows)
        CopyRow(row.Values, row.Idx);
    FNow.LastRowid = last;
    FNow.Done += static_cast<int>(rows.size());
    if (static_cast<int>(rows.size()) < kRowsPerPart) FNow.Stage = TStage::Copied;
}

// What Insert does with a row the conversion moves: no duplicate-name
// warning (a box would hold the file locked while it waits).
void TKVCompetitorsConversion::CopyRow(const TKVCompetitorValues& values, int idx) {
    TKVCompetitorValues copy = FTable.SplitFullName(values);
    FTable.BeforeInsert(copy);
    FTable.CheckUniqueIn(FCopy, 0, copy);
    if (idx == 0) idx = FTable.NewKey(FTable.FTableName);
    FTable.Execute(FTable.InsertSql(FCopy, idx, copy));
    FTable.AfterInsert(copy);
    TraceRow(values);
}

// Thirty-odd texts a row: built only when the trace goes somewhere.
void TKVCompetitorsConversion::TraceRow(const TKVCompetitorValues& values) {
    if (!IsTraceOn()) return;
    for (int field = 1; field <= FTable.FFieldCount; ++field) {
        const auto value = values.find(field);
        TraceText(u"TKVDbCompetitors Information (ConvertTable) :" +
                  FTable.GetDefaultCaption(field) + u" : " +
                  (value != values.end() ? value->second : WideString()));
    }
}

void TKVCompetitorsConversion::Replace() {
    const AnsiString table = QuoteSqlName(FTable.FTableName);
    FTable.Execute("DROP TABLE " + table);
    FTable.CreateTableStatements();
    FTable.OnCreateTable();
    FTable.Execute("INSERT INTO " + table + " SELECT * FROM " + QuoteSqlName(FCopy));
    FTable.Execute("DROP TABLE " + QuoteSqlName(FCopy));
    // A write a row, as the rows' inserts would have moved it.
    FTable.GetDb()->IncUpdateValueSteps(FTable.FTableName, FNow.Done);
    FTable.ApplyFieldSettings(FMaps);
    FNow.Stage = TStage::Replaced;
}

void TKVCompetitorsConversion::Commit() {
    const bool replaced = FNow.Stage == TStage::Replaced && FCommitted.Stage != TStage::Replaced;
    FCommitted = FNow;
    if (replaced) FTable.ResetCaches();
}

void TKVCompetitorsConversion::Rollback() { FNow = FCommitted; }

void TKVCompetitorsConversion::Abandon() noexcept {
    try {
        TKVDbTransactionGuard guard;
        guard.Begin(&FTable);
        FTable.Execute("DROP TABLE IF EXISTS " + QuoteSqlName(FCopy));
        guard.Commit();
    } catch (...) {
        // Dropped by the next conversion of the table.
    }
}
