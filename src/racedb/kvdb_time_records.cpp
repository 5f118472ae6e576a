/*
 * Keeps timing impulses as text cells reached by line and column number through the base class,
 * with a map beside them from each bib to its line numbers. The three index overrides run the base
 * class first and then bring the map up to date, and the lookups by bib read that map alone, so a
 * changed bib or status shows there only once one of the overrides has run. InsertAfter bypasses
 * memory: it renumbers the stored rows in SQL and then reloads.
 */
#include "racedb/kvdb_time_records.h"

#include <string>

#include "racedb/kvdb_transaction_guard.h"
#include "racedb/table_support.h"

namespace {

// Entry n - 1 names value column n, the number passed to GetNumber and SetValue. C_LINE and C_NUM
// stand before these in the table and have no number here.
constexpr const char* kColumns[] = {"C_STATUS",
                                    "C_HOUR1",
                                    "C_HOUR2",
                                    "C_SPEED",
                                    "C_LAP",
                                    "C_TRANSPONDER_NUM",
                                    "C_TRANSPONDER_INFOS",
                                    "C_INFO1",
                                    "C_INFO2"};
constexpr int kValueCount = 9;

// A stored integer read in 32 bits: 0 when it does not fit.
int Int32(int64_t value) {
    // A value such as 2147483648 gives 0 instead of wrapping to a negative number.
    return value >= INT32_MIN && value <= INT32_MAX ? static_cast<int>(value) : 0;
}

AnsiString Text(int64_t value) { return std::to_string(value); }

} // namespace

TKVDbTimeRecords::TKVDbTimeRecords(uint8_t accessMode, const AnsiString& tableName)
    : TKVDbCustomTimeRecords(kValueCount, accessMode, tableName) {}

AnsiString TKVDbTimeRecords::GetColumnName(int column) const {
    return column >= 1 && column <= kValueCount ? kColumns[column - 1] : "";
}

AnsiString TKVDbTimeRecords::CreateSql() const {
    // The primary key makes each C_LINE unique, which dictates the order in which InsertAfter
    // moves rows.
    return "CREATE TABLE " + GetTableName() + " (C_LINE INTEGER NOT NULL" + ", C_NUM INTEGER" +
           ", C_STATUS INTEGER" + ", C_HOUR1 VARCHAR(15)" + ", C_HOUR2 VARCHAR(15)" +
           ", C_SPEED INTEGER" + ", C_LAP INTEGER" + ", C_TRANSPONDER_NUM VARCHAR(20)" +
           ", C_TRANSPONDER_INFOS INTEGER" + ", C_INFO1 INTEGER" + ", C_INFO2 INTEGER" +
           ", PRIMARY KEY(C_LINE))";
}

bool TKVDbTimeRecords::Create() {
    return CreateTable(*this, u"TKVDbTimeRecords", GetTableName(), CreateSql());
}

bool TKVDbTimeRecords::CreateEx() { return CreateTableEx(*this, GetTableName(), CreateSql()); }

// The index.

bool TKVDbTimeRecords::IsIndexed(int line) const {
    // The mask ignores the higher bits: status 0x101 is left out like 1, while 0x102 is indexed.
    return GetNum(line) != 0 && (GetStatus(line) & 0xFF) != 1;
}

void TKVDbTimeRecords::RebuildIndex() {
    TKVDbCustomTimeRecords::RebuildIndex();
    FLinesOfBib.clear();
    // Visiting lines upwards keeps each bib's list ascending without a sort.
    for (int line = 1; line <= Count(); ++line)
        if (IsIndexed(line)) FLinesOfBib[GetNum(line)].push_back(line);
}

void TKVDbTimeRecords::RebuildIndexOfNum(int bib) {
    TKVDbCustomTimeRecords::RebuildIndexOfNum(bib);
    // Only this bib's entry is redone, so a line moved from one bib to another needs a call for
    // both. A bib left without indexed lines keeps no entry.
    FLinesOfBib.erase(bib);
    for (int line = 1; line <= Count(); ++line)
        if (GetNum(line) == bib && IsIndexed(line)) FLinesOfBib[bib].push_back(line);
}

void TKVDbTimeRecords::IndexLastLine() {
    TKVDbCustomTimeRecords::IndexLastLine();
    const int line = Count();
    // The last line has the highest number, so appending keeps the order; a second call for the
    // same line would list it twice.
    if (line > 0 && IsIndexed(line)) FLinesOfBib[GetNum(line)].push_back(line);
}

int TKVDbTimeRecords::GetLineCountOfNum(int bib) const {
    const auto found = FLinesOfBib.find(bib);
    return bib == 0 || found == FLinesOfBib.end() ? 0 : static_cast<int>(found->second.size());
}

int TKVDbTimeRecords::GetLineOfNum(int bib, int k) const {
    // This check also ensures that at() below finds the bib and cannot throw.
    if (k < 1 || k > GetLineCountOfNum(bib)) return 0;
    return FLinesOfBib.at(bib)[static_cast<size_t>(k - 1)];
}

int TKVDbTimeRecords::GetLastLineOfNum(int bib) const {
    // Without lines the count is 0, which GetLineOfNum turns into 0.
    return GetLineOfNum(bib, GetLineCountOfNum(bib));
}

// Typed values.

int TKVDbTimeRecords::GetStatus(int line) const { return Int32(GetNumber(line, 1)); }

int TKVDbTimeRecords::GetSpeed(int line) const { return Int32(GetNumber(line, 4)); }

int TKVDbTimeRecords::GetLap(int line) const { return Int32(GetNumber(line, 5)); }

int TKVDbTimeRecords::GetTransponderInfosHigh(int line) const {
    return Int32(GetNumber(line, 7)) / 256;
}

int TKVDbTimeRecords::GetTransponderInfosLow(int line) const {
    return Int32(GetNumber(line, 7)) % 256;
}

TKVTimeRecordValues TKVDbTimeRecords::MakeValues(int status, int64_t hour1, int64_t hour2,
                                                 int speed, int lap,
                                                 const AnsiString& transponderNum, int infosHigh,
                                                 int infosLow) {
    // High 3 and low 44 pack to 812, which the getters split back into 812 / 256 = 3 and 812 % 256
    // = 44. The split returns the same pair only for a low of 0 to 255 and a high of 0 to 8388607.
    // Unsigned arithmetic avoids signed overflow.
    const auto infos = static_cast<int32_t>(static_cast<uint32_t>(infosHigh) * 256u +
                                            static_cast<uint32_t>(infosLow));
    return {{1, Text(status)}, {2, Text(hour1)},    {3, Text(hour2)}, {4, Text(speed)},
            {5, Text(lap)},    {6, transponderNum}, {7, Text(infos)}};
}

int TKVDbTimeRecords::Add(int bib, int status, int64_t hour1, int64_t hour2, int speed, int lap,
                          const AnsiString& transponderNum, int infosHigh, int infosLow) {
    return Insert(
        bib, MakeValues(status, hour1, hour2, speed, lap, transponderNum, infosHigh, infosLow));
}

void TKVDbTimeRecords::SetStatus(int line, int status) { SetValue(line, 1, Text(status)); }

void TKVDbTimeRecords::SetHour1(int line, int64_t hour1) { SetValue(line, 2, Text(hour1)); }

void TKVDbTimeRecords::SetHour2(int line, int64_t hour2) { SetValue(line, 3, Text(hour2)); }

void TKVDbTimeRecords::SetSpeed(int line, int speed) { SetValue(line, 4, Text(speed)); }

void TKVDbTimeRecords::SetLap(int line, int lap) { SetValue(line, 5, Text(lap)); }

// The stored lines make room, so the table stays numbered 1..n even when
// memory is behind it.
void TKVDbTimeRecords::InsertAfter(int line, int status, int64_t hour2) {
    if (line < 0) return;
    const AnsiString table = GetTableName();
    TKVDbTransactionGuard guard;
    // Begin throws on an open transaction, so inside the caller's the guard stays empty, its
    // Commit does nothing and the caller decides the outcome.
    if (mpDb && !IsInTransaction()) guard.Begin(mpDb);
    const int stored = GetTableCount();
    if (line > stored) return;
    for (int n = stored; n > line; --n)
        Execute("UPDATE " + table + " SET C_LINE = '" + Text(n + 1) + "' WHERE C_LINE = '" +
                Text(n) + "'");
    // The values go by position, so they must follow the column order and count of CreateSql.
    Execute("INSERT INTO " + table + " VALUES('" + Text(line + 1) + "','0','" + Text(status) +
            "','0','" + Text(hour2) + "','0','0','','0','0','0')");
    // Done before Commit, so that a throw here still lets the guard roll back the rows it moved.
    IncUpdateValue(table);
    guard.Commit();
    Reload();
}
