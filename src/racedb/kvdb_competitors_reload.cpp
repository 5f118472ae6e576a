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

void TKVDbCompetitors::TRow::Reserve(size_t cells, size_t chars) {
    FEnds.reserve(cells);
    FText.reserve(chars);
}

void TKVDbCompetitors::TRow::Add(const WideString& cell) {
    FText += cell;
    FEnds.push_back(static_cast<uint32_t>(FText.size()));
}

// Most cells are plain ASCII: widened byte by byte, without the decoder.
void TKVDbCompetitors::TRow::AddUtf8(std::string_view cell) {
    const bool ascii = std::all_of(cell.begin(), cell.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        FText.append(cell.begin(), cell.end());
        FEnds.push_back(static_cast<uint32_t>(FText.size()));
    } else {
        Add(UTF8ToWideString(AnsiString(cell)));
    }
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
    size_t chars = 0;
    for (size_t column = first; column < cells.size(); ++column)
        chars += cells[column].size();
    TRow& row = rows[idx] = TRow();
    row.Reserve(cells.size() - first, chars);
    for (size_t column = first; column < cells.size(); ++column)
        row.AddUtf8(cells[column]);
}

void TKVDbCompetitors::ReplaceCaches(TRowCache& rows, TBibCache& bibs, int rowCount) {
    RetireRows(FRowCache);
    ClearCaches();
    FRowCache.swap(rows);
    FBibCache.swap(bibs);
    FRowCount = rowCount;
}

// The rows wait in the retired copies, and rows is left empty.
void TKVDbCompetitors::RetireRows(TRowCache& rows) {
    if (rows.empty()) return;
    FRetiredRows.emplace_back().swap(rows);
}

// count -1: all.
void TKVDbCompetitors::FreeRetiredRows(int count) {
    if (count < 0) {
        std::vector<TRowCache>().swap(FRetiredRows);
        return;
    }
    while (count > 0 && !FRetiredRows.empty()) {
        TRowCache& oldest = FRetiredRows.front();
        for (; count > 0 && !oldest.empty(); --count)
            oldest.erase(oldest.begin());
        if (oldest.empty()) FRetiredRows.erase(FRetiredRows.begin());
    }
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
    FReloadMs = ms;
}

void TKVDbCompetitors::StopReload() { FReload = TReload(); }

// The rows read so far are dropped: freed over the next steps, as a replaced
// copy is.
void TKVDbCompetitors::RestartReload(int updateValue) {
    const int restarts = FReload.Restarts + 1;
    const size_t expected = std::max(FReload.Rows.size(), FRowCache.size());
    RetireRows(FReload.Rows);
    StopReload();
    FReload.Active = true;
    FReload.UpdateValue = updateValue;
    FReload.Restarts = restarts;
    FReload.Whole = restarts > kMaxReloadRestarts;
    FReload.Rows.reserve(expected);
    FReload.Bibs.reserve(expected);
}

bool TKVDbCompetitors::StartCacheReload() {
    if (FReload.Active || !FCacheOn || !FPreload || IsInTransaction()) return false;
    try {
        const int updateValue = GetUpdateValue(FTableName);
        if (updateValue == FUpdateValue) return false;
        RestartReload(updateValue);
        FReload.Restarts = 0;
        return true;
    } catch (const TKVDbException&) {
        return false;
    }
}

// The rows after the last one read, in key order (the order of a whole
// read), within the share: one statement, stopped between two reads of
// kReloadRowsPerRead rows once the share's milliseconds have passed. True
// when the table has no more.
bool TKVDbCompetitors::ReadReloadShare() {
    AnsiString sql = "SELECT rowid, * FROM " + QuoteSqlName(FTableName);
    if (FReload.Started) sql += " WHERE rowid > " + std::to_string(FReload.LastRowid);
    sql += " ORDER BY rowid LIMIT " + std::to_string(FReloadRows);
    const uint64_t begin = GetTickCount64();
    bool stopped = false;
    FQuery.ReadRowsEx(sql, [&](const std::vector<std::string_view>& cells) {
        if (cells.size() < 2) return true;
        FReload.LastRowid = std::strtoll(AnsiString(cells[0]).c_str(), nullptr, 10);
        FReload.Started = true;
        StoreRow(cells, 1, FReload.Rows, FReload.Bibs);
        ++FReload.RowCount;
        ++FReloadRowsRead;
        stopped = FReloadRowsRead % kReloadRowsPerRead == 0 && FReloadRowsRead < FReloadRows &&
                  GetTickCount64() - begin >= FReloadMs;
        return !stopped;
    });
    return !stopped && FReloadRowsRead < FReloadRows;
}

bool TKVDbCompetitors::StepCacheReload() {
    FReloadRowsRead = 0;
    FreeRetiredRows(FReloadRows);
    if (!FReload.Active || IsInTransaction()) return false;
    try {
        if (FReload.Whole) {
            const int updateValue = FReload.UpdateValue;
            LoadAllRows();
            FUpdateValue = updateValue;
        } else {
            const bool complete = ReadReloadShare();
            // The counter after the reads: unmoved, every row read so far is
            // the table as it stood at the start.
            const int updateValue = GetUpdateValue(FTableName);
            if (updateValue != FReload.UpdateValue) {
                RestartReload(updateValue);
                return false;
            }
            if (!complete) return false;
            ReplaceCaches(FReload.Rows, FReload.Bibs, FReload.RowCount);
            FUpdateValue = updateValue;
        }
    } catch (const TKVDbException& failure) {
        if (!IsBusyOrLocked(failure)) {
            TraceText(u"TKVDbCompetitors Error (StepCacheReload) : " + failure.GetMessage() +
                      u" - " + UTF8ToWideString(FTableName));
            StopReload();
        }
        return false;
    }
    StopReload();
    OnCacheUpdated();
    return true;
}
