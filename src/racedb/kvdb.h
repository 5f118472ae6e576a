#pragma once
// TKVDb: one connection to one SQLite database file shared with the timing
// program, which writes it at the same time from another process.
//
// The connection keeps the rollback journal (never WAL: the timing program's
// SQLite is old), waits up to 100 ms on a file locked by the other process
// and then fails. Every failed statement throws TKVDbException holding the
// statement, SQLite's result codes and the text of the result code; nothing
// is retried here. Every transaction of this layer writes, so it takes the
// write lock when it begins (BEGIN IMMEDIATE): a transaction that read first
// would be refused the lock upgrade at once, without the busy wait, while the
// other program writes.
//
// Besides plain statements it keeps one transaction ("T1", never nested),
// hands out keys per table from TKEYVALUES and counts the writes per table in
// TUPDATEVALUES, so that readers notice changes by comparing counters.
//
// Engine 1 is SQLite; with engine 0 every operation is inert (queries give "",
// Open fails) except RaiseError, which still throws.
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/rtl/string_types.h"

struct sqlite3;
namespace racedb {
class TSqliteStatement;
class TStatementCache;
} // namespace racedb

// The data layer's exception: the SQL of the failed statement, a message, and
// SQLite's result code and extended result code (both 0 for a failure that
// did not come from SQLite). Callers that must tell a lock from another
// failure test the code, never the text.
class TKVDbException : public std::exception {
public:
    TKVDbException(WideString sql, WideString message, int code = 0, int extendedCode = 0);

    const WideString& GetSql() const { return FSql; }
    const WideString& GetMessage() const { return FMessage; }
    int GetCode() const { return FCode; }
    int GetExtendedCode() const { return FExtendedCode; }
    const char* what() const noexcept override { return FWhat.c_str(); }

private:
    WideString FSql;
    WideString FMessage;
    int FCode;
    int FExtendedCode;
    AnsiString FWhat;
};

class TKVDb {
public:
    static constexpr uint8_t kEngineSQLite = 1;

    explicit TKVDb(uint8_t engine = kEngineSQLite);
    TKVDb(const TKVDb&) = delete;
    TKVDb& operator=(const TKVDb&) = delete;
    ~TKVDb();

    // Opens the file (creating it when asked, with the two counter tables).
    // A file made here whose tables cannot be made is removed again, unless
    // another program wrote in it meanwhile. Reports failure by returning
    // false; never throws.
    bool Open(const WideString& fileName, bool create);
    bool Close();
    bool IsOpen() const;
    // The open file's name now leads to another file (renamed over it, or
    // deleted and made again): the connection still reads the old one.
    // False while the name leads nowhere.
    bool IsReplaced() const;
    // The room left on the disk of the open file, in bytes, as a program
    // without privileges may take it; UINT64_MAX when it cannot be told.
    uint64_t GetRoomLeft() const;
    // Statements run by every connection so far: what a pass of work costs.
    static uint64_t GetStatementCount();
    uint8_t GetEngine() const { return FEngine; }
    bool IsInTransaction() const { return FInTransaction; }
    bool IsTableCreate(const AnsiString& name);

    void BeginTransactionEx();
    void CommitTransactionEx();
    void RollbackTransaction() noexcept;

    void Execute(const AnsiString& sql);
    // First column of the first row, raw; "" when there is no row.
    AnsiString ExecuteSimpleQueryEx(const AnsiString& sql);
    WideString ExecuteSimpleQuery(const AnsiString& sql);

    int NewKey(const AnsiString& table);
    void IncUpdateValue(const AnsiString& table);
    // Moves the counter as that many IncUpdateValue would, inside the
    // caller's transaction.
    void IncUpdateValueSteps(const AnsiString& table, int times = 1);
    int GetUpdateValue(const AnsiString& table);

    static AnsiString GetResultText(int code);
    [[noreturn]] void RaiseError(const AnsiString& sql, const AnsiString& message, int code = 0,
                                 int extendedCode = 0) const;
    // Raises the failure of SQLite's result code, with the connection's
    // extended code.
    [[noreturn]] void RaiseResult(const AnsiString& sql, int code) const;

    // The open SQLite connection, for the queries built on this one.
    sqlite3* GetHandle() const { return FHandle; }
    // The statement of the text, prepared once and kept on the connection
    // for the statements run every tick (TKVDbQuery::ReadKeptRowsEx) until
    // it closes; raises when it does not compile.
    racedb::TSqliteStatement& KeptStatement(const AnsiString& sql);

private:
    bool CreateCounterTables();
    void Check(int code, const AnsiString& sql) const;
    int NewKeySteps(const AnsiString& table);

    uint8_t FEngine;
    bool FInTransaction = false;
    sqlite3* FHandle = nullptr;
    AnsiString FPath;
    // The open file (device and inode), to tell when its name leads elsewhere.
    uint64_t FDevice = 0;
    uint64_t FInode = 0;
    std::unique_ptr<racedb::TStatementCache> FKeptStatements;
};
