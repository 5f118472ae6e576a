#pragma once
// TKVDbTimeInfos: the time infos of one heat, 30 info types per bib:
//   1 status (0 none, 1 absent, 2 abandon, 3 disqualified), 2 time,
//   3 penalty, 4-12 intermediate times 1-9, 13-21 speeds 1-9 (thousandths),
//   22-29 data 1-8, 30 the reason (text of at most 45 characters).
// Times are milliseconds. The table stores values untruncated; the typed
// getters truncate times to the time precision and speeds to the speed
// precision (set by the owner from the event's accuracy).
#include "foundation/kv_time.h"
#include "racedb/kvdb_custom_time_infos.h"

class TKVDbTimeInfos : public TKVDbCustomTimeInfos {
public:
    static constexpr int kInfoCount = 30;
    static constexpr int kStatus = 1;
    static constexpr int kTime = 2;
    static constexpr int kPenalty = 3;
    static constexpr int kFirstInter = 4;
    static constexpr int kFirstSpeed = 13;
    static constexpr int kFirstData = 22;
    static constexpr int kReason = 30;

    TKVDbTimeInfos(uint8_t accessMode, const AnsiString& tableName);

    AnsiString GetColumnName(int type) const override;
    WideString GetColumnCaption(int type) const override;
    TKVTimeInfoKind GetColumnKind(int type) const override;
    bool IsColumnEditable(int type) const override;
    bool IsColumnEditableWhenLocked(int type) const override;
    int GetColumnSize(int type) const override;
    int GetColumnMin(int type) const override;
    int GetColumnMax(int type) const override;
    int GetColumnDecimals(int type) const override;
    int GetColumnDefault(int type) const override;
    void GetColumnChoices(int type, std::map<int, WideString>& choices) const override;
    int GetStatusColumn() const final { return kStatus; }
    // The status column read without asking for it, for the reads made for every bib.
    int GetStatus(int bib) const override { return ReadInt(bib, kStatus); }
    int GetAbsentStatus() const override { return 1; }
    int GetAbandonStatus() const override { return 2; }
    int GetDisqualifiedStatus() const override { return 3; }
    std::unique_ptr<TKVTimeInfosDialog> NewEditDialog(int bib, TKVDbCompetitors* competitors,
                                                      bool locked) override;

    // The edit dialog edits the penalty as a time instead of a number.
    virtual void SetPenaltyAsTime() { FPenaltyAsTime = true; }
    // Inline, like the status: the board reads them for every bib.
    virtual int GetTime(int bib) const { return TruncatedTime(ReadInt(bib, kTime)); }
    virtual int GetPenalty(int bib) const { return TruncatedTime(ReadInt(bib, kPenalty)); }
    // k from 1 to 9; 0 for any other k.
    virtual int GetInter(int bib, int k) const;
    virtual int GetSpeed(int bib, int k) const;
    // k from 1 to 8; untruncated.
    virtual int GetData(int bib, int k) const;
    virtual WideString GetReason(int bib) const { return GetValueWide(bib, kReason); }
    virtual void SetTime(int bib, int ms) { SetInfoInt(bib, kTime, ms); }
    virtual void SetPenalty(int bib, int value) { SetInfoInt(bib, kPenalty, value); }
    // Nothing for k outside their ranges.
    virtual void SetInter(int bib, int k, int ms);
    virtual void SetSpeed(int bib, int k, int thousandths);
    virtual void SetData(int bib, int k, int value);
    virtual void SetReason(int bib, const WideString& reason) { SetInfoWide(bib, kReason, reason); }

protected:
    // TruncateTimeMs to the time precision without a call for the usual
    // precisions, since the board truncates every time it shows.
    int TruncatedTime(int ms) const {
        switch (TimePrecision()) {
        case 2:
            return ms / 1000 * 1000;
        case 3:
            return ms / 100 * 100;
        case 4:
            return ms / 10 * 10;
        case 5:
            return ms;
        default:
            return TruncateTimeMs(ms, TimePrecision());
        }
    }

private:
    bool FPenaltyAsTime = false;
};
