#pragma once
// TKVDbCustomTimeRecords: a table of numbered lines (C_LINE from 1, in
// recording order), each a bib (C_NUM, 0 = not assigned) and N value
// columns held as text, kept whole in memory. Lines can be appended,
// inserted at a place, moved, changed and deleted; every write keeps the
// lines numbered 1..n without gaps, in the table and in memory. Each value
// is kept as its text and as its integer (0 when the text is not one).
//
// Writes follow the storage mode:
//   0  database and memory: both counters move, no reload follows;
//   1  database only: the next UpdateCache reloads;
//   2  memory only: the changes live until another writer moves the
//      table's counter (or Reload).
// Values go into the statements with their apostrophes doubled. A failed
// statement throws TKVDbException with memory unchanged; UpdateCache never
// throws (false, and the next call reloads).
#include <cstdint>
#include <map>
#include <vector>

#include "racedb/kvdb_custom_access.h"

// Value column (1..N) -> text, for the inserts and SetValues.
using TKVTimeRecordValues = std::map<int, AnsiString>;

class TKVDbCustomTimeRecords : public TKVDbCustomAccess {
public:
    static constexpr uint8_t kDatabaseAndMemory = 0;
    static constexpr uint8_t kDatabaseOnly = 1;
    static constexpr uint8_t kMemoryOnly = 2;

    TKVDbCustomTimeRecords(int valueCount, uint8_t accessMode, const AnsiString& tableName);

    WideString GetClassName() const override { return u"TKVDbCustomTimeRecords"; }
    int GetCacheUpdateValue() const override { return FCacheUpdateValue; }
    // Stored rows; failures raise.
    virtual int GetTableCount() const;
    // The name of value column 1..N; "" for any other.
    virtual AnsiString GetColumnName(int column) const = 0;
    // Hooks for an index over the lines, run after memory changes.
    virtual void RebuildIndex() {}
    virtual void RebuildIndexOfNum(int /*bib*/) {}
    virtual void IndexLastLine() {}
    virtual bool Create() = 0;
    virtual bool Reload();
    virtual bool IsLoaded() const { return FCacheUpdateValue != -1; }
    virtual bool UpdateCache();
    // The stored counter is 0 when it cannot be read.
    virtual void GetUpdateValues(int& cached, int& stored) const;
    virtual int Count() const { return static_cast<int>(FBibs.size()); }
    virtual int GetNum(int line) const;
    virtual AnsiString GetValue(int line, int column) const;
    virtual void SetStorageMode(uint8_t mode) { FStorageMode = mode; }
    // Appends a line; its number (in memory-only mode, the memory's).
    virtual int Insert(int bib, const TKVTimeRecordValues& values);
    // The row as an INSERT writes it: "(line,bib,'value',...)", a missing
    // value empty.
    AnsiString RowSql(int line, int bib, const TKVTimeRecordValues& values) const;
    // Appends, then moves the line to the position, in one transaction.
    virtual void InsertAt(int position, int bib, const TKVTimeRecordValues& values);
    virtual void SetValue(int line, int column, const AnsiString& text);
    virtual void SetValues(int line, const TKVTimeRecordValues& values);
    virtual void SetNum(int line, int bib);
    // Moves a line by delta places; the lines between close up.
    virtual void Move(int line, int delta);
    // Removes a line; the following ones close up.
    virtual void Delete(int line);
    virtual void DeleteAll();

protected:
    const AnsiString& GetTableName() const { return FTableName; }
    int GetValueCount() const { return FValueCount; }
    // The integer of a value (0 when not one or no such line or column).
    int64_t GetNumber(int line, int column) const;
    // The statements and one counter bump, in the caller's transaction or in
    // one of their own; nothing in memory-only mode.
    template <typename Statements> void WriteDatabase(Statements statements);
    bool WritesMemory() const { return FStorageMode != kDatabaseOnly; }
    // The memory copy changed: its counter follows the table's in mode 0.
    void MemoryWritten();

private:
    struct TValue {
        AnsiString Text;
        int64_t Number = 0;
    };
    static TValue MakeValue(const AnsiString& text);
    bool IsLine(int line) const { return line >= 1 && line <= Count(); }
    void RenumberLine(int from, int to);
    void SetMemoryValue(int line, int column, const AnsiString& text);
    void LoadRows();

    AnsiString FTableName;
    int FValueCount;
    int FCacheUpdateValue = -1;
    std::vector<int> FBibs;                 // item i - 1 = bib of line i
    std::vector<std::vector<TValue>> FRows; // item i - 1 = the N values of line i
    uint8_t FStorageMode = kDatabaseAndMemory;
};
