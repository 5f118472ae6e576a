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

int TSqliteStatement::Reset() { return FStatement ? sqlite3_reset(FStatement) : SQLITE_OK; }

bool TSqliteStatement::IsBusy() const { return FStatement && sqlite3_stmt_busy(FStatement); }

int TSqliteStatement::Bind(int index, int64_t value) {
    return sqlite3_bind_int64(FStatement, index, value);
}

int TSqliteStatement::ColumnCount() const { return sqlite3_column_count(FStatement); }

AnsiString TSqliteStatement::ColumnText(int column) const { return AnsiString(ColumnView(column)); }

std::string_view TSqliteStatement::ColumnView(int column) const {
    const auto* text = sqlite3_column_text(FStatement, column);
    if (!text) return {};
    const int size = sqlite3_column_bytes(FStatement, column);
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(size)};
}

// One call of the statement's interface for the cell, then the value's own
// (each call of the first costs the connection's checks): the connections
// of this layer run without SQLite's mutex, so the column's value may be
// read directly, as sqlite3_column_text itself does.
std::string_view TSqliteStatement::ColumnTextInto(int column, std::array<char, 24>& buffer) const {
    sqlite3_value* value = sqlite3_column_value(FStatement, column);
    if (sqlite3_value_type(value) == SQLITE_INTEGER) {
        const auto written =
            std::to_chars(buffer.data(), buffer.data() + buffer.size(), sqlite3_value_int64(value));
        return {buffer.data(), static_cast<size_t>(written.ptr - buffer.data())};
    }
    const auto* text = sqlite3_value_text(value);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_value_bytes(value))};
}

AnsiString TSqliteStatement::ColumnName(int column) const {
    const char* name = sqlite3_column_name(FStatement, column);
    return name ? AnsiString(name) : AnsiString();
}

TSqliteStatement* TStatementCache::Get(sqlite3* handle, const AnsiString& sql, int& code) {
    code = SQLITE_OK;
    if (auto kept = FStatements.find(sql); kept != FStatements.end()) {
        FUseOrder.splice(FUseOrder.begin(), FUseOrder, kept->second);
        return kept->second->Statement.get();
    }
    auto statement = std::make_unique<TSqliteStatement>();
    code = statement->Prepare(handle, sql);
    ++FPrepared;
    if (code != SQLITE_OK) return nullptr;
    if (FStatements.size() >= kMaxStatements) GiveUpOneIdle();
    FUseOrder.push_front({sql, std::move(statement)});
    FStatements.emplace(sql, FUseOrder.begin());
    return FUseOrder.front().Statement.get();
}

void TStatementCache::Clear() {
    FStatements.clear();
    FUseOrder.clear();
}

// The idle statement used longest ago; when every kept one is being read,
// the cache grows by one until a read ends.
void TStatementCache::GiveUpOneIdle() {
    for (auto kept = FUseOrder.end(); kept != FUseOrder.begin();) {
        --kept;
        if (kept->Statement->IsBusy()) continue;
        FStatements.erase(kept->Sql);
        FUseOrder.erase(kept);
        return;
    }
}

} // namespace racedb
