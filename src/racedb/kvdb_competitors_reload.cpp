// The competitors' reads of every row: the whole read of UpdateCache and the
// reload in slices of the board's tick.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "foundation/int_text.h"
#include "foundation/tracer.h"
#include "platform/rtl/clock.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_retry.h"
#include "unicode/text/wide_conversions.h"

namespace {

int IntOf(std::string_view text) { return StrToIntDef(AnsiString(text), 0); }

} // namespace

void TKVDbCompetitors::TRow::Add(const WideString& cell) {
    FText += cell;
    FEnds.push_back(static_cast<uint32_t>(FText.size()));
}

// The text is sized once for every byte of the row (UTF-8 never takes fewer
// bytes than UTF-16 takes units) and cut to what was written. Most cells are
// plain ASCII: widened in place while their bytes are checked; the others
// go through the decoder.
void TKVDbCompetitors::TRow::Assign(const std::vector<std::string_view>& cells, size_t first) {
    size_t bytes = 0;
    for (size_t cell = first; cell < cells.size(); ++cell)
        bytes += cells[cell].size();
    FText.resize(bytes);
    FEnds.clear();
    FEnds.reserve(cells.size() - first);
    size_t end = 0;
    for (size_t cell = first; cell < cells.size(); ++cell) {
        const std::string_view text = cells[cell];
        char16_t* out = FText.data() + end;
        unsigned char high = 0;
        for (const char c : text) {
            high |= static_cast<unsigned char>(c);
            *out++ = static_cast<unsigned char>(c);
        }
        if (high < 0x80) {
            end += text.size();
        } else {
            const WideString decoded = UTF8ToWideString(AnsiString(text));
            if (end + decoded.size() > FText.size()) FText.resize(end + decoded.size());
            std::copy(decoded.begin(), decoded.end(), FText.begin() + static_cast<ptrdiff_t>(end));
            end += decoded.size();
        }
        FEnds.push_back(static_cast<uint32_t>(end));
    }
    FText.resize(end);
}

WideString TKVDbCompetitors::TRow::Cell(size_t cell) const {
    const size_t begin = cell == 0 ? 0 : FEnds[cell - 1];
    return FText.substr(begin, FEnds[cell] - begin);
}

void TKVDbCompetitors::StoreRow(const std::vector<std::string_view>& cells, size_t first,
                                TRowCache& rows, TBibCache& bibs) {
    const int idx = IntOf(cells[first]);
    const int bibColumn = ColumnPosition(GetIndexField());
    if (bibColumn) {
        const size_t at = first + static_cast<size_t>(bibColumn) - 1;
        const int bib = at < cells.size() ? IntOf(cells[at]) : 0;
        if (bib != 0) bibs[bib] = idx;
    }
    rows[idx].Assign(cells, first);
}

void TKVDbCompetitors::ReplaceCaches(TRowCache& rows, TBibCache& bibs, int rowCount) {
    Retire(FRowCache, FBibCache);
    ClearCaches();
    FRowCache.swap(rows);
    FBibCache.swap(bibs);
    FRowCount = rowCount;
}

// The rows and bibs wait in the retired copies, and both are left empty.
void TKVDbCompetitors::Retire(TRowCache& rows, TBibCache& bibs) {
    if (!rows.empty()) FRetiredRows.emplace_back().swap(rows);
    if (!bibs.empty()) FRetiredBibs.emplace_back().swap(bibs);
}

namespace {

// Erases up to count entries of the retired maps, oldest first.
template <class Map> void EraseShare(std::vector<Map>& retired, int count) {
    while (count > 0 && !retired.empty()) {
        Map& oldest = retired.front();
        for (; count > 0 && !oldest.empty(); --count)
            oldest.erase(oldest.begin());
        if (oldest.empty()) retired.erase(retired.begin());
    }
}

} // namespace

// count -1: all.
void TKVDbCompetitors::FreeRetiredRows(int count) {
    if (count < 0) {
        std::vector<TRowCache>().swap(FRetiredRows);
        std::vector<TBibCache>().swap(FRetiredBibs);
        return;
    }
    EraseShare(FRetiredRows, count);
    EraseShare(FRetiredBibs, count);
}

size_t TKVDbCompetitors::GetRetiredRowCount() const {
    size_t rows = 0;
    for (const TRowCache& copy : FRetiredRows)
        rows += copy.size();
    return rows;
}

// Reads into a copy first: a failure leaves the caches as they were.
void TKVDbCompetitors::LoadAllRows() {
    TRowCache rows;
    TBibCache bibs;
    const size_t expected = static_cast<size_t>(std::max(FRowCount, 0));
    rows.reserve(expected);
    bibs.reserve(expected);
    const int count = FQuery.ReadRowsEx("SELECT * FROM " + QuoteSqlName(FTableName),
                                        [&](const std::vector<std::string_view>& cells) {
                                            if (!cells.empty()) StoreRow(cells, 0, rows, bibs);
                                            return true;
                                        });
    ReplaceCaches(rows, bibs, count);
    FreeRetiredRows(-1);
}

void TKVDbCompetitors::SetReloadShare(int rows, uint32_t ms) {
    FReloadRows = std::max(rows, 1);
    FReloadMicroseconds = uint64_t{ms} * 1000;
}

void TKVDbCompetitors::StopReload() { FReload = TReload(); }

// The rows read so far are dropped: freed over the next steps, as a replaced
// copy is.
void TKVDbCompetitors::RestartReload(int updateValue, int restarts) {
    const size_t expected = std::max(FReload.Rows.size(), FRowCache.size());
    Retire(FReload.Rows, FReload.Bibs);
    StopReload();
    FReload.Active = true;
    FReload.UpdateValue = updateValue;
    FReload.Restarts = restarts;
    FReload.Rows.reserve(expected);
    FReload.Bibs.reserve(expected);
}

bool TKVDbCompetitors::StartCacheReload() {
    if (FReload.Active || !FCacheOn || !FPreload || IsInTransaction()) return false;
    try {
        const int updateValue = GetUpdateValue(FTableName);
        if (updateValue == FUpdateValue) return false;
        RestartReload(updateValue, 0);
        return true;
    } catch (const TKVDbException&) {
        return false;
    }
}

// The rows after the last one read, in key order (the order of a whole
// read), within the share: one statement, kept prepared for the next steps,
// stopped between two reads of kReloadRowsPerRead rows once the share's
// time has passed. True when the table has no more.
bool TKVDbCompetitors::ReadReloadShare() {
    const AnsiString sql = "SELECT rowid, * FROM " + QuoteSqlName(FTableName) +
                           " WHERE rowid > ?1 ORDER BY rowid LIMIT ?2";
    const uint64_t begin = GetTickCountMicroseconds();
    bool stopped = false;
    FQuery.ReadKeptRowsEx(
        sql, {FReload.LastRowid, FReloadRows}, [&](const std::vector<std::string_view>& cells) {
            if (cells.size() < 2) return true;
            FReload.LastRowid = std::strtoll(AnsiString(cells[0]).c_str(), nullptr, 10);
            StoreRow(cells, 1, FReload.Rows, FReload.Bibs);
            ++FReload.RowCount;
            ++FReloadRowsRead;
            stopped = FReloadRowsRead % kReloadRowsPerRead == 0 && FReloadRowsRead < FReloadRows &&
                      GetTickCountMicroseconds() - begin >= FReloadMicroseconds;
            return !stopped;
        });
    return !stopped && FReloadRowsRead < FReloadRows;
}

// The counter after a share's reads: unmoved, every row read so far is the
// table as it stood at the start. Moved, the copy starts again, while
// restarts are left; then it is finished as it is, each row as it was when
// read, and the next reload follows at once. False when the copy started
// again.
bool TKVDbCompetitors::CheckReloadCounter() {
    const int updateValue = GetUpdateValue(FTableName);
    if (updateValue == FReload.UpdateValue) return true;
    if (FReload.Restarts < kMaxReloadRestarts && !FReload.Behind) {
        RestartReload(updateValue, FReload.Restarts + 1);
        return false;
    }
    FReload.Behind = true;
    FReload.SeenValue = updateValue;
    return true;
}

// The copy replaces the caches. A copy behind the table stands for the
// counter it started from, so the change seen meanwhile is read again.
void TKVDbCompetitors::CompleteReload() {
    ReplaceCaches(FReload.Rows, FReload.Bibs, FReload.RowCount);
    FUpdateValue = FReload.UpdateValue;
    if (FReload.Behind)
        RestartReload(FReload.SeenValue, 0);
    else
        StopReload();
}

bool TKVDbCompetitors::StepCacheReload() {
    FReloadRowsRead = 0;
    FreeRetiredRows(FReloadRows);
    if (!FReload.Active || IsInTransaction()) return false;
    try {
        const bool complete = ReadReloadShare();
        if (!CheckReloadCounter() || !complete) return false;
        CompleteReload();
    } catch (const TKVDbException& failure) {
        if (!IsBusyOrLocked(failure)) {
            TraceText(u"TKVDbCompetitors Error (StepCacheReload) : " + failure.GetMessage() +
                      u" - " + UTF8ToWideString(FTableName));
            StopReload();
        }
        return false;
    }
    OnCacheUpdated();
    return true;
}
