// The step-by-step upgrade of an event written by an older timing program:
// each step runs when the version read at opening is below its own, in one
// transaction that writes its version last.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "event/parameters.h"
#include "foundation/tracer.h"
#include "platform/rtl/clock.h"
#include "racedb/competitors_conversion.h"
#include "racedb/conversion_failure.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_editing_format.h"
#include "racedb/kvdb_editing_parameters.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_query.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_time_records.h"
#include "racedb/kvdb_transaction_guard.h"

namespace {

constexpr uint32_t kPointPauseMs = 150;

// The heat file's connection while its points are converted in steps, and
// after (SQLite's defaults); each setting is the connection's own, and the
// file keeps its rollback journal as it was.
// - A page cache of 32 MiB: every point drops and makes a table, which scans
//   the schema: an event of thousands of tables has a schema of megabytes,
//   read from the file again at every point when it does not stay in the
//   cache.
// - The statement journals in memory: SQLite opens one for each statement
//   of a step, and the one that may spill to a file takes a buffer of 64 KiB
//   at a time, which the C library gives back to the system at every
//   statement and maps again at the next.
constexpr const char* kConversionSettings[] = {"PRAGMA cache_size = -32768",
                                               "PRAGMA temp_store = MEMORY"};
constexpr const char* kDefaultSettings[] = {"PRAGMA cache_size = -2000",
                                            "PRAGMA temp_store = DEFAULT"};

void TraceUpgrade(const WideString& operation, const WideString& text) {
    TraceText(MakeTraceText(u"TParameters", TTraceLevel::Error, operation, text));
}

// A decimal integer; 0 when the text is none.
int64_t ToInteger(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc() && result.ptr == end ? value : 0;
}

int ToInt(std::string_view text) {
    const int64_t value = ToInteger(text);
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int>(value);
}

// An old time in milliseconds and microseconds as one count of microseconds;
// 0, like a value that is no number, when it does not fit in 64 bits.
int64_t Microseconds(int64_t milliseconds, int64_t microseconds) {
    int64_t result = 0;
    if (__builtin_mul_overflow(milliseconds, int64_t{1000}, &result) ||
        __builtin_add_overflow(result, microseconds, &result))
        return 0;
    return result;
}

// The statuses of the layout before 2.00 (absent 1, abandon 2, and 99 for an
// impulse that is no competitor's) in today's codes.
int ConvertedStatus(int status) {
    switch (status) {
    case 1:
        return 256;
    case 2:
        return 512;
    case 99:
        return 1;
    default:
        return status;
    }
}

// What a timing point's table is: missing, in today's layout, or older.
enum class TRecordsLayout { Missing, Current, Old };

// From the connection's schema (PRAGMA table_info), whatever the case of the
// table's name: one statement tells whether the table is there and in which
// layout, where a scan of sqlite_master would cost milliseconds a point in
// an event of thousands of tables. Only an old table is converted, and only
// it costs the pause that leaves the timing program its turn: a missing
// table or one already converted (by an earlier opening that stopped short)
// costs none.
TRecordsLayout RecordsLayout(TKVDb* db, const AnsiString& name) {
    const TKVDbTimeRecords records(0, name);
    std::vector<AnsiString> current = {"C_LINE", "C_NUM"};
    for (int column = 1; !records.GetColumnName(column).empty(); ++column)
        current.push_back(records.GetColumnName(column));
    size_t columns = 0;
    bool same = true;
    TKVDbQuery query;
    query.SetDb(db);
    query.ReadRowsEx("PRAGMA table_info(" + name + ")",
                     [&](const std::vector<std::string_view>& cells) {
                         same = same && columns < current.size() && cells.size() > 1 &&
                                cells[1] == current[columns];
                         ++columns;
                         return true;
                     });
    if (columns == 0) return TRecordsLayout::Missing;
    return same && columns == current.size() ? TRecordsLayout::Current : TRecordsLayout::Old;
}

// The old row's column (from 1) as text; "" past its last.
std::string_view Cell(const std::vector<std::string_view>& cells, size_t column) {
    return column <= cells.size() ? cells[column - 1] : std::string_view();
}

// A commit that a reader of the file refuses waits for it, from the commit
// itself: the work before it has spent the wait of the pass (the board's
// tick) it runs in. Still refused, it raises and stays pending.
void CommitWaiting(TKVDbTransactionGuard& guard) {
    const TKVDbWaitBudget wait(1, TParameters::kCommitWaitMs, TKVDbWaitBudget::TScope::Own);
    guard.Commit();
}

// A failure of the competitors' conversion as the board says it: a full disk
// or a replaced file in the organiser's words, whatever statement met it.
TKVDbException InOrganisersWords(const TKVCompetitorsConversion& conversion,
                                 const TKVDbException& failure) {
    return {failure.GetSql(), conversion.FailureText(failure), failure.GetCode(),
            failure.GetExtendedCode()};
}

// Runs one step; false, traced, when it threw or left work undone.
template <typename Actions> bool RunEventStep(const char16_t* version, Actions actions) {
    try {
        return actions();
    } catch (const TKVDbException& failure) {
        TraceUpgrade(WideString(u"UpgradeEvent ") + version, failure.GetMessage());
        return false;
    }
}

} // namespace

// A step that is not done stops the upgrade: a later step would write a newer
// version, and the next opening would then skip the one left undone. In
// steps, everything the opening would write after the question waits for
// the steps: the competitors, the 0.95 step, the points and what follows.
void TParameters::UpgradeEvent(double version,
                               std::unique_ptr<TKVCompetitorsConversion> competitors) {
    if (mUpgradeInSteps && (competitors || version < 2)) {
        StartUpgradeInSteps(version, std::move(competitors));
        return;
    }
    if (version < 0.9401 && !RunEventStep(u"0.95", [this] { return UpgradeEvent095(); })) return;
    if (version < 2 && !RunEventStep(u"2.00", [this] { return UpgradeEvent200(); })) return;
    UpgradeEventFrom200(version);
}

void TParameters::UpgradeEventFrom200(double version) {
    if (version < 2.1399 && !RunEventStep(u"2.14", [this] { return UpgradeEvent214(); })) return;
    if (version < 2.1499) RunEventStep(u"2.15", [this] { return UpgradeEvent215(); });
}

// The heat and intermediate counts bound the points to look at; a damaged
// count converts no point and keeps the version, as the whole conversion does.
void TParameters::StartUpgradeInSteps(double version,
                                      std::unique_ptr<TKVCompetitorsConversion> competitors) {
    TUpgradeProgress progress;
    progress.Version = version;
    progress.Competitors = std::move(competitors);
    progress.Step095 = version < 0.9401;
    progress.Points = version < 2;
    if (progress.Points) {
        const bool counted = RunEventStep(u"2.00", [&] {
            progress.Heats = mEventParameters->GetIntValueStrict("HEAT_NUMBER", 0);
            progress.Inters = mEventParameters->GetIntValueStrict("INTER_NUMBER", 0);
            if (progress.Heats <= kMaxHeatCount && progress.Inters <= kMaxInterCount) return true;
            TraceUpgrade(u"UpgradeEvent 2.00", u"HEAT_NUMBER or INTER_NUMBER out of range");
            return false;
        });
        if (!counted) {
            progress.Heats = progress.Inters = 0;
            progress.Failed = true;
        }
    }
    mUpgrade = std::move(progress);
    if (!mUpgrade->Points) return;
    for (const char* setting : kConversionSettings)
        RunEventStep(u"2.00", [this, setting] {
            GetHeatDb()->Execute(setting);
            return true;
        });
}

int TParameters::GetUpgradeTotal() const {
    return mUpgrade ? std::max(mUpgrade->Heats, 0) * std::max(mUpgrade->Inters + 2, 0) : 0;
}

bool TParameters::IsConvertingCompetitors() const { return mUpgrade && mUpgrade->Competitors; }

int TParameters::GetCompetitorsDone() const {
    return IsConvertingCompetitors() ? mUpgrade->Competitors->GetDone() : 0;
}

int TParameters::GetCompetitorsTotal() const {
    return IsConvertingCompetitors() ? mUpgrade->Competitors->GetTotal() : 0;
}

bool TParameters::StepUpgrade(const std::function<bool()>& more) {
    if (!mUpgrade) return true;
    // A file moved or copied over an event file: the connections still read
    // the old ones, which nobody will see again.
    if (mEventDb->IsReplaced() || mEventExDb->IsReplaced()) {
        FailUpgrade(u"files", FileReplacedText());
        return true;
    }
    if (mUpgrade->Competitors) return StepCompetitors(more);
    if (mUpgrade->Step095) return StepBefore200();
    if (mUpgrade->Points && !StepPoints(more)) return false;
    FinishUpgradeInSteps();
    return true;
}

// The competitors' next parts: the copy's outside any transaction of the
// file (they write the copy only, in memory), as many as more allows; the
// replacement, and each part of the clearing of the old rows after it,
// alone, in a short transaction of its own.
bool TParameters::StepCompetitors(const std::function<bool()>& more) {
    TKVCompetitorsConversion& conversion = *mUpgrade->Competitors;
    if (conversion.NextPartWrites()) return WriteCompetitors(conversion);
    try {
        for (int parts = 1;; ++parts) {
            conversion.Step();
            if (conversion.IsCopied() || mUpgrade->Waiting) break;
            if (parts == kUpgradePointsPerStep || !more || !more()) break;
        }
    } catch (const TKVDbException& failure) {
        return StepUndone(u"competitors", InOrganisersWords(conversion, failure));
    }
    StepWentThrough();
    return false;
}

bool TParameters::WriteCompetitors(TKVCompetitorsConversion& conversion) {
    TKVDbTransactionGuard batch;
    try {
        batch.Begin(mEventDb.get());
        conversion.Step();
        CommitWaiting(batch);
    } catch (const TKVDbException& failure) {
        batch.Rollback();
        conversion.Rollback();
        if (conversion.IsReplaced() && !IsBusyOrLocked(failure))
            return LeaveOldCompetitors(failure);
        return StepUndone(u"competitors", InOrganisersWords(conversion, failure));
    } catch (...) {
        batch.Rollback();
        conversion.Rollback();
        throw;
    }
    conversion.Commit();
    StepWentThrough();
    if (conversion.IsDone()) mUpgrade->Competitors.reset();
    return false;
}

// The table is converted: old rows that cannot be cleared now (a full disk)
// stay set aside, and the next opening clears them.
bool TParameters::LeaveOldCompetitors(const TKVDbException& failure) {
    TraceUpgrade(u"UpgradeEvent competitors", failure.GetMessage());
    ReadParametersAfterRollback();
    mUpgrade->Competitors.reset();
    StepWentThrough();
    return false;
}

bool TParameters::StepBefore200() {
    try {
        UpgradeEvent095();
    } catch (const TKVDbException& failure) {
        return StepUndone(u"0.95", failure);
    }
    mUpgrade->Step095 = false;
    StepWentThrough();
    return false;
}

// The points of one call; true once every point was looked at.
bool TParameters::StepPoints(const std::function<bool()>& more) {
    TUpgradeProgress& progress = *mUpgrade;
    const int points = progress.Inters + 2;
    const int total = GetUpgradeTotal();
    const int first = progress.Next;
    TKVDb* db = GetHeatDb();
    // The checks too, so that no other program converts a table between its
    // check and its rewrite.
    TKVDbTransactionGuard batch;
    int converted = 0;
    try {
        batch.Begin(db);
        for (int looked = 0; progress.Next < total && looked < kUpgradePointsPerStep; ++looked) {
            const AnsiString name = GetTimeRecordsName(progress.Next / points + 1,
                                                       progress.Next % points, progress.Inters);
            // A check that cannot read raises, as the conversion would.
            if (RecordsLayout(db, name) != TRecordsLayout::Old) {
                ++progress.Next;
                continue;
            }
            RewriteTimeRecords(db, name);
            ++progress.Next;
            ++converted;
            if (progress.OneByOne || progress.Waiting || !more || !more()) break;
        }
        CommitWaiting(batch);
        StepWentThrough();
    } catch (const TKVDbException& failure) {
        const int failed = progress.Next;
        batch.Rollback();
        if (IsBusyOrLocked(failure)) {
            // The timing program holds the file: the same points next time.
            progress.Next = first;
            WaitForNextStep();
            return false;
        }
        if (converted > 0) {
            progress.Next = first;
            progress.OneByOne = true;
            return false;
        }
        const AnsiString name =
            GetTimeRecordsName(failed / points + 1, failed % points, progress.Inters);
        const WideString table(name.begin(), name.end());
        TraceUpgrade(u"UpgradeEvent 2.00 " + table, failure.GetMessage());
        mUpgradeFailure = table + u" : " + failure.GetMessage();
        progress.Failed = true;
        progress.Next = failed + 1;
    }
    return progress.Next >= total;
}

void TParameters::WaitForNextStep() { mUpgrade->Waiting = true; }

bool TParameters::StepUndone(const char16_t* step, const TKVDbException& failure) {
    ReadParametersAfterRollback();
    if (IsBusyOrLocked(failure)) {
        WaitForNextStep();
        return false;
    }
    FailUpgrade(step, failure.GetMessage());
    return true;
}

void TParameters::StepWentThrough() { mUpgrade->Waiting = false; }

void TParameters::ReadParametersAfterRollback() {
    for (TKVDbParameters* table :
         {mEventParameters.get(), static_cast<TKVDbParameters*>(mEditingParameters.get())})
        if (table->GetCacheUpdateValue() != -1) table->UpdateCache();
}

void TParameters::EndUpgradeInSteps() {
    const bool points = mUpgrade && mUpgrade->Points;
    mUpgrade.reset();
    if (!points) return;
    for (const char* setting : kDefaultSettings)
        RunEventStep(u"2.00", [this, setting] {
            GetHeatDb()->Execute(setting);
            return true;
        });
}

// Every point looked at: as the whole conversion, a point that failed keeps
// the version below 2.00, so the next opening converts what is left.
void TParameters::FinishUpgradeInSteps() {
    const double version = mUpgrade->Version;
    const bool points = mUpgrade->Points;
    const bool failed = mUpgrade->Failed;
    EndUpgradeInSteps();
    if (failed) return;
    if (points && !RunEventStep(u"2.00", [this] { return WriteVersion200(); })) return;
    UpgradeEventFrom200(version);
}

void TParameters::FailUpgrade(const WideString& step, const WideString& message) {
    TraceUpgrade(u"UpgradeEvent " + step, message);
    mUpgradeFailure = message;
    if (mUpgrade->Competitors) mUpgrade->Competitors->Abandon();
    EndUpgradeInSteps();
    CloseEvent();
}

bool TParameters::UpgradeEvent095() {
    TKVDbTransactionGuard guard;
    guard.Begin(mEventDb.get());
    mEventParameters->SetWideValue("SOFTWARE_VERSION", u"0.95");
    for (int n = 1; n <= 9; ++n)
        mEventParameters->SetIntValue("CONFIG_INTER" + std::to_string(n), n);
    mEditingParameters->SetBoolValue("DISPLAY_TITLE1", true);
    mEditingParameters->SetBoolValue("DISPLAY_TITLE2", true);
    mEditingParameters->SetIntValue("TITLES_ALIGN_PAGE1", 1);
    mEditingParameters->SetIntValue("TITLES_ALIGN", 0);
    mEditingFormat->DeleteAllEx();
    CommitWaiting(guard);
    return true;
}

// Every timing point of every heat; a table that fails keeps its rows and
// the version stays below 2.00, so the next opening converts what is left.
bool TParameters::UpgradeEvent200() {
    const int heats = mEventParameters->GetIntValueStrict("HEAT_NUMBER", 0);
    const int inters = mEventParameters->GetIntValueStrict("INTER_NUMBER", 0);
    // A damaged count would pause and look for billions of tables.
    if (heats > kMaxHeatCount || inters > kMaxInterCount) {
        TraceUpgrade(u"UpgradeEvent 2.00", u"HEAT_NUMBER or INTER_NUMBER out of range");
        return false;
    }
    bool done = true;
    for (int heat = 1; heat <= heats; ++heat)
        for (int point = 0; point <= inters + 1; ++point) {
            const AnsiString name = GetTimeRecordsName(heat, point, inters);
            bool needed = true; // a check that cannot read: the conversion raises
            try {
                needed = RecordsLayout(GetHeatDb(), name) == TRecordsLayout::Old;
            } catch (const TKVDbException&) {}
            if (!needed) continue;
            Sleep(kPointPauseMs);
            try {
                ConvertTimeRecords(name);
            } catch (const TKVDbException& failure) {
                TraceUpgrade(u"UpgradeEvent 2.00 " + WideString(name.begin(), name.end()),
                             failure.GetMessage());
                done = false;
            }
        }
    return done && WriteVersion200();
}

bool TParameters::WriteVersion200() {
    TKVDbTransactionGuard guard;
    guard.Begin(mEventDb.get());
    mEventParameters->SetWideValue("SOFTWARE_VERSION", u"2.00");
    CommitWaiting(guard);
    return true;
}

// Reads the old rows, drops the table and makes it again under the same name
// in today's layout with the rows converted, all in one transaction: a
// failure leaves the old table as it was. A missing table, or one already
// in today's layout, is left alone.
void TParameters::ConvertTimeRecords(const AnsiString& name) {
    TKVDb* db = GetHeatDb();
    TKVDbTransactionGuard guard;
    guard.Begin(db);
    // A check that cannot read raises: a locked file is no missing table.
    if (RecordsLayout(db, name) == TRecordsLayout::Old) RewriteTimeRecords(db, name);
    guard.Commit();
}

// The conversion of a table in the old layout inside the caller's
// transaction. The rows become the statements that write them as Add would,
// numbered from 1, while they are read, and the table's counter moves as far
// in one statement: a few hundred rows to an INSERT, where a statement a row,
// each with its count and its counter, took most of a point's time, and no
// copy of the old rows' texts, whose allocation and release (the heap given
// back to the system and taken again at every point) cost as much as the
// statements.
void TParameters::RewriteTimeRecords(TKVDb* db, const AnsiString& name) {
    constexpr int kRowsPerStatement = 500;
    const TKVDbTimeRecords records(0, name);
    std::vector<AnsiString> inserts;
    int rows = 0;
    TKVDbQuery query;
    query.SetDb(db);
    query.ReadRowsEx(
        "SELECT * FROM " + name + " ORDER BY C_LINE",
        [&](const std::vector<std::string_view>& cells) {
            const auto number = [&](size_t column) { return ToInt(Cell(cells, column)); };
            const int64_t hour2 =
                Microseconds(ToInteger(Cell(cells, 4)), ToInteger(Cell(cells, 5)));
            if (rows % kRowsPerStatement == 0)
                inserts.push_back("INSERT INTO " + name + " VALUES");
            else
                inserts.back() += ",";
            ++rows;
            inserts.back() += records.RowSql(
                rows, number(2),
                TKVDbTimeRecords::MakeValues(ConvertedStatus(number(3)), 0, hour2, number(6),
                                             number(7), AnsiString(Cell(cells, 8)), number(9), 0));
            return true;
        });
    db->Execute("DROP TABLE " + name);
    // Made at once: the table was just dropped, and the check that CreateEx
    // makes first scans the schema of thousands of tables.
    db->Execute(records.CreateSql());
    for (const AnsiString& insert : inserts)
        db->Execute(insert);
    db->IncUpdateValueSteps(name, rows);
}

bool TParameters::UpgradeEvent214() {
    TKVDbTransactionGuard guard;
    guard.Begin(mEventDb.get());
    if (mEventParameters->GetWideValueStrict("FFS_CODEX_COUNT").empty()) {
        mEventParameters->SetWideValue("CODEX_CATEGORY", u"*");
        mEventParameters->SetWideValue("CODEX_SEX", u"3");
        mEventParameters->SetWideValue("FFS_CODEX_COUNT", u"1");
        mEventParameters->SetWideValue("FFS_CODEX1_CATEGORY", u"*");
        mEventParameters->SetWideValue("FFS_CODEX1_SEX", u"3");
        mEventParameters->SetWideValue("FFS_CODEX_ACTIVE", u"1");
    }
    mEventParameters->SetWideValue("SOFTWARE_VERSION", u"2.14");
    CommitWaiting(guard);
    return true;
}

bool TParameters::UpgradeEvent215() {
    TKVDbParameters& event = *mEventParameters;
    const auto copy = [&event](const AnsiString& to, const AnsiString& from) {
        event.SetWideValue(to, event.GetWideValueEx(from));
    };
    TKVDbTransactionGuard guard;
    guard.Begin(mEventDb.get());
    for (const char* part : {"TYPE", "DATE", "HOUR", "RESP"})
        copy(AnsiString("FFS_TRANSMISSION_") + part, AnsiString("M_FFS_TRANSMISSION_") + part);
    for (int i = 1; i <= 9; ++i) {
        char wide[16];
        std::snprintf(wide, sizeof wide, "FFS_JURY%02d", i);
        const AnsiString from = "FFS_JURY" + std::to_string(i);
        for (const char* suffix : {"", "C", "2"})
            copy(AnsiString(wide) + suffix, from + suffix);
    }
    mEventParameters->SetWideValue("SOFTWARE_VERSION", u"2.15");
    CommitWaiting(guard);
    return true;
}
