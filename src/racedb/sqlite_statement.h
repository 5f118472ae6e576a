#pragma once
// One prepared SQLite statement, finalized by its destructor. Internal to the
// race database: TKVDb and TKVDbQuery read results through it.
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/rtl/string_types.h"

namespace racedb {

class TSqliteStatement {
public:
    TSqliteStatement() = default;
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;
    ~TSqliteStatement() { sqlite3_finalize(FStatement); }

    // Compiles the first statement of the text; returns SQLite's result code.
    // Text holding only blanks or comments compiles to no statement at all.
    int Prepare(sqlite3* handle, const AnsiString& sql);
    bool IsEmpty() const { return FStatement == nullptr; }
    // SQLITE_ROW, SQLITE_DONE or an error code; no statement is done at once.
    int Step();
    // Back to before the first row, the bindings kept: a statement read
    // only part way holds the file's read lock until it is reset.
    int Reset();
    // Stepped and not yet reset or done: a read under way.
    bool IsBusy() const;
    // Binds the ?index parameter (from 1); SQLite's result code.
    int Bind(int index, int64_t value);
    int ColumnCount() const;
    // The column's raw bytes in the current row; NULL reads as "".
    AnsiString ColumnText(int column) const;
    // The same bytes without a copy, valid until the next step.
    std::string_view ColumnView(int column) const;
    AnsiString ColumnName(int column) const;
    // The column's bytes in the current row as ColumnText gives them, an
    // integer written into the caller's buffer rather than converted by
    // SQLite, which allocates for it; valid until the next step.
    std::string_view ColumnTextInto(int column, std::array<char, 24>& buffer) const;

private:
    sqlite3_stmt* FStatement = nullptr;
};

// Resets the statement on every way out of a scope, a failure's included: a
// kept statement left part way would hold the file's read lock.
class TResetOnExit {
public:
    explicit TResetOnExit(TSqliteStatement& statement) : FStatement(statement) {}
    TResetOnExit(const TResetOnExit&) = delete;
    TResetOnExit& operator=(const TResetOnExit&) = delete;
    ~TResetOnExit() { FStatement.Reset(); }

private:
    TSqliteStatement& FStatement;
};

// Statements prepared once and run again and again (the board's reload runs
// the same one every tick), keyed by their text. At most kMaxStatements are
// kept: one more gives up the one used longest ago that is not in the middle
// of a read (a caller up the stack may be reading one), so the statements
// run over and over stay prepared while others pass through. Clear before the
// connection closes, which refuses to close while a statement lives. A
// statement is not run again from within its own read: that would reset the
// read.
class TStatementCache {
public:
    static constexpr size_t kMaxStatements = 16;

    // The statement of the text, prepared on the connection when new; null
    // with the result code when it does not compile.
    TSqliteStatement* Get(sqlite3* handle, const AnsiString& sql, int& code);
    void Clear();
    size_t Count() const { return FStatements.size(); }
    // Statements prepared since the cache was made.
    size_t Prepared() const { return FPrepared; }

private:
    struct TKept {
        AnsiString Sql;
        std::unique_ptr<TSqliteStatement> Statement;
    };
    using TUseOrder = std::list<TKept>; // the last used first

    void GiveUpOneIdle();

    TUseOrder FUseOrder;
    std::unordered_map<AnsiString, TUseOrder::iterator> FStatements;
    size_t FPrepared = 0;
};

// A step result that ends reading without a failure.
inline bool IsStepEnd(int code) { return code == SQLITE_OK || code == SQLITE_DONE; }

} // namespace racedb
