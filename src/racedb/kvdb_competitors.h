#pragma once
// TKVDbCompetitors: the abstract table of the people or teams of a race. One
// row per competitor keyed by C_IDX, then N columns that a derived class
// describes through the field model below (names, kinds, sizes, captions,
// rules). Field ids 1..N address the columns after C_IDX; N + 1 is the full
// name (last name, a blank, first name), which has no column.
//
// Reads can answer from memory: with the cache on, rows, bibs and
// transponders are remembered as they are looked up (misses included), or
// all rows are read at each refresh (preload). UpdateCache reloads only when
// the table's change counter moved; the table's own writes raise both the
// stored and the remembered counter and patch the caches, so only other
// writers cause a reload. Bib, transponder, row and count look-ups cost one
// hash look-up once cached.
//
// The board's tick reloads in slices instead (StartCacheReload,
// StepCacheReload): a new copy is read beside the caches, a share of rows a
// call, and replaces them at once when complete.
//
// The Ex operations let TKVDbException pass; their public forms (GetValue,
// GetIdxList...) retry a read that met the timing program's lock a few
// times, 75 ms apart, and then answer a neutral value.
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/kv_list.h"
#include "platform/rtl/string_types.h"
#include "racedb/kvdb_custom_access.h"
#include "racedb/kvdb_query.h"

class TKVCompetitorsFilter;
class TKVDbParameters;
class TKVModalDialog;

// Field id -> stored value (writes, IsDefault), caption or choice text.
using TKVCompetitorValues = std::map<int, WideString>;
using TKVCompetitorsFilterList = TKVList2<TKVCompetitorsFilter*>;

// What a conversion to a new field layout takes from the old one: old data
// column (1 after C_IDX) -> new field, and the old columns' captions, active
// and second flags.
struct TKVConversionMaps {
    std::map<int, int> ColumnToField;
    TKVCompetitorValues Captions;
    std::map<int, bool> ActiveFlags;
    std::map<int, bool> SecondFlags;
};

class TKVDbCompetitors : public TKVDbCustomAccess {
public:
    // Field kinds; any other kind has no column.
    static constexpr uint8_t kKindText = 0;
    static constexpr uint8_t kKindInteger = 1;
    static constexpr uint8_t kKindDate = 2;
    static constexpr uint8_t kKindTime = 3;
    static constexpr uint8_t kKindChoice = 4;
    static constexpr uint8_t kKindBoolean = 5;
    static constexpr uint8_t kKindScrambled = 6;

    TKVDbCompetitors(int fieldCount, uint8_t accessMode, const AnsiString& tableName);
    TKVDbCompetitors(const TKVDbCompetitors&) = delete;
    TKVDbCompetitors& operator=(const TKVDbCompetitors&) = delete;
    ~TKVDbCompetitors() override;

    WideString GetClassName() const override { return u"TKVDbCompetitors"; }
    int GetCacheUpdateValue() const override { return FUpdateValue; }
    // Case-insensitive matching is off for a SQLite database, on otherwise.
    void SetDb(TKVDb* db) override;
    void SetIniFile(TKVIniFile* iniFile) override;

    virtual void OnCreateTable() {}
    // A delete of a row for which this is false does nothing.
    virtual bool CanDelete(int /*idx*/) { return true; }
    virtual int GetFieldCount() const { return FFieldCount; }

    // The field model; field ids of 0 mean "no such field".
    virtual int GetIndexField() const = 0;
    virtual int GetFirstNameField() const = 0;
    virtual int GetLastNameField() const = 0;
    virtual int GetTransponder1Field() const = 0;
    virtual int GetTransponder2Field() const = 0;
    virtual int GetCodeField() const = 0;
    virtual int GetSexField() const = 0;
    virtual int GetYearField() const = 0;
    virtual int GetCategoryField() const = 0;
    virtual TKVDbParameters* GetInfoParameters() const = 0;
    virtual void SetInfoParameters(TKVDbParameters* parameters) = 0;
    virtual bool IsFieldAvailable(int field) const = 0;
    virtual AnsiString GetFieldName(int field) const = 0;
    virtual WideString GetDefaultCaption(int field) const = 0;
    virtual WideString GetCaption(int field) const = 0;
    virtual void SetCaption(int field, const WideString& caption) = 0;
    virtual bool CanDeactivate(int field) const = 0;
    virtual bool IsFieldActive(int field) const = 0;
    virtual void SetFieldActive(int field, bool active) = 0;
    virtual int GetFieldOption(int field) const = 0;
    virtual bool GetFieldFlag(int field) const = 0;
    virtual void SetFieldFlag(int field, bool flag) = 0;
    virtual uint8_t GetFieldKind(int field) const = 0;
    virtual WideString GetDefaultValue(int field) const = 0;
    virtual int GetDefaultWidth(int field) const = 0;
    // In characters.
    virtual int GetFieldSize(int field) const = 0;
    // Implied decimals of an integer field.
    virtual int GetDecimals(int field) const = 0;
    virtual int GetFieldParameter(int field) const = 0;
    virtual void SetFieldParameter(int field, int parameter) = 0;
    virtual int GetMinValue(int field) const = 0;
    // 0: no maximum.
    virtual int GetMaxValue(int field) const = 0;
    // Fills key -> caption.
    virtual void GetChoices(int field, TKVCompetitorValues& choices) const = 0;
    virtual AnsiString GetFieldTimeMask(int field) const = 0;
    virtual bool WarnDuplicateNames() const = 0;
    virtual bool IsUnique(int field) const = 0;
    virtual int GetSortField1() const = 0;
    virtual int GetSortField2() const = 0;

    // Hooks of the writes; the values may be changed before the write.
    virtual void BeforeInsert(TKVCompetitorValues& /*values*/) {}
    virtual void BeforeUpdate(int /*idx*/, TKVCompetitorValues& /*values*/) {}
    virtual void AfterInsert(const TKVCompetitorValues& /*values*/) {}
    virtual void AfterUpdate(int /*idx*/, const TKVCompetitorValues& /*values*/) {}
    // Run at the end of an UpdateCache that rebuilt the caches.
    virtual void OnCacheUpdated() {}
    // A new empty filter for this table, owned by the caller.
    virtual TKVCompetitorsFilter* NewFilter() = 0;
    // The dialog that edits a filter of this table in place, made through
    // the prompts (the dialog library's filter dialog once installed); the
    // caller shows it modally and deletes it. The title field shows when
    // asked.
    virtual TKVModalDialog* NewFilterDialog(TKVCompetitorsFilter& filter, bool showTitle);
    // Reserved for derived tables; this class never calls them.
    virtual int ReservedHook1() { return 0; }
    virtual int ReservedHook2() { return 0; }
    virtual int ReservedHook3() { return 0; }
    virtual int ReservedHook4() { return 0; }
    virtual int ReservedHook5() { return 0; }
    virtual int ReservedHook6() { return 0; }
    virtual int ReservedHook7() { return 0; }
    virtual int ReservedHook8() { return 0; }

    // Makes the table, the bib index and the settings of OnCreateTable in one
    // transaction when the table does not exist; false when it exists, inside
    // a transaction, on a read-only access, or when the database refused.
    virtual bool Create();
    virtual void UseCache(bool on, bool preload);
    // True when the caches were rebuilt for a new change counter.
    virtual bool UpdateCache();

    // The reload in slices (kvdb_competitors_reload.cpp), for a caller that
    // must never stop long; the first load stays whole. With the preloaded
    // cache on, StartCacheReload begins a new copy when the table's counter
    // moved (true when it began one; nothing while one runs). Each
    // StepCacheReload reads the next rows in key order, at most the share's
    // rows and, between two reads, its time of the clock, then the counter:
    // when it moved the copy starts again, at most kMaxReloadRestarts times;
    // after that the copy is finished as it is (each row as it was read) and
    // the next reload begins at once for the change seen meanwhile, so no
    // step ever reads more than its share. A complete copy replaces the
    // caches in one go: true then, as from UpdateCache (the replaced copy is
    // freed over the next steps, so call it every tick). No read transaction
    // is held between steps, so the timing program's writes never wait on
    // it. A locked file keeps the copy and its place for the next step; any
    // other failure drops the reload, and the next start begins it again.
    // 5,000 rows take at least 20 steps (the rows' share) and at most 250
    // (one read a step, on a machine too slow for more).
    static constexpr int kReloadRowsPerStep = 250;
    static constexpr int kReloadRowsPerRead = 20; // a step stops between two reads
    static constexpr uint32_t kReloadMicrosecondsPerStep = 500;
    static constexpr int kMaxReloadRestarts = 3;
    bool StartCacheReload();
    bool StepCacheReload();
    bool IsCacheReloading() const { return FReload.Active; }
    // The share of a step: rows and milliseconds.
    void SetReloadShare(int rows, uint32_t ms);
    // Rows the last step read.
    int GetReloadRowsRead() const { return FReloadRowsRead; }
    // Rows of the copies a reload replaced or dropped, not freed yet.
    size_t GetRetiredRowCount() const;

    // Reads (kvdb_competitors_reads.cpp); the Ex forms throw TKVDbException.
    virtual bool Exists(int idx);
    virtual int GetIdxFromNumEx(int bib);
    virtual int GetIdxFromTransponderEx(const AnsiString& transponder);
    virtual int FindIdxEx(int field, const WideString& value);
    virtual int FindIdx2Ex(int field1, const WideString& value1, int field2,
                           const WideString& value2);
    virtual int SearchNumEx(int number, TKVCompetitorsFilter* filter);
    virtual int SearchEx(int field, const WideString& value, TKVCompetitorsFilter* filter);
    virtual void GetIdxListEx(TKVIntList& out, const TKVIntList& sort,
                              TKVCompetitorsFilter* filter);
    virtual void GetIdxListEx(TKVIntList& out, const TKVIntList& sort,
                              const TKVCompetitorsFilterList& filters, uint8_t mode);
    virtual void GetNumListEx(TKVIntList& out, const TKVIntList& sort,
                              TKVCompetitorsFilter* filter);
    virtual void GetNumListEx(TKVIntList& out, const TKVIntList& sort,
                              const TKVCompetitorsFilterList& filters, uint8_t mode);
    virtual void GetDistinctValuesEx(TKVWideStringList& out, int field,
                                     TKVCompetitorsFilter* filter);
    virtual void GetDistinctValuesEx(TKVWideStringList& out, int field,
                                     const TKVCompetitorsFilterList& filters, uint8_t mode);
    virtual int GetCountEx();
    virtual int GetNumEx(int idx);
    virtual WideString GetValueEx(int idx, int field);
    virtual WideString GetDisplayValueEx(int idx, int field);
    virtual int GetIntValueEx(int idx, int field);
    virtual bool GetBoolValueEx(int idx, int field);

    // A field that tells competitors apart: the index field, the
    // transponders and the code (0 is none).
    virtual bool IsIdentifyingField(int field) const;

    // Active fields' captions; the bib's and the full name's only when asked.
    virtual void GetCaptions(TKVCompetitorValues& captions, bool withIndexField, bool withFullName);

    // Conversions by field kind (kvdb_competitors_values.cpp).
    virtual AnsiString ValueToSql(int field, const WideString& value);
    virtual WideString TextToValue(int field, const WideString& text);
    virtual bool IsDefault(const TKVCompetitorValues& values);

    // Writes (kvdb_competitors_writes.cpp), each in the caller's transaction
    // when one is open, else in its own. A duplicate of a unique field or of
    // a transponder throws TKVDbException with the translated message and
    // writes nothing; a duplicate full name is written, then warned about.
    virtual void CheckUnique(int idx, const TKVCompetitorValues& values);
    // idx 0 takes the table's next key; returns the row's key.
    virtual int Insert(const TKVCompetitorValues& values, int idx);
    virtual void Update(int idx, const TKVCompetitorValues& values);
    // Gives the transponder to the row, taking it from the row that has it
    // when the user agrees; true when it was written. An empty transponder
    // gives nothing (false).
    virtual bool AssignTransponder(int idx, const AnsiString& transponder);
    virtual void Delete(int idx);
    virtual void DeleteAll();

    // The public reads: a read that met the lock is tried again (5 tries for
    // single values, 3 for lists, 75 ms apart), then the neutral answer.
    int GetIdxFromNum(int bib);
    int FindIdx(int field, const WideString& value);
    int Search(int field, const WideString& value, TKVCompetitorsFilter* filter);
    int GetCount();
    WideString GetValue(int idx, int field);
    WideString GetDisplayValue(int idx, int field);
    int GetIntValue(int idx, int field);
    void GetIdxList(TKVIntList& out, const TKVIntList& sort, TKVCompetitorsFilter* filter);
    void GetNumList(TKVIntList& out, const TKVIntList& sort, TKVCompetitorsFilter* filter);
    void GetDistinctValues(TKVWideStringList& out, int field, TKVCompetitorsFilter* filter);

    // The first key whose column holds the SQL text; 0 when none.
    int FindIdxBySqlValue(int field, const AnsiString& sqlValue);
    // The duplicate-name warning; empty when the names are new, unchanged or empty.
    WideString CheckDuplicateName(int idx, const TKVCompetitorValues& values);
    // The statements and their cache upkeep, without transaction or checks.
    int InsertRow(const TKVCompetitorValues& values, int idx);
    void UpdateRow(int idx, const TKVCompetitorValues& values);
    void DeleteRow(int idx);
    // Rebuilds the table after its field layout changed, keeping every row
    // and its key: old data column (1 after C_IDX) -> new field, and the old
    // columns' captions, active and second flags. The work is that of
    // TKVCompetitorsConversion (competitors_conversion.h), its parts in a
    // row: the rows copied into a copy outside the file, the timing
    // program's writes meanwhile carried forward, then the table replaced in
    // one transaction. A part or the replacement that the lock refuses is
    // tried again, within the retry bound (the replacement's commit alone,
    // counted from the commit). On any failure, on a read-only access and
    // inside a transaction the table stays as it was and the result is
    // false. The rows go in without the duplicate-name warning, which would
    // hold the conversion while it waits.
    bool ConvertTable(const std::map<int, int>& columnToField, const TKVCompetitorValues& captions,
                      const std::map<int, bool>& activeFlags,
                      const std::map<int, bool>& secondFlags);
    // True while a conversion moves the rows (ConvertTable, or a part of a
    // TKVCompetitorsConversion): the insert hooks see old rows, not entries.
    bool IsConverting() const { return FConverting; }

    // " ORDER BY " and the sort fields, the searched one first when it is
    // sort field 2; "" without sort fields.
    AnsiString BuildDefaultOrderBy(int searchedField) const;

    const AnsiString& GetTableName() const { return FTableName; }

protected:
    // Cache upkeep after the table's own writes.
    void NoteInsert();
    void NoteUpdate(int idx);
    void NoteDelete(int idx);
    void NoteDeleteAll();

private:
    friend class TKVCompetitorsConversion; // writes the rows as Insert does, elsewhere

    // A row's cells end to end in one text: a row costs a few allocations,
    // not one a cell, to read, copy and free.
    class TRow {
    public:
        void Add(const WideString& cell);
        // The row of a read: the cells from first on, UTF-8 texts decoded.
        void Assign(const std::vector<std::string_view>& cells, size_t first);
        size_t size() const { return FEnds.size(); }
        bool empty() const { return FEnds.empty(); }
        // Cell 0 is C_IDX.
        WideString Cell(size_t cell) const;

    private:
        WideString FText;
        std::vector<uint32_t> FEnds;
    };
    using TRowCache = std::unordered_map<int, TRow>;
    using TBibCache = std::unordered_map<int, int>;
    // A copy of the rows being read beside the caches.
    struct TReload {
        bool Active = false;
        int UpdateValue = 0; // the counter the copy stands for
        int Restarts = 0;
        // The restarts are spent and the counter moved again: the copy is
        // finished as it is and followed by a reload for SeenValue.
        bool Behind = false;
        int SeenValue = 0;
        int64_t LastRowid = INT64_MIN; // of the last row read
        int RowCount = 0;
        TRowCache Rows;
        TBibCache Bibs;
    };

    // The table in the layout the derived class describes, under that name.
    AnsiString CreateTableSql(const AnsiString& table) const;
    // The transaction of Create (the table, its index and the hook), tried
    // again while the database is locked, within the retry bound.
    bool RunCreate();
    void CreateTableStatements();
    void ClearCaches();
    void ResetCaches();
    void LoadAllRows();
    // One row of a read (C_IDX at cells[first]) into a copy.
    void StoreRow(const std::vector<std::string_view>& cells, size_t first, TRowCache& rows,
                  TBibCache& bibs);
    void ReplaceCaches(TRowCache& rows, TBibCache& bibs, int rowCount);
    void Retire(TRowCache& rows, TBibCache& bibs);
    void FreeRetiredRows(int count);
    bool ReadReloadShare();
    bool CheckReloadCounter();
    void CompleteReload();
    void RestartReload(int updateValue, int restarts);
    void StopReload();

    bool IsField(int field) const { return field >= 1 && field <= FFieldCount; }
    // The field's place in a row (C_IDX is 1); 0 for a field without column.
    int ColumnPosition(int field);
    AnsiString ColumnOf(int field);
    bool IsSearchable(int field);
    int SortFieldOf(int field);
    AnsiString Literal(int field, const WideString& value);
    AnsiString MatchedColumn(int field);
    AnsiString FullNameColumns();
    AnsiString Condition(int field, const WideString& value);
    AnsiString SortOrderBy(const TKVIntList& sort);
    AnsiString FilterSql(TKVCompetitorsFilter* filter);
    AnsiString JoinFilters(const TKVCompetitorsFilterList& filters, uint8_t mode);
    AnsiString BibListSql(const TKVIntList& sort, const AnsiString& condition);
    bool ListBibRanges(TKVIntList& out, TKVCompetitorsFilter* filter);
    void ReadDistinctValues(TKVWideStringList& out, int field, const AnsiString& condition);
    int FirstIdx(const AnsiString& sql);
    // The look-ups of FindIdxEx, FindIdxBySqlValue and GetIdxFromTransponderEx
    // (without its cache) in a table of this layout: this one, or the copy
    // of a conversion.
    int FindIdxIn(const AnsiString& table, int field, const WideString& value);
    int FindIdxBySqlValueIn(const AnsiString& table, int field, const AnsiString& sqlValue);
    int TransponderHolderIn(const AnsiString& table, const AnsiString& transponder);
    // A value of a unique field or a transponder that another row holds:
    // the field, the value (a transponder as stored) and that row's key.
    struct TClash {
        int Field = 0;
        WideString Value;
        int Holder = 0; // 0: no clash
    };
    // The first clash of the values, in field order, with the rows of that
    // table, the row idx aside.
    TClash FindClashIn(const AnsiString& table, int idx, const TKVCompetitorValues& values);
    // CheckUnique against the rows of that table.
    void CheckUniqueIn(const AnsiString& table, int idx, const TKVCompetitorValues& values);
    // The INSERT of a row of this layout into that table.
    AnsiString InsertSql(const AnsiString& table, int idx, const TKVCompetitorValues& values);
    void ReadIntList(TKVIntList& out, const AnsiString& sql);
    const TRow& CachedRow(int idx);
    WideString CachedValue(const TRow& row, int field);
    WideString ReadColumn(int idx, int field);
    int ClampToLimits(int field, int value) const;
    // A transponder as stored: a plain number when it is one, cut to the size.
    WideString StoredTransponder(int field, const WideString& value) const;
    template <class Body> void InTransaction(Body&& body);
    TKVCompetitorValues SplitFullName(const TKVCompetitorValues& values) const;
    [[noreturn]] void RaiseDuplicate(const WideString& message) const;
    TKVCompetitorValues TranspondersOf(int idx);
    void ConvertOnce(const TKVConversionMaps& maps);
    void ApplyFieldSettings(const TKVConversionMaps& maps);
    template <class Result, class Read>
    Result RetryRead(int tries, bool pauseAfterLast, const char16_t* operation, Result fallback,
                     Read&& read);

    const AnsiString FTableName;
    const int FFieldCount;
    bool FCaseInsensitive = true;
    bool FCacheOn = false;
    int FUpdateValue = -1;
    bool FPreload = false;
    int FRowCount = -1;
    TRowCache FRowCache;
    TBibCache FBibCache;
    std::unordered_map<AnsiString, int> FTransponderCache;
    TKVDbQuery FQuery;
    std::vector<int> FColumnPositions; // by field id, filled on first use
    bool FConverting = false;          // ConvertTable is re-inserting the rows
    TReload FReload;
    int FReloadRows = kReloadRowsPerStep;
    uint64_t FReloadMicroseconds = kReloadMicrosecondsPerStep;
    int FReloadRowsRead = 0;
    // The copies a reload replaced (at a swap) or dropped (at a restart),
    // oldest first, freed a share a step: freeing thousands of rows at once
    // would cost the tick as much as reading them.
    std::vector<TRowCache> FRetiredRows;
    std::vector<TBibCache> FRetiredBibs; // their bibs
};
