/*
 * Creates tables and follows change counters for classes that hold a memory copy. CreateTable adds
 * the transaction check, the retries and the error trace around CreateTableEx, which makes a
 * single attempt.
 */
#include "racedb/table_support.h"

#include "foundation/tracer.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_custom_access.h"
#include "racedb/kvdb_retry.h"

bool CreateTableEx(const TKVDbCustomAccess& access, const AnsiString& table,
                   const AnsiString& sql) {
    if (!access.GetDb() || !access.IsReady() || access.IsTableCreate(table)) return false;
    // A read-only access skips the statement: it makes nothing, so it says so.
    if (access.IsReadOnly()) {
        TraceText(access.GetClassName() + u" Error : call Create on a read-only access");
        return false;
    }
    try {
        access.Execute(sql);
        return true;
    } catch (const TKVDbException&) {
        // The check above may have met a lock and missed a table that exists.
        if (access.IsTableCreate(table)) return false;
        // Rethrown unchanged, so that RetryWhileBusy sees the original failure when CreateTable is
        // the caller.
        throw;
    }
}

bool CreateTable(const TKVDbCustomAccess& access, const WideString& className,
                 const AnsiString& table, const AnsiString& sql) {
    if (access.IsInTransaction()) {
        TraceText(className + u" Error : call Create with a transaction");
        return false;
    }
    try {
        // Each try repeats the existence check, so a table that another connection made meanwhile
        // ends the retries with false.
        return RetryWhileBusy([&] { return CreateTableEx(access, table, sql); });
    } catch (const TKVDbException& failure) {
        TraceText(MakeTraceText(className, TTraceLevel::Error, u"Create", failure.GetMessage()));
        throw;
    }
}

bool ReadMovedCounter(const TKVDbCustomAccess& access, const AnsiString& table, int cached,
                      int& counter) {
    try {
        // If the read throws, counter keeps the caller's value.
        counter = access.GetUpdateValue(table);
    } catch (const TKVDbException&) {
        return false;
    }
    return counter != cached;
}

int CounterAfterOwnWrite(int cached, bool tableCounterMoved) {
    if (cached == -1 || !tableCounterMoved) return -1;
    // From 7 this gives 8; if another writer also moved the table's counter, it stands at 9 and
    // ReadMovedCounter reports the difference.
    return cached + 1;
}
