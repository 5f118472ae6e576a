#pragma once
// TKVCompetitorsConversion: a competitors table moved to a new field layout
// a part at a time, while the timing program goes on writing it. The board
// converts an old event over its ticks; ConvertTable runs the parts in a row.
//
// The rows are copied in the order of the old table (its row ids) into a
// copy in the new layout kept outside the file: a temporary table of the
// connection, in memory, "temp.<table>_CONVERTING". Each row goes in as
// Insert writes it (the insert hooks, the uniqueness rules, its old key; a
// key that is no number takes the table's next key), its uniqueness checked
// through indexes of the copy, so a row costs the same whatever the table's
// size. A part of the copy holds no lock of the file beyond its read of the
// old rows: the timing program writes between two reads as if the board
// were not there.
//
// Its writes are carried forward, not started over: each row copied keeps a
// digest of its old cells, and once the table has been walked through,
// another pass reads it again in slices, compares each row with its digest
// and copies again only the rows that changed, came or went. A pass during
// which the table's change counter stood still (every write of the timing
// program moves it) leaves the copy equal to the table at that counter. The
// next part replaces the table in a short transaction of the caller, after
// reading the counter again: when it moved, nothing is written and the
// passes go on. A pass reads the table once, so passes shorter than half the
// time between two edits end the conversion in two passes after an edit at
// most; a table changed during kMaxPasses passes in a row (an edit storm)
// fails the conversion, said as such (TableChangedText), instead of looping.
//
// A value of a unique field met twice may only be passing (the timing
// program gave a bib to one competitor, and has not yet taken it from the
// other): the row is left out and taken again by the next pass. Met while
// every row of the copy stands for the table as it is (a pass whose counter
// has not moved since the last quiet pass began), it is a true duplicate,
// and the conversion fails naming the value and both competitors.
//
// The replacement is the conversion's first write to the file, in a short
// transaction of the caller that the timing program waits for (its writes
// wait 100 ms for a lock and are never tried again): it sets the old table
// aside under another name (<table>_REPLACED, its indexes dropped), makes
// the table again in the new layout with its index and the settings of a
// new table (OnCreateTable), fills it from the copy, moves the table's
// change counter by its rows and sets the fields' captions and flags from
// the old ones: what a conversion in one go leaves, row by row. Freeing the
// old table's pages, or taking them again for the new rows (each saved in
// the journal first), would double that transaction; the old rows go after
// it instead, kRowsPerClear a part, each part in a transaction of the
// caller, and the emptied table is dropped. A caller stopped at any moment
// (its transaction undone, or the process killed) leaves the old table
// whole and nothing of the copy in the file, or the table replaced and the
// old one set aside, which the next opening clears (ClearingLeftOver).
// The first part and the replacement check that the file's disk has the
// room the replacement takes (twice the table, for its journal and its new
// pages) and fail, saying so, when it has not.
#include <cstdint>
#include <memory>
#include <vector>

#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"

class TKVCompetitorsConversion {
public:
    // Rows a part reads: copied in the first pass, compared in the others.
    static constexpr int kRowsPerPart = 100;
    static constexpr int kRowsPerCheck = 5000;
    // Old rows deleted a part once the table is replaced.
    static constexpr int kRowsPerClear = 2000;
    // Passes over the table, the first included, before an edit storm
    // fails the conversion.
    static constexpr int kMaxPasses = 20;

    // Reads the old table's row count; TKVDbException passes (a locked file).
    TKVCompetitorsConversion(TKVDbCompetitors& table, TKVConversionMaps maps);
    TKVCompetitorsConversion(const TKVCompetitorsConversion&) = delete;
    TKVCompetitorsConversion& operator=(const TKVCompetitorsConversion&) = delete;
    // The copy dropped.
    ~TKVCompetitorsConversion();
    // The clearing of an old table that a replacement set aside and a caller
    // stopped before it was gone (none: null); TKVDbException passes.
    static std::unique_ptr<TKVCompetitorsConversion> ClearingLeftOver(TKVDbCompetitors& table);

    // The next part; true once the conversion is done. Until IsCopied, a part
    // writes the copy only: run it outside any transaction of the file (a
    // part run inside the caller's transaction goes with it: a Rollback then
    // starts the copy again). A part refused by the timing program's lock
    // raises, changes nothing and is taken again by the next call. Once
    // IsCopied, the next part replaces the table inside the caller's
    // transaction, unless the table changed since the last pass began
    // (nothing written: the passes go on); once IsReplaced, each part
    // deletes old rows inside the caller's transaction, the last drops their
    // table. A true duplicate, a storm of edits, a file replaced, too little
    // room or a failed statement raise TKVDbException: call Abandon.
    bool Step();
    // The copy stands for the table: the next part replaces it.
    bool IsCopied() const { return FStage == TStage::Copied; }
    // The table replaced; its old rows may still be cleared.
    bool IsReplaced() const { return FStage == TStage::Clearing || IsDone(); }
    bool IsDone() const { return FStage == TStage::Done; }
    // The next part writes the file: run it in a transaction of its own.
    bool NextPartWrites() const { return IsCopied() || FStage == TStage::Clearing; }
    // The caller committed its transaction (the copy is dropped and the
    // table's caches read afresh once it is replaced), or undid it.
    void Commit();
    void Rollback();
    // After a failure: the copy dropped, its memory given back.
    void Abandon() noexcept;
    // Rows copied (in the first pass), and the old table's rows.
    int GetDone() const;
    int GetTotal() const;
    // Passes over the table begun, the first included.
    int GetPasses() const { return FPasses; }
    // The room on the file's disk the replacement takes, in bytes (known
    // after the first part).
    uint64_t GetRoomNeeded() const { return FRoomNeeded; }
    // The failure in the organiser's words where it is a full disk or a
    // replaced file, whatever statement met it; else its own message.
    WideString FailureText(const TKVDbException& failure) const;

private:
    enum class TStage { Start, Copying, Copied, Clearing, Done };
    // A row of the old table as the copy stands for it.
    struct TCopied {
        int64_t Rowid = 0;
        uint64_t Digest = 0; // of its old cells
        int Idx = 0;         // its key in the copy
        bool InCopy = false; // false: left out, for now, for a duplicate
    };
    // An old row read to be copied: its entry in this pass, its old key and
    // its values in the new layout.
    struct TOldRow {
        size_t Entry = 0;
        int Idx = 0;
        TKVCompetitorValues Values;
    };
    // Where a pass stands, to undo a part that was refused.
    struct TPlace {
        size_t Next = 0;
        size_t Merged = 0;
        int64_t LastRowid = 0;
    };

    void CheckFile() const;
    void Begin();
    uint64_t TableBytes() const;
    void CheckRoom() const;
    void UseMemoryForTheCopy();
    void MakeCopyTable();
    void DropCopy() noexcept;
    void BeginPass(int counter);
    void CopyPart();
    std::vector<TOldRow> ReadPart(int rows, std::vector<TCopied>& gone);
    void TakeRow(const std::vector<std::string_view>& cells, std::vector<TOldRow>& copied,
                 std::vector<TCopied>& gone);
    TKVCompetitorValues NewValues(const std::vector<std::string_view>& cells) const;
    void GiveKeys(std::vector<TOldRow>& rows);
    void Forget(const TCopied& row);
    void CopyRow(const TOldRow& row);
    bool IsTrueDuplicate();
    [[noreturn]] void RaiseDuplicate(const TKVDbCompetitors::TClash& clash,
                                     const TKVCompetitorValues& values);
    WideString CopiedCompetitor(int idx, int field);
    WideString Competitor(const WideString& last, const WideString& first, const WideString& bib,
                          int field) const;
    void TraceRow(const TKVCompetitorValues& values);
    void EndPass();
    void Restart();
    void RequireTransaction() const;
    void Replace();
    void FillTable();
    static std::vector<AnsiString> SchemaNames(TKVDb* db, const char* type,
                                               const AnsiString& table);
    static std::vector<AnsiString> LeftOverTables(const TKVDbCompetitors& table);
    void ClearPart();

    TKVDbCompetitors& FTable;
    const TKVConversionMaps FMaps;
    const AnsiString FCopy;     // the copy's table, in the connection's temp schema
    const AnsiString FReplaced; // the old table set aside by the replacement
    TStage FStage = TStage::Start;
    bool FReplacing = false;          // replaced in a transaction not committed yet
    bool FCleared = false;            // the last old table dropped, not committed yet
    bool FPartsInTransaction = false; // copy parts ran in the caller's transaction
    std::vector<TCopied> FLast;       // the rows of the last whole pass, by row id
    std::vector<TCopied> FNext;       // this pass's, so far
    size_t FMerged = 0;               // rows of FLast passed by this pass
    int64_t FLastRowid = INT64_MIN;   // the last row this pass read
    int FPassCounter = 0;             // the table's change counter as this pass began
    int FPasses = 0;
    bool FCurrent = true;  // every row of the copy was read at FPassCounter
    bool FLeftOut = false; // a row of this pass is not in the copy
    int FTotal = 0;
    uint64_t FRoomNeeded = 0;
    int FTempStore = -1; // the connection's temp_store to give back; -1 none
};
