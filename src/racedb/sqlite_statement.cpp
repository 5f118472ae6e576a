#include "racedb/sqlite_statement.h"

namespace racedb {

int TSqliteStatement::Prepare(sqlite3* handle, const AnsiString& sql) {
    sqlite3_finalize(mStatement);
    mStatement = nullptr;
    return sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &mStatement,
                              nullptr);
}

int TSqliteStatement::Step() { return mStatement ? sqlite3_step(mStatement) : SQLITE_DONE; }

int TSqliteStatement::ColumnCount() const { return sqlite3_column_count(mStatement); }

AnsiString TSqliteStatement::ColumnText(int column) const {
    const auto* text = sqlite3_column_text(mStatement, column);
    if (!text) return {};
    const int size = sqlite3_column_bytes(mStatement, column);
    return AnsiString(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

AnsiString TSqliteStatement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(mStatement, column);
    return name ? AnsiString(name) : AnsiString();
}

} // namespace racedb
