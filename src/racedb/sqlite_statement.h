#pragma once
// One prepared SQLite statement, finalized by its destructor. Internal to the
// race database: TKVDb and TKVDbQuery read results through it.
#include <sqlite3.h>

#include <array>
#include <string_view>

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

// A step result that ends reading without a failure.
inline bool IsStepEnd(int code) { return code == SQLITE_OK || code == SQLITE_DONE; }

} // namespace racedb
