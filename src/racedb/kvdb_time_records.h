#pragma once
// TKVDbTimeRecords: the timing impulses of one timing point of one heat, a
// line each in recording order, with nine value columns: 1 status, 2 and 3
// two precise times (64-bit microseconds), 4 speed, 5 lap, 6 transponder
// number (text), 7 transponder infos (high x 256 + low), 8 and 9 spare. An
// index gives each bib its lines in ascending order, leaving out unassigned
// lines (bib 0) and lines whose status has 1 in its low 8 bits.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "racedb/kvdb_custom_time_records.h"

class TKVDbTimeRecords : public TKVDbCustomTimeRecords {
public:
    TKVDbTimeRecords(uint8_t accessMode, const AnsiString& tableName);

    AnsiString GetColumnName(int column) const override;
    void RebuildIndex() override;
    void RebuildIndexOfNum(int bib) override;
    void IndexLastLine() override;
    // Makes the table when missing, outside any transaction (an open one is
    // refused with a trace), trying again within the bound while the file is
    // busy, then raising. True when it made the table.
    bool Create() override;
    // The same inside the caller's transaction when one is open, to make and
    // fill the table at once; one try, failures raise.
    bool CreateEx();

    virtual int GetLineCountOfNum(int bib) const;
    // The k-th line of the bib, from 1; 0 when there is none.
    virtual int GetLineOfNum(int bib, int k) const;
    virtual int GetFirstLineOfNum(int bib) const { return GetLineOfNum(bib, 1); }
    virtual int GetLastLineOfNum(int bib) const;
    virtual int GetStatus(int line) const;
    virtual int64_t GetHour1(int line) const { return GetNumber(line, 2); }
    virtual int64_t GetHour2(int line) const { return GetNumber(line, 3); }
    virtual int GetSpeed(int line) const;
    virtual int GetLap(int line) const;
    virtual AnsiString GetTransponderNum(int line) const { return GetValue(line, 6); }
    virtual int GetTransponderInfosHigh(int line) const;
    virtual int GetTransponderInfosLow(int line) const;
    // The values Add writes.
    static TKVTimeRecordValues MakeValues(int status, int64_t hour1, int64_t hour2, int speed,
                                          int lap, const AnsiString& transponderNum, int infosHigh,
                                          int infosLow);
    // Appends a line; its number.
    virtual int Add(int bib, int status, int64_t hour1, int64_t hour2, int speed, int lap,
                    const AnsiString& transponderNum, int infosHigh, int infosLow);
    virtual void SetStatus(int line, int status);
    virtual void SetHour1(int line, int64_t hour1);
    virtual void SetHour2(int line, int64_t hour2);
    virtual void SetSpeed(int line, int speed);
    virtual void SetLap(int line, int lap);
    // Inserts an unassigned impulse after the line (0: first), then reloads;
    // database only, whatever the storage mode.
    virtual void InsertAfter(int line, int status, int64_t hour2);
    // The statement that makes the table in today's layout.
    AnsiString CreateSql() const;

private:
    bool IsIndexed(int line) const;

    std::unordered_map<int, std::vector<int>> FLinesOfBib;
};
