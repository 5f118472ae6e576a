#pragma once
// TKVDbCustomTimeInfos: the abstract per-bib result table. One row per bib
// (C_NUM), then N value columns, the info types 1..N, that a derived class
// describes (name, caption, kind, size, bounds, default, choices, status
// column). Only the text kind is stored as text; every other kind is an
// integer, clamped to its column's bounds when written. Columns are read by
// position (SELECT *), so a table keeps the column order of its creation.
//
// Reads answer from the memory copy, each value kept as its stored text and
// as its integer, a bib found in O(1). UpdateCache rebuilds the copy only
// when the table's change counter moved. Writes follow the storage mode:
//   0  database and memory: both counters move, no reload follows;
//   1  database only: the next UpdateCache reloads;
//   2  memory only: the values live over the table's rows until a reload,
//      which happens once another writer moves the table's counter (or on
//      ReloadCache); the counter the copy stands for is left as it is, so
//      no number of memory writes can hide another writer's change.
// Status counts (bibs per status value) follow every memory change.
//
// A failed statement throws TKVDbException out of the write, memory
// unchanged. UpdateCache never throws: false, and the next call reloads.
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "foundation/kv_list.h"
#include "racedb/kvdb_custom_access.h"
#include "racedb/time_info_rows.h"

class TKVDbCompetitors;
class TKVTimeInfosDialog;

enum class TKVTimeInfoKind : uint8_t { Number = 0, Time = 1, Speed = 2, Choice = 3, Text = 4 };

// Info type -> raw value, for SetInfos.
using TKVTimeInfoValues = std::map<int, AnsiString>;

class TKVDbCustomTimeInfos : public TKVDbCustomAccess {
public:
    static constexpr uint8_t kDatabaseAndMemory = 0;
    static constexpr uint8_t kDatabaseOnly = 1;
    static constexpr uint8_t kMemoryOnly = 2;

    TKVDbCustomTimeInfos(int infoCount, uint8_t accessMode, const AnsiString& tableName);
    ~TKVDbCustomTimeInfos() override;

    // Makes the table when missing, outside any transaction (an open one is
    // refused with a trace), trying again within the bound while the file is
    // busy, then raising. True when it made the table.
    bool Create();

    WideString GetClassName() const override { return u"TKVDbCustomTimeInfos"; }
    int GetCacheUpdateValue() const override { return FCacheUpdateValue; }
    virtual void SetOption(uint8_t option) { FOption = option; }
    virtual void SetTimePrecision(uint8_t precision) { FTimePrecision = precision; }
    virtual void SetSpeedPrecision(uint8_t precision) { FSpeedPrecision = precision; }
    virtual uint8_t GetOption() const { return FOption; }
    virtual uint8_t GetTimePrecision() const { return FTimePrecision; }
    virtual uint8_t GetSpeedPrecision() const { return FSpeedPrecision; }
    virtual int GetInfoCount() const { return FInfoCount; }
    // The status value's text among the status column's choices; "" if none.
    virtual WideString GetStatusText(int status) const;

    // The column description.
    virtual AnsiString GetColumnName(int type) const = 0;
    virtual WideString GetColumnCaption(int type) const = 0;
    virtual TKVTimeInfoKind GetColumnKind(int type) const = 0;
    virtual bool IsColumnEditable(int type) const = 0;
    virtual bool IsColumnEditableWhenLocked(int type) const = 0;
    // Characters of a text column.
    virtual int GetColumnSize(int type) const = 0;
    virtual int GetColumnMin(int type) const = 0;
    virtual int GetColumnMax(int type) const = 0;
    virtual int GetColumnDecimals(int type) const = 0;
    virtual int GetColumnDefault(int type) const = 0;
    virtual void GetColumnChoices(int type, std::map<int, WideString>& choices) const = 0;
    virtual int GetStatusColumn() const = 0;
    virtual int GetAbsentStatus() const = 0;
    virtual int GetAbandonStatus() const = 0;
    virtual int GetDisqualifiedStatus() const = 0;

    // Forgets the copy's counter, then UpdateCache.
    virtual bool ReloadCache();
    virtual bool IsCacheLoaded() const { return FCacheUpdateValue != -1; }
    virtual bool UpdateCache();
    virtual void ListBibs(TKVList2<int>& bibs) const;
    // The stored text; for a bib without row the default ("" for text).
    virtual AnsiString GetValueText(int bib, int type) const;
    virtual int GetValueInt(int bib, int type) const;
    virtual WideString GetValueWide(int bib, int type) const;
    virtual int GetStatus(int bib) const { return ReadInt(bib, GetStatusColumn()); }
    virtual int GetStatusCount(int status) const;
    virtual void ListBibsWithStatus(int status, TKVList2<int>& bibs) const;
    virtual void SetStorageMode(uint8_t mode) { FStorageMode = mode; }
    virtual uint8_t GetStorageMode() const { return FStorageMode; }

    // Writes; bib 0 is ignored by each.
    virtual void Insert(int bib);
    virtual void SetInfo(int bib, int type, const AnsiString& value);
    virtual void SetInfos(int bib, const TKVTimeInfoValues& values);
    virtual void SetInfoInt(int bib, int type, int value);
    // A text value is first cut to its column's size.
    virtual void SetInfoWide(int bib, int type, const WideString& value);
    virtual void SetStatus(int bib, int status) { SetInfoInt(bib, GetStatusColumn(), status); }
    // The default back into the listed columns of every row.
    virtual void ResetColumns(const TKVList2<int>& types);
    virtual void Delete(int bib);
    // Copies from the other table's memory copy; storage mode 0 only.
    virtual void CopyEx(int bib, const TKVDbCustomTimeInfos& source, int sourceBib);
    virtual void CopyAllEx(const TKVDbCustomTimeInfos& source);
    // Deletes the stored rows whose values are all empty or default; mode 0 only.
    virtual void VacuumEx();
    virtual void DeleteAll();
    // The dialog that edits the bib's values, owned by the caller; null when
    // no dialog library is installed.
    virtual std::unique_ptr<TKVTimeInfosDialog>
    NewEditDialog(int bib, TKVDbCompetitors* competitors, bool locked) = 0;

protected:
    const AnsiString& GetTableName() const { return FTableName; }
    // The precisions without a virtual call, for the reads made for every bib.
    uint8_t TimePrecision() const { return FTimePrecision; }
    uint8_t SpeedPrecision() const { return FSpeedPrecision; }
    // GetValueInt without a virtual call, for the reads made for every bib.
    int ReadInt(int bib, int type) const {
        const int row = FRows.Find(bib);
        if (row >= 0 && type >= 1 && type <= FInfoCount) return FRows.Number(row, type);
        return DefaultInt(type);
    }

private:
    struct TNormalized {
        AnsiString Stored; // the memory's text
        AnsiString Sql;    // the literal's text, apostrophes doubled
        int32_t Number;
    };
    // The integer of a bib without row: the default, 0 for text.
    int DefaultInt(int type) const;
    TNormalized Normalize(int type, const AnsiString& value) const;
    int AddDefaultRow(int bib);
    void WriteInfos(int bib, const TKVTimeInfoValues& values);
    void SetMemoryValue(int row, int type, const TNormalized& value);
    void RecountStatuses();
    void CountStatus(int status, int delta);
    // The statements and one counter bump, in the caller's transaction or in
    // one of their own; nothing in memory-only mode. True when the table's
    // counter moved.
    template <typename Statements> bool WriteDatabase(Statements statements);
    bool WritesMemory() const { return FStorageMode != kDatabaseOnly; }
    void MemoryWritten(bool tableCounterMoved);
    // Status value (1 and up) -> bibs of that status.
    using TStatusCounts = std::unordered_map<int, int>;
    void LoadRows(TKVTimeInfoRows& rows, TStatusCounts& counts);

    uint8_t FOption = 0;
    uint8_t FTimePrecision = 5;
    uint8_t FSpeedPrecision = 3;
    AnsiString FTableName;
    int FInfoCount;
    int FCacheUpdateValue = -1;
    TKVTimeInfoRows FRows;
    TStatusCounts FStatusCounts;
    uint8_t FStorageMode = kDatabaseAndMemory;
};
