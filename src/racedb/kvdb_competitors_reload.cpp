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

// Most cells are plain ASCII: widened byte by byte, without the decoder.
WideString WideFromUtf8(std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return WideString(text.begin(), text.end());
    return UTF8ToWideString(AnsiString(text));
}

int IntOf(std::string_view text) { return StrToIntDef(AnsiString(text), 0); }

} // namespace

void TKVDbCompetitors::StoreRow(const std::vector<std::string_view>& cells, size_t first,
                                TRowCache& rows, TBibCache& bibs) {
    const int idx = IntOf(cells[first]);
    const int bibColumn = ColumnPosition(GetIndexField());
    if (bibColumn) {
        const size_t at = first + static_cast<size_t>(bibColumn) - 1;
        const int bib = at < cells.size() ? IntOf(cells[at]) : 0;
        if (bib != 0) bibs[bib] = idx;
    }
    TRow& row = rows[idx];
    row.clear();
    row.reserve(cells.size() - first);
    for (size_t column = first; column < cells.size(); ++column)
        row.push_back(WideFromUtf8(cells[column]));
}

void TKVDbCompetitors::ReplaceCaches(TRowCache& rows, TBibCache& bibs, int rowCount) {
    ClearCaches();
    FRowCache.swap(rows);
    FBibCache.swap(bibs);
    FRowCount = rowCount;
}

// Reads into a copy first: a failure leaves the caches as they were.
void TKVDbCompetitors::LoadAllRows() {
    TRowCache rows;
    TBibCache bibs;
    const size_t expected = static_cast<size_t>(std::max(FRowCount, 0));
    rows.reserve(expected);
    bibs.reserve(expected);
    const int count =
        FQuery.ReadRowsEx("SELECT * FROM " + QuoteSqlName(FTableName),
                          [&](const std::vector<std::string_view>& cells) {
                              if (!cells.empty()) StoreRow(cells, 0, rows, bibs);
                          });
    ReplaceCaches(rows, bibs, count);
}

void TKVDbCompetitors::SetReloadShare(int rows, uint32_t ms) {
    FReloadRows = std::max(rows, 1);
    FReloadMs = ms;
}

void TKVDbCompetitors::StopReload() { FReload = TReload(); }

void TKVDbCompetitors::RestartReload(int updateValue) {
    const int restarts = FReload.Restarts + 1;
    const size_t expected = std::max(FReload.Rows.size(), FRowCache.size());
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
// read); true when the table has no more.
bool TKVDbCompetitors::ReadReloadSlice(int limit) {
    AnsiString sql = "SELECT rowid, * FROM " + QuoteSqlName(FTableName);
    if (FReload.Started) sql += " WHERE rowid > " + std::to_string(FReload.LastRowid);
    sql += " ORDER BY rowid LIMIT " + std::to_string(limit);
    const int read = FQuery.ReadRowsEx(sql, [&](const std::vector<std::string_view>& cells) {
        if (cells.size() < 2) return;
        FReload.LastRowid = std::strtoll(AnsiString(cells[0]).c_str(), nullptr, 10);
        FReload.Started = true;
        StoreRow(cells, 1, FReload.Rows, FReload.Bibs);
    });
    FReload.RowCount += read;
    FReloadRowsRead += read;
    return read < limit;
}

// Reads within the share; true when the table has no more rows.
bool TKVDbCompetitors::ReadReloadShare() {
    const uint64_t begin = GetTickCount64();
    while (FReloadRowsRead < FReloadRows) {
        if (ReadReloadSlice(std::min(kReloadRowsPerRead, FReloadRows - FReloadRowsRead))) return true;
        if (GetTickCount64() - begin >= FReloadMs) break;
    }
    return false;
}

bool TKVDbCompetitors::StepCacheReload() {
    FReloadRowsRead = 0;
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
