#pragma once
// TDbTimeInfos: the time infos of one heat as the program reads them. The
// data columns mean: 22 gate faults, 23 to 26 the misses of biathlon
// shootings 1 to 4, 27 telemark gate, 28 telemark jump. The penalty of a
// biathlon competitor adds the penalty per miss for each miss of its
// shootings; that of a telemark competitor is its telemark gate plus jump.
#include "racedb/kvdb_time_infos.h"

class TParameters;

class TDbTimeInfos : public TKVDbTimeInfos {
public:
    static constexpr int kGate = 22;
    static constexpr int kTelemarkGate = 27;
    static constexpr int kJump = 28;

    // The parameters object given is the event's, whose names head the
    // intermediates' columns; without one they read "Inter %d".
    TDbTimeInfos(uint8_t accessMode, const AnsiString& tableName, int heat, int discipline,
                 TParameters* parameters = nullptr);

    // Intermediates by the event's names, and the data columns by their
    // meaning.
    WideString GetColumnCaption(int type) const override;
    // The penalty, the reason and the data columns that make a penalty.
    bool IsColumnEditableWhenLocked(int type) const override;
    // The program offers no dialog to edit a row.
    std::unique_ptr<TKVTimeInfosDialog> NewEditDialog(int bib, TKVDbCompetitors* competitors,
                                                      bool locked) override;
    int GetPenalty(int bib) const override;

    virtual void SetBiathlonPenalty(int penalty, int shotCount);
    virtual int GetGate(int bib) const { return GetValueInt(bib, kGate); }
    // k from 1 to 4; 0 for any other k.
    virtual int GetShot(int bib, int k) const;
    // The misses of the shootings joined by "-" ("0-1-2"); "" outside biathlon.
    virtual AnsiString GetShotsText(int bib) const;
    virtual int GetTelemarkGate(int bib) const { return GetValueInt(bib, kTelemarkGate); }
    virtual int GetJump(int bib) const { return GetValueInt(bib, kJump); }
    virtual void SetGate(int bib, int value) { SetInfoInt(bib, kGate, value); }
    // Nothing for k outside 1 to 4.
    virtual void SetShot(int bib, int k, int value);

    int GetHeat() const { return mHeat; }
    int GetDiscipline() const { return mDiscipline; }
    int GetPenaltyPerMiss() const { return mPenaltyPerMiss; }
    int GetShotCount() const { return mShotCount; }

private:
    static constexpr int kBiathlon = 31;
    static constexpr int kTelemark = 9;

    TParameters* mParameters;
    int mHeat;
    int mDiscipline;
    int mPenaltyPerMiss = 0;
    int mShotCount = 0;
};
