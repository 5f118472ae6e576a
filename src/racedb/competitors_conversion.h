#pragma once
// TKVCompetitorsConversion: a competitors table moved to a new field layout a
// part at a time, each part inside the caller's transaction: the board
// converts an old event over its ticks, ConvertTable runs every part in one
// transaction.
//
// The rows are copied in the order of the old table into a table beside it,
// "<table>_CONVERTING", in the new layout, each as Insert writes it (the
// insert hooks, the uniqueness rules, its old key; a key that is no number
// takes the table's next key). The uniqueness rules are checked through
// indexes of the copy, so a row costs the same whatever the table's size.
// The last part drops the old table and makes it again in the new layout
// with its index and the settings of a new table (OnCreateTable), fills it
// from the copy, drops the copy, moves the table's change counter by its rows
// and sets the fields' captions and flags from the old ones: what a
// conversion in one go leaves, row by row.
//
// Until the last part is committed the old table is untouched: a caller
// stopped at any moment (its transaction undone, or the process killed)
// leaves it whole, and the next conversion begins again, dropping the copy
// left behind. Another program's write to the old table (its change counter
// moved) between two parts starts the copy again; after kMaxRestarts the
// conversion fails.
#include <cstdint>
#include <memory>

#include "racedb/kvdb_competitors.h"

class TKVCompetitorsConversion {
public:
    static constexpr int kRowsPerPart = 100;
    static constexpr int kMaxRestarts = 3;

    // Reads the old table's row count and change counter; TKVDbException
    // passes (a locked file).
    TKVCompetitorsConversion(TKVDbCompetitors& table, TKVConversionMaps maps);
    TKVCompetitorsConversion(const TKVCompetitorsConversion&) = delete;
    TKVCompetitorsConversion& operator=(const TKVCompetitorsConversion&) = delete;
    ~TKVCompetitorsConversion();

    // The next part, in the caller's transaction: the first makes the copy's
    // table and copies the first rows, the next ones copy the next
    // kRowsPerPart rows, and the part after the last row replaces the table.
    // True once the table is replaced. A duplicate, a hook's refusal or a
    // failed statement raises TKVDbException: the caller undoes its
    // transaction and calls Rollback.
    bool Step();
    // Every row copied: the next part replaces the table.
    bool IsCopied() const { return FNow.Stage == TStage::Copied; }
    bool IsReplaced() const { return FNow.Stage == TStage::Replaced; }
    // The caller committed the parts since the last call (the table's caches
    // are read afresh once it is replaced), or undid them.
    void Commit();
    void Rollback();
    // After a failure: the copy dropped in a transaction of its own, at once
    // or never (a failure here is left to the next conversion).
    void Abandon() noexcept;
    // Rows copied, and the old table's rows.
    int GetDone() const { return FNow.Done; }
    int GetTotal() const { return FNow.Total; }

private:
    enum class TStage { Start, Copying, Copied, Replaced };
    // What a commit keeps and a rollback goes back to.
    struct TState {
        TStage Stage = TStage::Start;
        int64_t LastRowid = INT64_MIN; // of the last row copied
        int Done = 0;
        int Total = 0;
        int Counter = 0; // the old table's change counter the copy stands for
        int Restarts = 0;
    };

    void ReadOldTable();
    bool OldTableChanged();
    void Restart();
    void MakeCopyTable();
    void CopyRows();
    void CopyRow(const TKVCompetitorValues& values, int idx);
    void TraceRow(const TKVCompetitorValues& values);
    void Replace();

    TKVDbCompetitors& FTable;
    const TKVConversionMaps FMaps;
    const AnsiString FCopy; // the copy's table
    TState FNow;
    TState FCommitted;
};
