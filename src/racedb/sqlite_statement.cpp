#include "racedb/sqlite_statement.h"

#include <charconv>

namespace racedb {

int TSqliteStatement::Prepare(sqlite3* handle, const AnsiString& sql) {
    sqlite3_finalize(FStatement);
    FStatement = nullptr;
    return sqlite3_prepare_v2(handle, sql.data(), static_cast<int>(sql.size()), &FStatement,
                              nullptr);
}

int TSqliteStatement::Step() { return FStatement ? sqlite3_step(FStatement) : SQLITE_DONE; }

int TSqliteStatement::ColumnCount() const { return sqlite3_column_count(FStatement); }

AnsiString TSqliteStatement::ColumnText(int column) const { return AnsiString(ColumnView(column)); }

std::string_view TSqliteStatement::ColumnView(int column) const {
    const auto* text = sqlite3_column_text(FStatement, column);
    if (!text) return {};
    const int size = sqlite3_column_bytes(FStatement, column);
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(size)};
}

std::string_view TSqliteStatement::ColumnTextInto(int column, std::array<char, 24>& buffer) const {
    if (sqlite3_column_type(FStatement, column) != SQLITE_INTEGER) return ColumnView(column);
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                       sqlite3_column_int64(FStatement, column));
    return {buffer.data(), static_cast<size_t>(written.ptr - buffer.data())};
}

AnsiString TSqliteStatement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(FStatement, column);
    return name ? AnsiString(name) : AnsiString();
}

} // namespace racedb
