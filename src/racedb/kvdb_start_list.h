#pragma once
// TKVDbStartList: the start list of one heat, lines 1..n in start order, each
// a bib (0 = an empty line) and a start time that the class never
// interprets. The whole table is kept in memory; reads answer from it and
// UpdateCache reloads it when the table's change counter moved. Every write
// keeps the stored lines numbered 1..n without gaps.
//
// Writes run in the caller's transaction or in one of their own, bump the
// table's counter and then patch memory, so the class's own writes cause no
// reload; a failed statement throws TKVDbException with memory unchanged.
// A refused bib or an out-of-range line is ignored silently.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "racedb/kvdb_custom_access.h"

class TKVDbStartList : public TKVDbCustomAccess {
public:
    TKVDbStartList(uint8_t accessMode, const AnsiString& tableName);

    // Makes the table when missing, outside any transaction (an open one is
    // refused with a trace), trying again within the bound while the file is
    // busy, then raising. True when it made the table.
    bool Create();

    WideString GetClassName() const override { return u"TKVDbStartList"; }
    int GetCacheUpdateValue() const override { return FCacheUpdateValue; }
    // True when it reloaded.
    virtual bool UpdateCache();
    virtual int Count() const { return static_cast<int>(FBibs.size()); }
    // 0 outside 1..Count.
    virtual int GetNum(int line) const;
    // The first line holding the bib; 0 for bib 0 or a bib not listed.
    virtual int GetLine(int bib) const;
    virtual int GetStart(int line) const;
    virtual int GetStartOfNum(int bib) const;
    // Appends a line; nothing when the bib (not 0) is listed already.
    virtual void Add(int bib, int start);
    virtual void SetNum(int line, int bib);
    virtual void SetStart(int line, int start);
    // Exchanges the bibs of two lines; their start times stay.
    virtual void SwapNums(int line1, int line2);
    virtual void DeleteAll();

private:
    // The statements and the counter bump, in the caller's transaction or in
    // one of their own; then the copy's counter follows.
    template <typename Statements> void Write(Statements statements);
    bool IsLine(int line) const { return line >= 1 && line <= Count(); }
    bool IsListed(int bib) const { return bib != 0 && FLineOfBib.count(bib) != 0; }

    AnsiString FTableName;
    int FCacheUpdateValue = -1;
    std::vector<int> FBibs;   // item i - 1 = bib of line i
    std::vector<int> FStarts; // item i - 1 = start of line i
    std::unordered_map<int, int> FLineOfBib;
};
