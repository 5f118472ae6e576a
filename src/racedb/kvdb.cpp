#include "racedb/kvdb.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iterator>

#include "foundation/file_utils.h"
#include "foundation/int_text.h"
#include "foundation/tracer.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_transaction_guard.h"
#include "racedb/sqlite_statement.h"
#include "unicode/text/wide_conversions.h"

namespace {

std::atomic<uint32_t> gBusyWaitMs{100};

constexpr char kCreateKeyValues[] =
    "CREATE TABLE TKEYVALUES (TABLENAME CHAR(64) NOT NULL, KEYVALUE "
    "INTEGER NOT NULL, PRIMARY KEY(TABLENAME))";
constexpr char kCreateUpdateValues[] = "CREATE TABLE TUPDATEVALUES (TABLENAME CHAR(64) NOT NULL, "
                                       "UPDATEVALUE INTEGER NOT NULL, PRIMARY KEY(TABLENAME))";
constexpr char kBegin[] = "BEGIN IMMEDIATE TRANSACTION T1";
constexpr char kCommit[] = "COMMIT TRANSACTION T1";
constexpr char kRollback[] = "ROLLBACK TRANSACTION T1";

void TraceEngine(const WideString& text) { TraceText(u"SQLite | " + text); }

uint64_t gStatements = 0;

int CountStatement(unsigned /*event*/, void* /*context*/, void* /*statement*/, void* /*sql*/) {
    ++gStatements;
    return 0;
}

// SQLite's busy wait: up to gBusyWaitMs on a file another program holds,
// in growing steps, counted as one wait of the pass in progress (and refused
// at once when that pass has spent its waits); it ends where the pass's time
// runs out, so the wait never comes on top of a tick's own work.
int BusyWait(void* /*context*/, int count) {
    constexpr int kSteps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kLast = static_cast<int>(std::size(kSteps)) - 1;
    if (count == 0 && !TKVDbWaitBudget::TakeWait()) return 0;
    const int64_t bound = gBusyWaitMs.load(std::memory_order_relaxed);
    int64_t waited = 0;
    for (int i = 0; i < count && waited < bound; ++i)
        waited += kSteps[std::min(i, kLast)];
    if (waited >= bound) return 0;
    const auto step =
        static_cast<uint32_t>(std::min<int64_t>(kSteps[std::min(count, kLast)], bound - waited));
    const uint32_t pause = TKVDbWaitBudget::PauseFor(step);
    if (pause == 0) return 0;
    sqlite3_sleep(static_cast<int>(pause));
    return 1;
}

// The stored counters are decimal integers; anything else reads as 0.
int ReadInteger(const AnsiString& text) { return StrToIntDef(text, 0); }

AnsiString KeyValueQuery(const AnsiString& table) {
    return "SELECT KEYVALUE FROM TKEYVALUES WHERE TABLENAME='" + QuoteSqlText(table) + "'";
}

AnsiString UpdateValueQuery(const AnsiString& table) {
    return "SELECT UPDATEVALUE FROM TUPDATEVALUES WHERE TABLENAME='" + QuoteSqlText(table) + "'";
}

// The file that Open made itself, known by its device and inode.
struct TNewFile {
    bool Made = false;
    dev_t Device = 0;
    ino_t Inode = 0;
};

// Makes the file, empty (an empty file is an empty database), only when no
// file of that name exists: a file the timing program made meanwhile is
// opened as the existing file it is, never taken for ours.
TNewFile CreateNewFile(const AnsiString& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    struct stat info {};
    TNewFile made;
    if (::fstat(fd, &info) == 0) made = {true, info.st_dev, info.st_ino};
    ::close(fd);
    return made;
}

// Removes the file Open made, only while its name still leads to it and it
// is still empty: the timing program may have opened the new file and
// written its own tables in it meanwhile.
void RemoveNewFile(const WideString& fileName, const TNewFile& made) {
    struct stat info {};
    if (!made.Made || ::stat(rtl::ToOsPath(fileName).c_str(), &info) != 0) return;
    if (info.st_dev != made.Device || info.st_ino != made.Inode || info.st_size != 0) return;
    DeleteFileSafe(fileName);
}

} // namespace

uint32_t SetBusyWaitBound(uint32_t milliseconds) {
    return gBusyWaitMs.exchange(milliseconds, std::memory_order_relaxed);
}

TKVDbException::TKVDbException(WideString sql, WideString message, int code, int extendedCode)
    : FSql(std::move(sql)), FMessage(std::move(message)), FCode(code), FExtendedCode(extendedCode),
      FWhat(rtl::Utf16ToUtf8(FMessage)) {}

TKVDb::TKVDb(uint8_t engine)
    : FEngine(engine == kEngineSQLite ? kEngineSQLite : 0),
      FKeptStatements(std::make_unique<racedb::TStatementCache>()) {}

TKVDb::~TKVDb() { Close(); }

bool TKVDb::Open(const WideString& fileName, bool create) {
    if (FEngine != kEngineSQLite) return false;
    Close();
    const AnsiString path = rtl::ToOsPath(fileName);
    TNewFile made;
    if (!IsExistingFile(fileName)) {
        if (!create) return false;
        made = CreateNewFile(path);
    }
    // Never SQLITE_OPEN_CREATE: a file is made only above, where it is known
    // to be ours. The program has one thread: a connection without SQLite's
    // mutex, which otherwise costs a lock and an unlock on every cell read.
    const int code = sqlite3_open_v2(path.c_str(), &FHandle,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        TraceEngine(u"TKVDb Error (no exception) : unable to create or open database");
        sqlite3_close(FHandle);
        FHandle = nullptr;
        RemoveNewFile(fileName, made);
        return false;
    }
    // Before anything else, so that even the first tables of a new file
    // wait on a file that the timing program has locked.
    sqlite3_busy_handler(FHandle, BusyWait, nullptr);
    sqlite3_trace_v2(FHandle, SQLITE_TRACE_STMT, CountStatement, nullptr);
    struct stat info {};
    FPath = path;
    if (::stat(path.c_str(), &info) == 0) {
        FDevice = info.st_dev;
        FInode = info.st_ino;
    }
    if (made.Made && !CreateCounterTables()) {
        Close();
        RemoveNewFile(fileName, made);
        return false;
    }
    return true;
}

// Both tables or neither: a failure leaves the new file as empty as it was.
bool TKVDb::CreateCounterTables() {
    try {
        TKVDbTransactionGuard guard;
        guard.Begin(this);
        Execute(kCreateKeyValues);
        Execute(kCreateUpdateValues);
        guard.Commit();
        return true;
    } catch (const TKVDbException&) {
        return false;
    }
}

bool TKVDb::Close() {
    if (!FHandle) return false;
    FKeptStatements->Clear(); // the connection would refuse to close
    sqlite3_close(FHandle);
    FHandle = nullptr;
    // Closing ends any transaction still open on the file; a flag left set
    // would refuse every later transaction of the next Open.
    FInTransaction = false;
    return true;
}

bool TKVDb::IsOpen() const { return FEngine == kEngineSQLite && FHandle; }

bool TKVDb::IsReplaced() const {
    struct stat info {};
    if (!IsOpen() || ::stat(FPath.c_str(), &info) != 0) return false;
    return info.st_dev != FDevice || info.st_ino != FInode;
}

uint64_t TKVDb::GetRoomLeft() const {
    struct statvfs volume {};
    if (!IsOpen() || ::statvfs(FPath.c_str(), &volume) != 0) return UINT64_MAX;
    return static_cast<uint64_t>(volume.f_bavail) * volume.f_frsize;
}

uint64_t TKVDb::GetStatementCount() { return gStatements; }

racedb::TSqliteStatement& TKVDb::KeptStatement(const AnsiString& sql) {
    int code = SQLITE_OK;
    racedb::TSqliteStatement* statement = FKeptStatements->Get(FHandle, sql, code);
    if (!statement) RaiseResult(sql, code);
    return *statement;
}

bool TKVDb::IsTableCreate(const AnsiString& name) {
    if (!IsOpen()) return false;
    try {
        return ExecuteSimpleQueryEx("SELECT name FROM sqlite_master WHERE name='" +
                                    QuoteSqlText(name) + "'") == name;
    } catch (const TKVDbException&) {
        TraceEngine(u"TKVDb Error (no exception) : IsTableCreate - unable to check");
        return false;
    }
}

void TKVDb::BeginTransactionEx() {
    if (!IsOpen()) return;
    if (FInTransaction) RaiseError(kBegin, "BeginTransactionEx : transaction is already active");
    Check(sqlite3_exec(FHandle, kBegin, nullptr, nullptr, nullptr), kBegin);
    FInTransaction = true;
}

void TKVDb::CommitTransactionEx() {
    if (!IsOpen()) return;
    if (!FInTransaction) {
        TraceEngine(
            u"TKVDb Error (no exception) : CommitTransactionEx - transaction is not active");
        return;
    }
    Check(sqlite3_exec(FHandle, kCommit, nullptr, nullptr, nullptr), kCommit);
    FInTransaction = false;
}

void TKVDb::RollbackTransaction() noexcept {
    if (!IsOpen()) return;
    if (!FInTransaction) {
        TraceEngine(
            u"TKVDb Error (no exception) : RollbackTransaction - transaction is not active");
        return;
    }
    if (sqlite3_exec(FHandle, kRollback, nullptr, nullptr, nullptr) == SQLITE_OK) {
        FInTransaction = false;
        return;
    }
    TraceEngine(u"TKVDb Error (no exception) : RollbackTransaction - unable to make");
    // SQLite may already have ended the transaction on its own (after a full
    // disk or an I/O error); the flag then follows it, or no transaction
    // could ever begin again on this connection.
    if (sqlite3_get_autocommit(FHandle)) FInTransaction = false;
}

void TKVDb::Execute(const AnsiString& sql) {
    if (!IsOpen()) return;
    Check(sqlite3_exec(FHandle, sql.c_str(), nullptr, nullptr, nullptr), sql);
}

AnsiString TKVDb::ExecuteSimpleQueryEx(const AnsiString& sql) {
    if (!IsOpen() || sql.empty()) return {};
    racedb::TSqliteStatement statement;
    Check(statement.Prepare(FHandle, sql), sql);
    if (statement.ColumnCount() != 1)
        TraceEngine(
            u"TKVDb Warning : ExecuteSimpleQueryEx - sql not valid in ExecuteSimpleQueryEx --- " +
            FromDefaultCodePage(sql));
    const int code = statement.Step();
    if (code == SQLITE_ROW) return statement.ColumnText(0);
    if (!racedb::IsStepEnd(code)) RaiseResult(sql, code);
    return {};
}

WideString TKVDb::ExecuteSimpleQuery(const AnsiString& sql) {
    return UTF8ToWideString(ExecuteSimpleQueryEx(sql));
}

int TKVDb::NewKey(const AnsiString& table) {
    if (FInTransaction) return NewKeySteps(table);
    TKVDbTransactionGuard guard;
    guard.Begin(this);
    const int key = NewKeySteps(table);
    guard.Commit();
    return key;
}

int TKVDb::NewKeySteps(const AnsiString& table) {
    const AnsiString name = QuoteSqlText(table);
    if (ExecuteSimpleQuery(KeyValueQuery(table)).empty())
        Execute("INSERT INTO TKEYVALUES VALUES('" + name + "','0')");
    Execute("UPDATE TKEYVALUES SET KEYVALUE = KEYVALUE + 1 WHERE TABLENAME='" + name + "'");
    return ReadInteger(ExecuteSimpleQueryEx(KeyValueQuery(table)));
}

// Its own transaction when the caller has none: two programs that both find
// no row would otherwise both insert one, and the second would fail.
void TKVDb::IncUpdateValue(const AnsiString& table) {
    if (FInTransaction || !IsOpen()) return IncUpdateValueSteps(table);
    TKVDbTransactionGuard guard;
    guard.Begin(this);
    IncUpdateValueSteps(table);
    guard.Commit();
}

void TKVDb::IncUpdateValueSteps(const AnsiString& table, int times) {
    if (times < 1) return;
    // The row is created whenever the UPDATE finds none, so a first write
    // that was rolled back, or a row deleted by another program, never
    // leaves the counter stuck where readers would miss every change.
    const AnsiString name = QuoteSqlText(table);
    const AnsiString by = std::to_string(times);
    Execute("UPDATE TUPDATEVALUES SET UPDATEVALUE = UPDATEVALUE + " + by + " WHERE TABLENAME='" +
            name + "'");
    if (!IsOpen() || sqlite3_changes(FHandle) > 0) return;
    Execute("INSERT INTO TUPDATEVALUES VALUES('" + name + "','" + by + "')");
}

// Kept prepared: every poll of every table reads its counter.
int TKVDb::GetUpdateValue(const AnsiString& table) {
    if (!IsOpen()) return 0;
    const AnsiString sql = UpdateValueQuery(table);
    racedb::TSqliteStatement& statement = KeptStatement(sql);
    const racedb::TResetOnExit reset(statement);
    const int code = statement.Step();
    if (code == SQLITE_ROW) return ReadInteger(statement.ColumnText(0));
    if (!racedb::IsStepEnd(code)) RaiseResult(sql, code);
    return 0;
}

void TKVDb::Check(int code, const AnsiString& sql) const {
    if (code != SQLITE_OK) RaiseResult(sql, code);
}

void TKVDb::RaiseResult(const AnsiString& sql, int code) const {
    RaiseError(sql, GetResultText(code & 0xFF), code & 0xFF,
               FHandle ? sqlite3_extended_errcode(FHandle) : code);
}

void TKVDb::RaiseError(const AnsiString& sql, const AnsiString& message, int code,
                       int extendedCode) const {
    // Statements and messages become wide through the ANSI code page, which
    // keeps every byte (an UTF-8 text shows as its bytes, nothing is lost).
    const WideString wideSql = FromDefaultCodePage(sql);
    const WideString wideMessage = FromDefaultCodePage(message);
    if (FEngine == kEngineSQLite)
        TraceText(u"SQLite |TKVDatabase Error (exception) : " + wideMessage + u" --- " + wideSql);
    throw TKVDbException(wideSql, wideMessage, code, extendedCode);
}

AnsiString TKVDb::GetResultText(int code) {
    static const char* const kTexts[] = {
        "Successful result",
        "SQL error or missing database",
        "An internal logic error in SQLite",
        "Access permission denied",
        "Callback routine requested an abort",
        "The database file is locked",
        "A table in the database is locked",
        "A malloc() failed",
        "Attempt to write a readonly database",
        "Operation terminated by sqlite_interrupt()",
        "Some kind of disk I/O error occurred",
        "The database disk image is malformed",
        "(Internal Only) Table or record not found",
        "Insertion failed because database is full",
        "Unable to open the database file",
        "Database lock protocol error",
        "(Internal Only) Database table is empty",
        "The database schema changed",
        "Too much data for one row of a table",
        "Abort due to contraint violation",
        "Data type mismatch",
        "Library used incorrectly",
        "Uses OS features not supported on host",
        "Authorization denied",
    };
    if (code >= 0 && code < static_cast<int>(std::size(kTexts))) return kTexts[code];
    if (code == SQLITE_ROW) return "sqlite_step() has another row ready";
    if (code == SQLITE_DONE) return "sqlite_step() has finished executing";
    return "SQL Error N.C";
}
