#pragma once
// TKVDbQuery: the whole result of one SELECT held in memory as raw UTF-8
// texts, rows and columns counted from 1. The result stays until the next
// ExecuteEx or Clear, even when the connection changes.
//
// QuoteSqlText and QuoteSqlWideText escape a value for SQL built by
// concatenation: every "'" doubled; the caller writes the enclosing quotes.
// QuoteSqlName gives a table or index name for SQL: a plain name that is no
// keyword as it is, any other in double quotes, so that no name is read as SQL.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "foundation/kv_list.h"
#include "platform/rtl/string_types.h"

class TKVDb;
namespace racedb {
class TSqliteStatement;
} // namespace racedb

class TKVDbQuery {
public:
    TKVDbQuery() = default;
    TKVDbQuery(const TKVDbQuery&) = delete;
    TKVDbQuery& operator=(const TKVDbQuery&) = delete;
    ~TKVDbQuery() = default;

    void SetDb(TKVDb* db) { mpDb = db; }
    void Clear();
    // Replaces the result by the rows of the statement; the column names are
    // collected into FColumnNames when asked. A failed statement throws
    // TKVDbException and keeps the rows read before the failure.
    void ExecuteEx(const AnsiString& sql, bool withNames = false);
    // Runs the statement and hands each row's raw texts to the reader, which
    // must copy what it keeps and answers false to read no more: nothing is
    // held here, the result stays as it was. A failed statement throws
    // TKVDbException after the rows read. Returns the count of rows read.
    using TRowReader = std::function<bool(const std::vector<std::string_view>& cells)>;
    int ReadRowsEx(const AnsiString& sql, const TRowReader& reader);
    // The same with the statement prepared once and kept by the connection,
    // its parameters ?1, ?2... bound to the integers: for the statements run
    // every tick. The statement is reset before returning, so no read lock
    // outlives the call.
    int ReadKeptRowsEx(const AnsiString& sql, std::initializer_list<int64_t> parameters,
                       const TRowReader& reader);
    int GetRowCount() const { return FRowCount; }
    int GetColumnCount() const { return FColumnCount; }
    // The raw text; "" with a warning trace when out of range.
    AnsiString GetField(int row, int column) const;
    WideString GetWideField(int row, int column) const;

    // Column names in column order (1 = first column), filled only when asked.
    TKVList2<AnsiString> FColumnNames;

private:
    bool CheckReadable() const;
    int ReadStatementRows(racedb::TSqliteStatement& statement, const AnsiString& sql,
                          const TRowReader& reader);

    TKVDb* mpDb = nullptr;
    int FColumnCount = 0;
    int FRowCount = 0;
    std::vector<AnsiString> FCells; // row after row, FColumnCount texts each
};

AnsiString QuoteSqlText(const AnsiString& text);
AnsiString QuoteSqlName(const AnsiString& name);
// The UTF-8 form of the text, quoted as QuoteSqlText does.
AnsiString QuoteSqlWideText(const WideString& text);
// An integer as an SQL text literal: '12'.
AnsiString QuoteSqlInt(int value);
