// The mediator's tick: the live database check, the event data polls, the
// feed, the shown lists with the finish hold, and the page turn.
#include <exception>

#include "display/live/mediator.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "platform/rtl/civil_date.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/trace.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/kv_classification.h"

namespace {

// The device-time difference a - b taken modulo a day into (-12 h, 12 h]:
// the feed's times are times of day, so a finish just before midnight is
// seconds old just after it.
int64_t DayDifference(int64_t a, int64_t b) {
    int64_t d = (a - b) % rtl::kMsPerDay;
    if (d <= -rtl::kMsPerDay / 2) d += rtl::kMsPerDay;
    if (d > rtl::kMsPerDay / 2) d -= rtl::kMsPerDay;
    return d;
}

void TraceTickFailure(const WideString& what) {
    TraceText(MakeTraceText(u"TMediator", TTraceLevel::Error, u"MediatorTick", what));
}

} // namespace

bool TMediator::MediatorTick(uint32_t now) {
    // A locked or damaged file costs the tick one wait at most, within the
    // tick's time (the wait budget its caller opens over the tick and the
    // modules' refresh); the check that gave up runs again at its next turn.
    TickStart = GetTickCount64();
    try {
        Tick(now);
        return true;
    } catch (const TKVDbException& failure) {
        TraceTickFailure(failure.GetMessage());
    } catch (...) {
        TraceCaughtException(u"TMediator", u"MediatorTick");
    }
    return false;
}

void TMediator::Tick(uint32_t now) {
    Feed.Keep(now);
    try {
        if (CheckLiveDatabase(now)) return;
        if (RetryConversion(now)) return;
        if (Board.ConvertingEvent) ContinueConversion(now);
        if (Board.EventLoaded) {
            if (PollEventData(now)) return;
            if (StepCompetitorReload()) return;
            PollRoundResults(now);
        }
    } catch (const TKVDbException& failure) {
        // A database that another program holds: the deadlines have moved,
        // the same check comes again one period later; the feed goes on.
        TraceTickFailure(failure.GetMessage());
    }
    Feed.Read(TickStart + kTickBudgetMs,
              [this](AnsiString& line, bool& stop) { ParseFeedLine(line, stop); });
    UpdateLists();
    TurnPage(now);
    if (Board.SpeakerMode) Board.CurrentPage = 1;
}

bool TMediator::CheckLiveDatabase(uint32_t now) {
    if (!DbCheckDeadline.IsDue(now)) return false;
    DbCheckDeadline.Next(now, kDbCheckPeriod);
    if (OnlineDb->IsReplaced()) {
        // The timing program made a new live database: it is read afresh,
        // opened now and loaded at the next check.
        OnlineDb->Close();
        Board.OnlineParameters->UseCache(true, true);
    }
    if (!OnlineDb->IsOpen() || Board.OnlineParameters->UpdateCache() || OpenPending) {
        OpenOnlineEvent();
        return true;
    }
    return false;
}

bool TMediator::PollEventData(uint32_t now) {
    if (!ReloadDeadline.IsDue(now)) return false;
    ReloadDeadline.Next(now, kReloadPeriod);
    TParameters& parameters = Parameters;
    bool changed = false;
    if (parameters.GetEventParameters()->UpdateCache()) {
        parameters.ResetCache();
        changed = true;
    }
    // The competitors are read in slices over the next ticks (a whole read of
    // thousands of rows would stop the board for tens of ms); the board shows
    // the copy it has until the new one is complete.
    if (Board.Tables.CompetitorTable) Board.Tables.CompetitorTable->StartCacheReload();
    if (Board.Tables.TimingParams && Board.Tables.TimingParams->UpdateCache()) changed = true;
    if (Board.Tables.HeatStartList) Board.Tables.HeatStartList->UpdateCache();
    if (!changed) return false;
    ReloadClassification();
    return true;
}

// The next slice of a competitors' reload the poll began, or a share of the
// copy it replaced freed; true when the new copy replaced the old one and
// the classification was built again.
bool TMediator::StepCompetitorReload() {
    if (!Board.Tables.CompetitorTable || !Board.Tables.CompetitorTable->StepCacheReload())
        return false;
    ReloadClassification();
    return true;
}

void TMediator::PollRoundResults(uint32_t now) {
    if (Board.IsParallel && ParallelPollDeadline.IsDue(now)) {
        ParallelPollDeadline.Next(now, kRoundPollPeriod);
        if (Board.Tables.HeatTimeInfos && Board.Tables.HeatTimeInfos->UpdateCache())
            ++Board.GridCounters[gkClassification];
    }
    if (Board.IsSkicross && SkicrossPollDeadline.IsDue(now)) {
        SkicrossPollDeadline.Next(now, kRoundPollPeriod);
        if (Board.Tables.HeatTimeInfos && Board.Tables.HeatTimeInfos->UpdateCache())
            ++Board.GridCounters[gkClassification];
    }
}

void TMediator::UpdateLists() {
    const TKVList2<int> finishedBefore = Board.FinishedList;
    Board.RunningList = PendingRunningList;
    Board.FinishedList = PendingFinishedList;
    if (Board.RunningRowCount != 0) {
        HoldFinished();
        ++Board.GridCounters[gkRunningTimes];
    }
    if (Board.FinishedList != finishedBefore) ++Board.GridCounters[gkLastFinished];
}

// A bib that finished less than FinishHoldTime ago with status 0 shows at
// the top of the running list instead of among the finished.
void TMediator::HoldFinished() {
    int i = 1;
    while (i <= Board.FinishedList.Count() && Board.Synchro.IsSynchronized()) {
        const int bib = Board.FinishedList[i];
        const int finish = FinishTimes[bib];
        const int64_t age = DayDifference(Board.Synchro.GetTimeMs(), finish);
        const int status =
            Board.Tables.HeatTimeInfos ? Board.Tables.HeatTimeInfos->GetStatus(bib) : 0;
        if (age > FinishHoldTime || status != 0) {
            ++i;
        } else {
            Board.RunningList.Insert(1, bib);
            Board.FinishedList.Delete(i);
        }
    }
}

void TMediator::TurnPage(uint32_t now) {
    if (static_cast<int32_t>(now - Board.NextPageTime) <= 0) return;
    ++Board.CurrentPage;
    if (Board.MaxPages != 0 && Board.CurrentPage == Board.MaxPages + 1) Board.CurrentPage = 1;
    const int64_t skipped = int64_t{Board.CurrentPage - 1} * Board.RowsPerPage;
    int64_t rows = 0;
    if (Board.PagingByStartList && Board.Tables.HeatStartList)
        rows = Board.Tables.HeatStartList->Count();
    else if ((Board.IsParallel && Board.Tables.ParallelManager) ||
             (Board.IsSkicross && Board.Tables.SkicrossManager))
        rows = Board.GetRoundRowCount() - 1;
    else
        rows = Board.Tables.ShownClassification ? Board.Tables.ShownClassification->GetCount() : 0;
    if (skipped >= rows) Board.CurrentPage = 1;
    Board.NextPageTime =
        now + static_cast<uint32_t>(Board.CurrentPage == 1 ? Board.FirstPageDuration
                                                           : Board.PageDuration);
    ++Board.GridCounters[gkClassification];
}
