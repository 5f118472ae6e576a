/*
 * Creates the competitors' table and keeps the remembered rows, bibs, transponders and row count
 * in step with it. Create refuses the states it cannot work in, then RunCreate builds the table,
 * its index and the derived settings. UseCache empties the caches through ResetCaches and, when
 * switched on, goes on to UpdateCache, so a database should be set first. FUpdateValue ties the
 * parts together: UpdateCache compares it with the stored counter, and the Note methods advance it
 * after the table's own writes.
 */
#include "racedb/kvdb_competitors.h"

#include "foundation/int_text.h"
#include "foundation/tracer.h"
#include "racedb/competitor_sql.h"
#include "racedb/kv_prompts.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_transaction_guard.h"
#include "unicode/text/wide_conversions.h"

TKVDbCompetitors::TKVDbCompetitors(int fieldCount, uint8_t accessMode, const AnsiString& tableName)
    : TKVDbCustomAccess(accessMode), FTableName(tableName), FFieldCount(fieldCount) {
    TraceText(u"TKVDbCompetitors Information : " + UTF8ToWideString(FTableName) + u" Constructeur");
    // With the cache off, ResetCaches stops short of UpdateCache, so no database is needed yet.
    UseCache(false, false);
}

TKVDbCompetitors::~TKVDbCompetitors() = default;

void TKVDbCompetitors::SetDb(TKVDb* db) {
    TKVDbCustomAccess::SetDb(db);
    FQuery.SetDb(db);
    FCaseInsensitive = !db || db->GetEngine() != TKVDb::kEngineSQLite;
}

void TKVDbCompetitors::SetIniFile(TKVIniFile* iniFile) {
    TKVDbCustomAccess::SetIniFile(iniFile);
    FQuery.SetDb(nullptr);
    FCaseInsensitive = true;
}

// Kinds outside 0 to 6 get no column, so a field's id can differ from its column's place. Text
// widths are doubled: a field of 25 characters becomes VARCHAR(50).
AnsiString TKVDbCompetitors::CreateTableSql(const AnsiString& table) const {
    AnsiString sql = "CREATE TABLE " + QuoteSqlName(table) + " (C_IDX INTEGER NOT NULL";
    for (int field = 1; field <= FFieldCount; ++field) {
        const uint8_t kind = GetFieldKind(field);
        if (kind == kKindText || kind == kKindScrambled)
            sql += ", " + GetFieldName(field) + " VARCHAR(" + IntSqlText(2 * GetFieldSize(field)) +
                   ")";
        else if (kind >= kKindInteger && kind <= kKindBoolean)
            sql += ", " + GetFieldName(field) + " INTEGER";
    }
    return sql + ", PRIMARY KEY(C_IDX))";
}

void TKVDbCompetitors::CreateTableStatements() {
    Execute(CreateTableSql(FTableName));
    const int indexField = GetIndexField();
    if (indexField == 0) return;
    // The index name joins field id and table name: index field 3 of a table RACE gives I3RACE.
    Execute("CREATE INDEX " + QuoteSqlName("I" + IntSqlText(indexField) + FTableName) + " ON " +
            QuoteSqlName(FTableName) + " (" + GetFieldName(indexField) + ")");
}

// The table, its index and the derived class's settings in one transaction:
// a table is never left without the settings that describe it.
bool TKVDbCompetitors::RunCreate() {
    try {
        return RetryWhileBusy([&] {
            // Tested again on every try, since the other program may have made the table during
            // the wait.
            if (IsTableCreate(FTableName)) return false;
            TKVDbTransactionGuard guard;
            guard.Begin(this);
            CreateTableStatements();
            OnCreateTable();
            guard.Commit();
            return true;
        });
    } catch (const TKVDbException& failure) {
        TraceText(u"TKVDbCompetitors Error (Create) : " + failure.GetMessage() + u" - " +
                  UTF8ToWideString(FTableName));
        return false;
    }
}

bool TKVDbCompetitors::Create() {
    // RunCreate begins its own transaction, and transactions do not nest.
    if (IsInTransaction()) {
        TraceText(u"TKVDbCompetitors Error : call Create with a transaction - " +
                  UTF8ToWideString(FTableName));
        return false;
    }
    if (!IsReady()) return false;
    // A read-only access skips every statement: it would make nothing.
    if (IsReadOnly()) {
        TraceText(u"TKVDbCompetitors Error : call Create on a read-only access - " +
                  UTF8ToWideString(FTableName));
        return false;
    }
    return RunCreate();
}

void TKVDbCompetitors::UseCache(bool on, bool preload) {
    TraceText(WideString(on ? u"TKVDbCompetitors Information : UseCache actived - "
                            : u"TKVDbCompetitors Information : UseCache unactived - ") +
              UTF8ToWideString(FTableName));
    FCacheOn = on;
    FPreload = preload;
    ResetCaches();
}

void TKVDbCompetitors::ResetCaches() {
    StopReload();
    // -1 means no counter seen yet; in FRowCount it means the count is unknown.
    FUpdateValue = -1;
    FRowCount = -1;
    ClearCaches();
    if (FCacheOn) UpdateCache();
}

void TKVDbCompetitors::ClearCaches() {
    FRowCache.clear();
    FBibCache.clear();
    FTransponderCache.clear();
}

bool TKVDbCompetitors::UpdateCache() {
    if (IsInTransaction()) {
        TraceText(u"TKVDbCompetitors Error : call UpdateCache with a transaction - " +
                  UTF8ToWideString(FTableName));
        return false;
    }
    if (!FCacheOn) {
        TraceText(u"TKVDbCompetitors Warning (UpdateCache) : not permit - " +
                  UTF8ToWideString(FTableName));
        return false;
    }
    try {
        // Read before the rows: a write that lands during the load leaves the older counter
        // remembered, so the next call reloads instead of missing it.
        const int updateValue = GetUpdateValue(FTableName);
        if (updateValue == FUpdateValue) return false;
        StopReload();
        if (FPreload)
            LoadAllRows();
        else {
            // Without preload nothing is read here; later look-ups fill the caches again.
            FRowCount = -1;
            ClearCaches();
        }
        // Set after the load, so a read that throws keeps the old counter and the next call tries
        // again.
        FUpdateValue = updateValue;
    } catch (const TKVDbException&) {
        return false;
    }
    OnCacheUpdated();
    return true;
}

void TKVDbCompetitors::GetCaptions(TKVCompetitorValues& captions, bool withIndexField,
                                   bool withFullName) {
    captions.clear();
    const int indexField = GetIndexField();
    for (int field = 1; field <= FFieldCount; ++field)
        if (IsFieldActive(field) && (withIndexField || field != indexField))
            captions[field] = GetCaption(field);
    // The full name's id follows the last field: 21 for a table of 20 fields.
    const int fullName = FFieldCount + 1;
    if (withFullName && IsFieldActive(fullName)) captions[fullName] = GetCaption(fullName);
}

bool TKVDbCompetitors::IsIdentifyingField(int field) const {
    // The getters answer 0 for a missing field, which would otherwise match here.
    if (field == 0) return false;
    return field == GetIndexField() || field == GetTransponder1Field() ||
           field == GetTransponder2Field() || field == GetCodeField();
}

TKVModalDialog* TKVDbCompetitors::NewFilterDialog(TKVCompetitorsFilter& filter, bool showTitle) {
    return GetPrompts().NewCompetitorsFilterDialog(filter, *this, showTitle);
}

// A read-only access writes nothing, so its caches stay as they are.
void TKVDbCompetitors::NoteInsert() {
    if (!FCacheOn || IsReadOnly()) return;
    // One step per write: from 7, an own insert gives 8 here; if the other program also wrote, the
    // stored counter is 9 and UpdateCache reloads.
    ++FUpdateValue;
    if (FRowCount != -1) ++FRowCount;
    // Misses are remembered too, so the new row's bib or transponder may be held as absent.
    FBibCache.clear();
    FTransponderCache.clear();
}

void TKVDbCompetitors::NoteUpdate(int idx) {
    if (!FCacheOn || IsReadOnly()) return;
    ++FUpdateValue;
    FRowCache.erase(idx);
    // The row's former bib and transponders are not known here, so both maps are emptied whole.
    FBibCache.clear();
    FTransponderCache.clear();
}

void TKVDbCompetitors::NoteDelete(int idx) {
    if (!FCacheOn || IsReadOnly()) return;
    ++FUpdateValue;
    // A count of 12 becomes 11; 0 or -1 becomes unknown, so it cannot go negative by counting
    // down.
    FRowCount = FRowCount <= 0 ? -1 : FRowCount - 1;
    FRowCache.erase(idx);
    FBibCache.clear();
    FTransponderCache.clear();
}

void TKVDbCompetitors::NoteDeleteAll() {
    if (!FCacheOn || IsReadOnly()) return;
    ++FUpdateValue;
    // An emptied table has a known count, so 0 and not -1.
    FRowCount = 0;
    ClearCaches();
}
