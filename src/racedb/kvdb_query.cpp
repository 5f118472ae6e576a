/*
 * Runs SQL on the connection and delivers rows in one of two ways. ExecuteEx copies every cell
 * into one flat vector that GetField later indexes, while ReadRowsEx and ReadKeptRowsEx share
 * ReadStatementRows, which lends each row to a callback and leaves the held result alone. SQLite
 * failures go out through RaiseResult with the statement's text; a missing or closed connection is
 * only traced and gives no rows. The quoting helpers at the end prepare values and names for SQL
 * put together as text.
 */
#include "racedb/kvdb_query.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "foundation/tracer.h"
#include "racedb/kvdb.h"
#include "racedb/sqlite_statement.h"
#include "unicode/text/wide_conversions.h"

void TKVDbQuery::Clear() {
    FColumnCount = 0;
    FColumnNames.Clear();
    FCells.clear();
    FRowCount = 0;
}

void TKVDbQuery::ExecuteEx(const AnsiString& sql, bool withNames) {
    // Cleared before the checks, so a call without a connection or with empty SQL leaves an empty
    // result, not the previous statement's rows.
    Clear();
    if (!mpDb) {
        TraceText(u"TKVDbQuery Error : ExecuteEx - mpDb not initialized in Execute");
        return;
    }
    if (!mpDb->IsOpen()) {
        TraceText(u"TKVDbQuery Error : ExecuteEx - mpDb not open in Execute");
        return;
    }
    if (sql.empty()) return;

    racedb::TSqliteStatement statement;
    const int prepared = statement.Prepare(mpDb->GetHandle(), sql);
    if (prepared != SQLITE_OK) mpDb->RaiseResult(sql, prepared);
    FColumnCount = statement.ColumnCount();
    // Names are taken before the first step, so a SELECT that finds no row still has them.
    if (withNames)
        for (int column = 0; column < FColumnCount; ++column)
            FColumnNames.Add(statement.ColumnName(column));

    int code = statement.Step();
    for (; code == SQLITE_ROW; code = statement.Step()) {
        for (int column = 0; column < FColumnCount; ++column)
            FCells.push_back(statement.ColumnText(column));
        // Counted only once all cells of the row are stored: if a later step fails, GetField still
        // reaches just the complete rows.
        ++FRowCount;
    }
    if (!racedb::IsStepEnd(code)) mpDb->RaiseResult(sql, code);
}

bool TKVDbQuery::CheckReadable() const {
    if (mpDb && mpDb->IsOpen()) return true;
    TraceText(u"TKVDbQuery Error : ReadRowsEx - no open database");
    return false;
}

int TKVDbQuery::ReadRowsEx(const AnsiString& sql, const TRowReader& reader) {
    if (!CheckReadable()) return 0;
    racedb::TSqliteStatement statement;
    const int prepared = statement.Prepare(mpDb->GetHandle(), sql);
    if (prepared != SQLITE_OK) mpDb->RaiseResult(sql, prepared);
    return ReadStatementRows(statement, sql, reader);
}

int TKVDbQuery::ReadKeptRowsEx(const AnsiString& sql, std::initializer_list<int64_t> parameters,
                               const TRowReader& reader) {
    if (!CheckReadable()) return 0;
    racedb::TSqliteStatement& statement = mpDb->KeptStatement(sql);
    // Resets on every way out: the normal end, a reader that stops early, or an exception from the
    // reader or from RaiseResult. A kept statement left standing on a row would hold its read
    // lock.
    const racedb::TResetOnExit reset(statement);
    int index = 1;
    for (const int64_t parameter : parameters)
        if (const int bound = statement.Bind(index++, parameter); bound != SQLITE_OK)
            mpDb->RaiseResult(sql, bound);
    return ReadStatementRows(statement, sql, reader);
}

// The column count is read at each row: a kept statement that SQLite compiles
// again after the table changed may have another.
int TKVDbQuery::ReadStatementRows(racedb::TSqliteStatement& statement, const AnsiString& sql,
                                  const TRowReader& reader) {
    // Both vectors live outside the loop to reuse their memory from row to row. They are sized
    // before the first cell is read, because a later resize could move a buffer that a view points
    // into.
    std::vector<std::string_view> cells;
    std::vector<std::array<char, 24>> numbers;
    int rows = 0;
    int code = statement.Step();
    for (; code == SQLITE_ROW; code = statement.Step()) {
        const size_t columns = static_cast<size_t>(statement.ColumnCount());
        cells.resize(columns);
        numbers.resize(columns);
        for (size_t column = 0; column < columns; ++column)
            cells[column] = statement.ColumnTextInto(static_cast<int>(column), numbers[column]);
        // The row is counted before the reader answers, so a reader that stops at the third row
        // makes the call return 3.
        ++rows;
        if (!reader(cells)) return rows;
    }
    if (!racedb::IsStepEnd(code)) mpDb->RaiseResult(sql, code);
    return rows;
}

AnsiString TKVDbQuery::GetField(int row, int column) const {
    if (row < 1 || row > FRowCount) {
        TraceText(u"TKVDbQuery Warning : GetField - incorrect row");
        return {};
    }
    if (column < 1 || column > FColumnCount) {
        TraceText(u"TKVDbQuery Warning : GetField - incorrect col");
        return {};
    }
    // Rows lie one after another: with 3 columns, row 2 column 1 is item (2 - 1) * 3 + 0 = 3, the
    // fourth text. Widening before the multiplication keeps a large result from overflowing int.
    return FCells[static_cast<size_t>(row - 1) * static_cast<size_t>(FColumnCount) +
                  static_cast<size_t>(column - 1)];
}

WideString TKVDbQuery::GetWideField(int row, int column) const {
    return UTF8ToWideString(GetField(row, column));
}

AnsiString QuoteSqlText(const AnsiString& text) {
    if (text.find('\'') == AnsiString::npos) return text;
    AnsiString quoted;
    quoted.reserve(text.size() + 8);
    for (const char c : text) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted;
}

// For example heat_1 stays bare, 1heat becomes "1heat", and a double quote inside a name is
// doubled.
AnsiString QuoteSqlName(const AnsiString& name) {
    // A plain name that is no keyword stays as it is, so that the schemas
    // stored in the files read as the timing program writes them.
    const bool plain =
        !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0])) &&
        std::all_of(
            name.begin(), name.end(),
            [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }) &&
        !sqlite3_keyword_check(name.data(), static_cast<int>(name.size()));
    if (plain) return name;
    AnsiString quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += c;
    }
    return quoted + '"';
}

AnsiString QuoteSqlWideText(const WideString& text) { return QuoteSqlText(WideStringToUTF8(text)); }

// Unlike QuoteSqlText this includes the enclosing quotes. SQLite turns the text back into an
// integer when it is stored in or compared with an INTEGER column; against an expression without
// affinity it would stay text and equal no integer.
AnsiString QuoteSqlInt(int value) { return "'" + std::to_string(value) + "'"; }
