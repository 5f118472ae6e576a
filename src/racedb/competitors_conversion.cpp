#include "racedb/competitors_conversion.h"

#include <sqlite3.h>

#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "foundation/int_text.h"
#include "foundation/tracer.h"
#include "racedb/competitor_sql.h"
#include "racedb/conversion_failure.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_retry.h"
#include "unicode/text/wide_conversions.h"

namespace {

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

// A count as SQLite writes it; 0 for none (NULL).
uint64_t Count(const AnsiString& text) {
    uint64_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The cells from first on, each its length and its bytes, through 64-bit
// FNV-1a: two rows of different cells share a digest by chance only, one
// time in 2^64.
uint64_t RowDigest(const std::vector<std::string_view>& cells, size_t first) {
    uint64_t digest = 14695981039346656037ULL;
    const auto add = [&digest](uint8_t byte) { digest = (digest ^ byte) * 1099511628211ULL; };
    for (size_t cell = first; cell < cells.size(); ++cell) {
        const size_t size = cells[cell].size();
        for (int shift = 0; shift < 32; shift += 8)
            add(static_cast<uint8_t>(size >> shift));
        for (const char c : cells[cell])
            add(static_cast<uint8_t>(c));
    }
    return digest;
}

// The names of the copy and of the old table set aside: the table's, so.
constexpr char kCopySuffix[] = "_CONVERTING";
constexpr char kReplacedSuffix[] = "_REPLACED";

// SQLite's temp_store of a copy in memory.
constexpr int kTempStoreMemory = 2;

} // namespace

TKVCompetitorsConversion::TKVCompetitorsConversion(TKVDbCompetitors& table, TKVConversionMaps maps)
    : FTable(table), FMaps(std::move(maps)), FCopy(table.FTableName + kCopySuffix),
      FReplaced(table.FTableName + kReplacedSuffix) {
    FTable.FColumnPositions.clear(); // the derived class describes the new layout
    FTotal = StrToIntDef(
        FTable.ExecuteSimpleQueryEx("SELECT COUNT(*) FROM " + QuoteSqlName(FTable.FTableName)), 0);
}

TKVCompetitorsConversion::~TKVCompetitorsConversion() { DropCopy(); }

std::unique_ptr<TKVCompetitorsConversion>
TKVCompetitorsConversion::ClearingLeftOver(TKVDbCompetitors& table) {
    if (LeftOverTables(table).empty()) return nullptr;
    auto clearing = std::make_unique<TKVCompetitorsConversion>(table, TKVConversionMaps{});
    clearing->FStage = TStage::Clearing;
    return clearing;
}

int TKVCompetitorsConversion::GetDone() const {
    const bool firstPass = FPasses <= 1 && (FStage == TStage::Start || FStage == TStage::Copying);
    return firstPass ? static_cast<int>(FNext.size()) : FTotal;
}

int TKVCompetitorsConversion::GetTotal() const { return std::max(FTotal, GetDone()); }

bool TKVCompetitorsConversion::Step() {
    const TRaisedFlag converting(FTable.FConverting);
    CheckFile();
    if (!NextPartWrites() && FTable.IsInTransaction()) FPartsInTransaction = true;
    switch (FStage) {
    case TStage::Start:
        Begin();
        FStage = TStage::Copying;
        CopyPart();
        break;
    case TStage::Copying:
        CopyPart();
        break;
    case TStage::Copied:
        Replace();
        break;
    case TStage::Clearing:
        ClearPart();
        break;
    case TStage::Done:
        break;
    }
    return IsDone();
}

// A file moved or copied over the event's name: the connection still reads
// the old one, which nobody will see again.
void TKVCompetitorsConversion::CheckFile() const {
    if (FTable.GetDb() && FTable.GetDb()->IsReplaced())
        throw TKVDbException(u"", FileReplacedText(), SQLITE_READONLY);
}

// The file's reads first (a lock refuses them, and the part is taken again),
// then the copy made.
void TKVCompetitorsConversion::Begin() {
    const int counter = FTable.GetUpdateValue(FTable.FTableName);
    FRoomNeeded = 2 * TableBytes();
    CheckRoom();
    UseMemoryForTheCopy();
    MakeCopyTable();
    FPasses = 0;
    FCurrent = true;
    BeginPass(counter);
}

// The pages of the table and of its indexes, each asked of SQLite's dbstat
// table by its name (a list of names would have it walk the whole file);
// the whole file where SQLite cannot tell (built without dbstat).
uint64_t TKVCompetitorsConversion::TableBytes() const {
    std::vector<AnsiString> names;
    TKVDbQuery query;
    query.SetDb(FTable.GetDb());
    query.ReadRowsEx("SELECT name FROM sqlite_master WHERE tbl_name = '" +
                         QuoteSqlText(FTable.FTableName) + "' COLLATE NOCASE",
                     [&names](const std::vector<std::string_view>& cells) {
                         if (!cells.empty()) names.emplace_back(cells[0]);
                         return true;
                     });
    uint64_t bytes = 0;
    try {
        for (const AnsiString& name : names)
            bytes += Count(FTable.ExecuteSimpleQueryEx(
                "SELECT SUM(pgsize) FROM dbstat WHERE name = '" + QuoteSqlText(name) + "'"));
        return bytes;
    } catch (const TKVDbException& failure) {
        if (IsBusyOrLocked(failure)) throw;
    }
    const auto pragma = [this](const char* name) {
        return Count(FTable.ExecuteSimpleQueryEx(name));
    };
    return pragma("PRAGMA page_count") * pragma("PRAGMA page_size");
}

void TKVCompetitorsConversion::CheckRoom() const {
    const uint64_t left = FTable.GetDb() ? FTable.GetDb()->GetRoomLeft() : UINT64_MAX;
    if (left < FRoomNeeded) throw TKVDbException(u"", NoRoomText(FRoomNeeded, left), SQLITE_FULL);
}

// The connection's temporary tables in memory while the copy lasts, not in a
// file (SQLite's default): the copy takes no room on any disk. A connection
// inside a transaction keeps its setting, which SQLite may refuse to change.
void TKVCompetitorsConversion::UseMemoryForTheCopy() {
    if (FTable.IsInTransaction() || FTempStore != -1) return;
    const int store = StrToIntDef(FTable.ExecuteSimpleQueryEx("PRAGMA temp_store"), 0);
    if (store == kTempStoreMemory) return;
    FTable.Execute("PRAGMA temp_store = MEMORY");
    FTempStore = store;
}

// The copy of an earlier conversion goes first. The unique fields and the
// transponders get an index each: the look-ups of every row's checks find
// their rows at once.
void TKVCompetitorsConversion::MakeCopyTable() {
    const AnsiString copy = QuoteSqlName(FCopy);
    FTable.Execute("DROP TABLE IF EXISTS temp." + copy);
    const AnsiString create = FTable.CreateTableSql(FCopy);
    FTable.Execute("CREATE TEMP TABLE" + create.substr(std::strlen("CREATE TABLE")));
    for (int field = 1; field <= FTable.FFieldCount; ++field) {
        const bool transponder =
            field == FTable.GetTransponder1Field() || field == FTable.GetTransponder2Field();
        if (FTable.ColumnPosition(field) == 0 || (!transponder && !FTable.IsUnique(field)))
            continue;
        FTable.Execute("CREATE INDEX " + QuoteSqlName("I" + IntSqlText(field) + FCopy) + " ON " +
                       copy + " (" + FTable.GetFieldName(field) + ")");
    }
}

void TKVCompetitorsConversion::DropCopy() noexcept {
    try {
        FTable.Execute("DROP TABLE IF EXISTS temp." + QuoteSqlName(FCopy));
        if (FTempStore != -1) FTable.Execute("PRAGMA temp_store = " + IntSqlText(FTempStore));
        FTempStore = -1;
    } catch (...) {
        // The temporary tables go with the connection.
    }
}

void TKVCompetitorsConversion::BeginPass(int counter) {
    if (FPasses == kMaxPasses) throw TKVDbException(u"", TableChangedText());
    ++FPasses;
    FPassCounter = counter;
    FLeftOut = false;
    FNext.clear();
    FNext.reserve(FLast.size());
    FMerged = 0;
    FLastRowid = INT64_MIN;
}

// The next rows after the last one read: the copies of the rows gone and of
// those changed are deleted first, then the rows changed and new are copied
// in their order. The reads come first: a lock that refuses them leaves the
// pass where it was. A write of the copy fails only for good.
void TKVCompetitorsConversion::CopyPart() {
    const int rows = FPasses == 1 ? kRowsPerPart : kRowsPerCheck;
    const TPlace place{FNext.size(), FMerged, FLastRowid};
    std::vector<TCopied> gone;
    std::vector<TOldRow> copied;
    try {
        copied = ReadPart(rows, gone);
        GiveKeys(copied);
    } catch (...) {
        FNext.resize(place.Next);
        FMerged = place.Merged;
        FLastRowid = place.LastRowid;
        throw;
    }
    const bool passEnds = static_cast<int>(FNext.size() - place.Next) < rows;
    if (passEnds) {
        gone.insert(gone.end(), FLast.begin() + static_cast<std::ptrdiff_t>(FMerged), FLast.end());
        FMerged = FLast.size();
    }
    for (const TCopied& row : gone)
        Forget(row);
    for (const TOldRow& row : copied)
        CopyRow(row);
    if (passEnds) EndPass();
}

// Read first and written after, so that no read is open while the copy is
// written.
std::vector<TKVCompetitorsConversion::TOldRow>
TKVCompetitorsConversion::ReadPart(int rows, std::vector<TCopied>& gone) {
    std::vector<TOldRow> copied;
    TKVDbQuery query;
    query.SetDb(FTable.GetDb());
    const AnsiString from = "SELECT rowid, * FROM " + QuoteSqlName(FTable.FTableName);
    const AnsiString limit = " ORDER BY rowid LIMIT " + IntSqlText(rows);
    const auto read = [&](const std::vector<std::string_view>& cells) {
        TakeRow(cells, copied, gone);
        return true;
    };
    if (FLastRowid == INT64_MIN)
        query.ReadKeptRowsEx(from + limit, {}, read);
    else
        query.ReadKeptRowsEx(from + " WHERE rowid > ?1" + limit, {FLastRowid}, read);
    return copied;
}

// cells: the row id, C_IDX, then the old data columns from 1. The rows of
// the last pass before it that were not read again are gone; a row as the
// copy has it stays; any other is (copied) again.
void TKVCompetitorsConversion::TakeRow(const std::vector<std::string_view>& cells,
                                       std::vector<TOldRow>& copied, std::vector<TCopied>& gone) {
    const int64_t rowid = RowId(cells.empty() ? std::string_view() : cells[0]);
    const uint64_t digest = RowDigest(cells, 1);
    FLastRowid = rowid;
    while (FMerged < FLast.size() && FLast[FMerged].Rowid < rowid)
        gone.push_back(FLast[FMerged++]);
    const bool known = FMerged < FLast.size() && FLast[FMerged].Rowid == rowid;
    const TCopied last = known ? FLast[FMerged++] : TCopied{};
    if (known && last.InCopy && last.Digest == digest) {
        FNext.push_back(last);
        return;
    }
    // Its old copy, under the key it had, goes before it is copied again.
    if (known && last.InCopy) gone.push_back(last);
    FNext.push_back({rowid, digest, known ? last.Idx : 0, false});
    const int idx = StrToIntDef(AnsiString(cells.size() > 1 ? cells[1] : ""), 0);
    copied.push_back({FNext.size() - 1, idx, NewValues(cells)});
}

TKVCompetitorValues
TKVCompetitorsConversion::NewValues(const std::vector<std::string_view>& cells) const {
    TKVCompetitorValues values;
    for (size_t column = 1; column + 1 < cells.size(); ++column) {
        const auto field = FMaps.ColumnToField.find(static_cast<int>(column));
        if (field != FMaps.ColumnToField.end())
            values[field->second] = UTF8ToWideString(AnsiString(cells[column + 1]));
    }
    return values;
}

// A key that is no number takes the table's next key, once: copied again,
// the row keeps it.
void TKVCompetitorsConversion::GiveKeys(std::vector<TOldRow>& rows) {
    for (TOldRow& row : rows) {
        if (row.Idx == 0) row.Idx = FNext[row.Entry].Idx;
        if (row.Idx == 0) row.Idx = FTable.NewKey(FTable.FTableName);
        FNext[row.Entry].Idx = row.Idx;
    }
}

void TKVCompetitorsConversion::Forget(const TCopied& row) {
    if (!row.InCopy) return;
    FTable.Execute("DELETE FROM " + QuoteSqlName(FCopy) + " WHERE C_IDX = " + IntSqlText(row.Idx));
}

// What Insert does with a row the conversion moves, into the copy: no
// duplicate-name warning (a box would hold the conversion while it waits).
void TKVCompetitorsConversion::CopyRow(const TOldRow& row) {
    TKVCompetitorValues copy = FTable.SplitFullName(row.Values);
    FTable.BeforeInsert(copy);
    const TKVDbCompetitors::TClash clash = FTable.FindClashIn(FCopy, 0, copy);
    if (clash.Holder != 0) {
        FLeftOut = true;
        if (IsTrueDuplicate()) RaiseDuplicate(clash, copy);
        return;
    }
    FTable.Execute(FTable.InsertSql(FCopy, row.Idx, copy));
    FTable.AfterInsert(copy);
    FNext[row.Entry].InCopy = true;
    TraceRow(row.Values);
}

// Every row of the copy stands for the table as it is: no write since the
// pass that made them so began. A lock on the counter leaves it undecided,
// for the next pass.
bool TKVCompetitorsConversion::IsTrueDuplicate() {
    if (!FCurrent) return false;
    try {
        FCurrent = FTable.GetUpdateValue(FTable.FTableName) == FPassCounter;
    } catch (const TKVDbException& failure) {
        if (!IsBusyOrLocked(failure)) throw;
        FCurrent = false;
    }
    return FCurrent;
}

void TKVCompetitorsConversion::RaiseDuplicate(const TKVDbCompetitors::TClash& clash,
                                              const TKVCompetitorValues& values) {
    const auto value = [&values](int field) {
        const auto found = values.find(field);
        return found != values.end() ? found->second : WideString();
    };
    const WideString holder = CopiedCompetitor(clash.Holder, clash.Field);
    const WideString row =
        Competitor(value(FTable.GetLastNameField()), value(FTable.GetFirstNameField()),
                   value(FTable.GetIndexField()), clash.Field);
    FTable.RaiseDuplicate(DuplicateText(FTable.GetCaption(clash.Field), clash.Value, holder, row));
}

// The names and the bib of a row of the copy.
WideString TKVCompetitorsConversion::CopiedCompetitor(int idx, int field) {
    const auto column = [this](int of) {
        return of != 0 && FTable.ColumnPosition(of) != 0 ? FTable.GetFieldName(of)
                                                         : AnsiString("''");
    };
    std::vector<WideString> cells;
    TKVDbQuery query;
    query.SetDb(FTable.GetDb());
    query.ReadRowsEx("SELECT " + column(FTable.GetLastNameField()) + ", " +
                         column(FTable.GetFirstNameField()) + ", " +
                         column(FTable.GetIndexField()) + " FROM " + QuoteSqlName(FCopy) +
                         " WHERE C_IDX = " + IntSqlText(idx),
                     [&cells](const std::vector<std::string_view>& row) {
                         for (const std::string_view cell : row)
                             cells.push_back(UTF8ToWideString(AnsiString(cell)));
                         return false;
                     });
    cells.resize(3);
    return Competitor(cells[0], cells[1], cells[2], field);
}

// "LAST First", with the bib when the value is not the bib itself.
WideString TKVCompetitorsConversion::Competitor(const WideString& last, const WideString& first,
                                                const WideString& bib, int field) const {
    WideString name = last;
    if (!first.empty()) name += (name.empty() ? u"" : u" ") + first;
    const int bibField = FTable.GetIndexField();
    if (bibField != 0 && field != bibField && !bib.empty() && bib != u"0") {
        const WideString said = FTable.GetCaption(bibField) + u" " + bib;
        name = name.empty() ? said : name + u" (" + said + u")";
    }
    return name.empty() ? WideString(u"?") : name;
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

// The table walked through: when its counter stood still meanwhile and no
// row was left out, the copy stands for it; else another pass. A quiet pass
// leaves every row of the copy current for the next one.
void TKVCompetitorsConversion::EndPass() {
    const int counter = FTable.GetUpdateValue(FTable.FTableName);
    const bool quiet = counter == FPassCounter;
    FLast = std::move(FNext);
    FNext = {};
    FTotal = static_cast<int>(FLast.size());
    if (quiet && !FLeftOut) {
        FStage = TStage::Copied;
        return;
    }
    FCurrent = quiet;
    BeginPass(counter);
}

// The copy's parts went with the caller's transaction: the copy begins again.
void TKVCompetitorsConversion::Restart() {
    DropCopy();
    FStage = TStage::Start;
    FLast.clear();
    FNext.clear();
    FPasses = 0;
}

void TKVCompetitorsConversion::RequireTransaction() const {
    if (!FTable.IsInTransaction())
        throw TKVDbException(u"", u"TKVCompetitorsConversion Error : the replacement of " +
                                      UTF8ToWideString(FTable.FTableName) +
                                      u" needs a transaction");
}

// In the caller's transaction, which the counter read takes first: nothing
// written when the table changed since the last pass began.
void TKVCompetitorsConversion::Replace() {
    RequireTransaction();
    const int counter = FTable.GetUpdateValue(FTable.FTableName);
    if (counter != FPassCounter) {
        FStage = TStage::Copying;
        FCurrent = false;
        BeginPass(counter);
        return;
    }
    CheckRoom();
    FillTable();
    FStage = TStage::Clearing;
    FReplacing = true;
}

// The old table set aside, and made again with the copy's rows. Its indexes
// go (their names are the new table's); a table already under the name set
// aside is found only in a file made otherwise, and goes too. The legacy
// rename changes the one table's name and nothing that names it, and reads
// none of the other tables and views of the file.
void TKVCompetitorsConversion::FillTable() {
    const AnsiString table = QuoteSqlName(FTable.FTableName);
    FTable.Execute("DROP TABLE IF EXISTS main." + QuoteSqlName(FReplaced));
    for (const AnsiString& index : SchemaNames(FTable.GetDb(), "index", FTable.FTableName))
        FTable.Execute("DROP INDEX main." + QuoteSqlName(index));
    const AnsiString legacy = FTable.ExecuteSimpleQueryEx("PRAGMA legacy_alter_table");
    FTable.Execute("PRAGMA legacy_alter_table = ON");
    try {
        FTable.Execute("ALTER TABLE main." + table + " RENAME TO " + QuoteSqlName(FReplaced));
    } catch (...) {
        FTable.Execute("PRAGMA legacy_alter_table = " + legacy);
        throw;
    }
    FTable.Execute("PRAGMA legacy_alter_table = " + legacy);
    FTable.CreateTableStatements();
    FTable.OnCreateTable();
    FTable.Execute("INSERT INTO main." + table + " SELECT * FROM temp." + QuoteSqlName(FCopy));
    // A write a row, as the rows' inserts would have moved it.
    FTable.GetDb()->IncUpdateValueSteps(FTable.FTableName, static_cast<int>(FLast.size()));
    FTable.ApplyFieldSettings(FMaps);
}

// The file's schema entries of that type on that table that a statement
// made (SQLite's own indexes go with their table).
std::vector<AnsiString> TKVCompetitorsConversion::SchemaNames(TKVDb* db, const char* type,
                                                              const AnsiString& table) {
    std::vector<AnsiString> names;
    TKVDbQuery query;
    query.SetDb(db);
    query.ReadRowsEx("SELECT name FROM main.sqlite_master WHERE type = '" + AnsiString(type) +
                         "' AND tbl_name = '" + QuoteSqlText(table) +
                         "' COLLATE NOCASE AND sql IS NOT NULL",
                     [&names](const std::vector<std::string_view>& cells) {
                         if (!cells.empty()) names.emplace_back(cells[0]);
                         return true;
                     });
    return names;
}

// The table the replacement set aside, and the copy an older board left in
// the file (it kept its copy there), those of them in the file.
std::vector<AnsiString> TKVCompetitorsConversion::LeftOverTables(const TKVDbCompetitors& table) {
    std::vector<AnsiString> tables;
    for (const char* suffix : {kReplacedSuffix, kCopySuffix}) {
        const AnsiString name = table.FTableName + suffix;
        if (!SchemaNames(table.GetDb(), "table", name).empty()) tables.push_back(name);
    }
    return tables;
}

// In the caller's transaction: the next old rows deleted, in the order of
// their row ids, or their table dropped once it holds a part or less; done
// when nothing is left.
void TKVCompetitorsConversion::ClearPart() {
    RequireTransaction();
    const std::vector<AnsiString> tables = LeftOverTables(FTable);
    if (tables.empty()) {
        FCleared = true;
        return;
    }
    const AnsiString table = "main." + QuoteSqlName(tables.front());
    const int rows =
        StrToIntDef(FTable.ExecuteSimpleQueryEx("SELECT COUNT(*) FROM (SELECT 1 FROM " + table +
                                                " LIMIT " + IntSqlText(kRowsPerClear + 1) + ")"),
                    0);
    if (rows > kRowsPerClear) {
        FTable.Execute("DELETE FROM " + table + " WHERE rowid IN (SELECT rowid FROM " + table +
                       " ORDER BY rowid LIMIT " + IntSqlText(kRowsPerClear) + ")");
        return;
    }
    FTable.Execute("DROP TABLE " + table);
    FCleared = tables.size() == 1;
}

void TKVCompetitorsConversion::Commit() {
    FPartsInTransaction = false;
    if (FCleared) FStage = TStage::Done;
    FCleared = false;
    if (!FReplacing) return;
    FReplacing = false;
    FTable.ResetCaches();
    DropCopy();
    FLast = {};
}

void TKVCompetitorsConversion::Rollback() {
    FCleared = false;
    if (FReplacing) {
        FReplacing = false;
        FStage = TStage::Copied;
    }
    if (FPartsInTransaction) Restart();
    FPartsInTransaction = false;
}

void TKVCompetitorsConversion::Abandon() noexcept {
    DropCopy();
    FLast = {};
    FNext = {};
}

WideString TKVCompetitorsConversion::FailureText(const TKVDbException& failure) const {
    TKVDb* db = FTable.GetDb();
    if (failure.GetCode() == SQLITE_FULL)
        return NoRoomText(FRoomNeeded, db ? db->GetRoomLeft() : UINT64_MAX);
    if (db && db->IsReplaced()) return FileReplacedText();
    return failure.GetMessage();
}
