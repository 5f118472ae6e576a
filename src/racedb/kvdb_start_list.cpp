/*
 * Keeps a table of start lines and its copy in memory in step. Reads use two vectors indexed by
 * line and a map from bib to line. Writes pass through Write, which runs the SQL and the counter
 * bump first; the calling method patches the copy only after it returns, so an exception skips the
 * patch. UpdateCache replaces the whole copy when the counter has moved.
 */
#include "racedb/kvdb_start_list.h"

#include <string>

#include "foundation/int_text.h"
#include "foundation/tracer.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/table_support.h"

TKVDbStartList::TKVDbStartList(uint8_t accessMode, const AnsiString& tableName)
    : TKVDbCustomAccess(accessMode), FTableName(tableName) {}

bool TKVDbStartList::Create() {
    return CreateTable(*this, GetClassName(), FTableName,
                       "CREATE TABLE " + FTableName +
                           " (C_LINE INTEGER NOT NULL, C_NUM INTEGER, C_START INTEGER" +
                           ", PRIMARY KEY(C_LINE))");
}

bool TKVDbStartList::UpdateCache() {
    int counter = 0;
    if (!ReadMovedCounter(*this, FTableName, FCacheUpdateValue, counter)) return false;
    try {
        TKVDbQuery query;
        query.SetDb(mpDb);
        if (mpDb) query.ExecuteEx("SELECT C_NUM, C_START FROM " + FTableName + " ORDER BY C_LINE");
        // The old lines are dropped only after the SELECT has succeeded, so a failed read leaves
        // the former list in use.
        FBibs.clear();
        FStarts.clear();
        FLineOfBib.clear();
        for (int row = 1; row <= query.GetRowCount(); ++row) {
            const int bib = StrToIntDef(query.GetField(row, 1), 0);
            FBibs.push_back(bib);
            FStarts.push_back(StrToIntDef(query.GetField(row, 2), 0));
            FLineOfBib.emplace(bib, row);
        }
    } catch (const std::exception&) {
        return false;
    }
    TraceText(u"TKVDbStartList Information : Table updated");
    // Taken over only once the rows are in; after a failed read the old value stays, so a later
    // call can try again.
    FCacheUpdateValue = counter;
    return true;
}

int TKVDbStartList::GetNum(int line) const {
    return IsLine(line) ? FBibs[static_cast<size_t>(line - 1)] : 0;
}

int TKVDbStartList::GetLine(int bib) const {
    if (bib == 0) return 0;
    const auto found = FLineOfBib.find(bib);
    return found == FLineOfBib.end() ? 0 : found->second;
}

int TKVDbStartList::GetStart(int line) const {
    return IsLine(line) ? FStarts[static_cast<size_t>(line - 1)] : 0;
}

int TKVDbStartList::GetStartOfNum(int bib) const {
    const int line = GetLine(bib);
    return line == 0 ? 0 : GetStart(line);
}

template <typename Statements> void TKVDbStartList::Write(Statements statements) {
    TKVDbTransactionGuard guard;
    // Inside a caller's transaction the guard is never begun, and the commit stays with the
    // caller.
    if (mpDb && !IsInTransaction()) guard.Begin(mpDb);
    statements();
    IncUpdateValue(FTableName);
    guard.Commit();
    FCacheUpdateValue = CounterAfterOwnWrite(FCacheUpdateValue, mpDb && !IsReadOnly());
}

void TKVDbStartList::Add(int bib, int start) {
    if (IsListed(bib)) return;
    Write([&] {
        const int stored =
            StrToIntDef(ExecuteSimpleQueryEx("SELECT COUNT(C_LINE) FROM " + FTableName), 0);
        Execute("INSERT INTO " + FTableName + " VALUES(" + QuoteSqlInt(stored + 1) + "," +
                QuoteSqlInt(bib) + "," + QuoteSqlInt(start) + ")");
    });
    FBibs.push_back(bib);
    FStarts.push_back(start);
    // Count() already includes the new line, because FBibs has grown above; this must stay after
    // the push_back.
    FLineOfBib.emplace(bib, Count());
}

void TKVDbStartList::SetNum(int line, int bib) {
    // Bib 0 is never listed, so it passes and empties the line. A bib the line already holds
    // counts as listed and causes no write.
    if (!IsLine(line) || IsListed(bib)) return;
    Write([&] {
        Execute("UPDATE " + FTableName + " SET C_NUM=" + QuoteSqlInt(bib) +
                " WHERE C_LINE=" + QuoteSqlInt(line));
    });
    const int old = FBibs[static_cast<size_t>(line - 1)];
    // The old bib's entry goes only if it points here; when the bib also stands on an earlier
    // line, that entry stays.
    if (GetLine(old) == line) FLineOfBib.erase(old);
    FBibs[static_cast<size_t>(line - 1)] = bib;
    FLineOfBib[bib] = line;
}

void TKVDbStartList::SetStart(int line, int start) {
    if (!IsLine(line)) return;
    Write([&] {
        Execute("UPDATE " + FTableName + " SET C_START=" + QuoteSqlInt(start) +
                " WHERE C_LINE=" + QuoteSqlInt(line));
    });
    FStarts[static_cast<size_t>(line - 1)] = start;
}

void TKVDbStartList::SwapNums(int line1, int line2) {
    if (!IsLine(line1) || !IsLine(line2)) return;
    const int bib1 = GetNum(line1);
    const int bib2 = GetNum(line2);
    // Both updates share one transaction, so no other connection sees one bib on two lines. The
    // bibs were read beforehand, since each update overwrites one of them.
    Write([&] {
        Execute("UPDATE " + FTableName + " SET C_NUM = " + QuoteSqlInt(bib2) +
                " WHERE C_LINE = " + QuoteSqlInt(line1));
        Execute("UPDATE " + FTableName + " SET C_NUM = " + QuoteSqlInt(bib1) +
                " WHERE C_LINE = " + QuoteSqlInt(line2));
    });
    FBibs[static_cast<size_t>(line1 - 1)] = bib2;
    FBibs[static_cast<size_t>(line2 - 1)] = bib1;
    FLineOfBib[bib2] = line1;
    FLineOfBib[bib1] = line2;
}

void TKVDbStartList::DeleteAll() {
    Write([&] { Execute("DELETE FROM " + FTableName); });
    FBibs.clear();
    FStarts.clear();
    FLineOfBib.clear();
}
