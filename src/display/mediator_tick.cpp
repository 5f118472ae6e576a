// The mediator's tick: the live database check, the event data polls, the
// feed, the shown lists with the finish hold, and the page turn.
#include <exception>

#include "display/mediator.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/trace.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_retry.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/kv_classification.h"

namespace {

constexpr int64_t kDayMs = 86400000;

// The device-time difference a - b taken modulo a day into (-12 h, 12 h]:
// the feed's times are times of day, so a finish just before midnight is
// seconds old just after it.
int64_t DayDifference(int64_t a, int64_t b) {
    int64_t d = (a - b) % kDayMs;
    if (d <= -kDayMs / 2) d += kDayMs;
    if (d > kDayMs / 2) d -= kDayMs;
    return d;
}

void TraceTickFailure(const WideString& what) {
    TraceText(MakeTraceText(u"TMediator", TTraceLevel::Error, u"MediatorTick", what));
}

} // namespace

bool TMediator::MediatorTick(uint32_t now) {
    // A locked or damaged file costs the tick one wait at most, within the
    // tick's time; the check that gave up runs again at its next turn.
    TickStart = GetTickCount64();
    TKVDbWaitBudget waits(kWaitsPerTick, kTickBudgetMs);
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
    KeepFeed(now);
    try {
        if (CheckLiveDatabase(now)) return;
        if (ConvertingEvent) ContinueConversion();
        if (EventLoaded) {
            if (PollEventData(now)) return;
            if (StepCompetitorReload()) return;
            PollRoundResults(now);
        }
    } catch (const TKVDbException& failure) {
        // A database that another program holds: the deadlines have moved,
        // the same check comes again one period later; the feed goes on.
        TraceTickFailure(failure.GetMessage());
    }
    ReadFeed();
    UpdateLists();
    TurnPage(now);
    if (SpeakerMode) CurrentPage = 1;
}

bool TMediator::CheckLiveDatabase(uint32_t now) {
    if (!DbCheckDeadline.IsDue(now)) return false;
    DbCheckDeadline.Next(now, kDbCheckPeriod);
    if (OnlineDb->IsReplaced()) {
        // The timing program made a new live database: it is read afresh,
        // opened now and loaded at the next check.
        OnlineDb->Close();
        OnlineParameters->UseCache(true, true);
    }
    if (!OnlineDb->IsOpen() || OnlineParameters->UpdateCache() || OpenPending) {
        OpenOnlineEvent();
        return true;
    }
    return false;
}

bool TMediator::PollEventData(uint32_t now) {
    if (!ReloadDeadline.IsDue(now)) return false;
    ReloadDeadline.Next(now, kReloadPeriod);
    TParameters& parameters = *GetParametersInstance();
    bool changed = false;
    if (parameters.GetEventParameters()->UpdateCache()) {
        parameters.ResetCache();
        changed = true;
    }
    // The competitors are read in slices over the next ticks (a whole read of
    // thousands of rows would stop the board for tens of ms); the board shows
    // the copy it has until the new one is complete.
    if (CompetitorTable) CompetitorTable->StartCacheReload();
    if (TimingParams && TimingParams->UpdateCache()) changed = true;
    if (HeatStartList) HeatStartList->UpdateCache();
    if (!changed) return false;
    ReloadClassification();
    return true;
}

bool TMediator::StepCompetitorReload() {
    if (!CompetitorTable || !CompetitorTable->StepCacheReload()) return false;
    ReloadClassification();
    return true;
}

void TMediator::PollRoundResults(uint32_t now) {
    if (IsParallel && ParallelPollDeadline.IsDue(now)) {
        ParallelPollDeadline.Next(now, kRoundPollPeriod);
        if (HeatTimeInfos && HeatTimeInfos->UpdateCache()) ++GridCounters[gkClassification];
    }
    if (IsSkicross && SkicrossPollDeadline.IsDue(now)) {
        SkicrossPollDeadline.Next(now, kRoundPollPeriod);
        if (HeatTimeInfos && HeatTimeInfos->UpdateCache()) ++GridCounters[gkClassification];
    }
}

void TMediator::UpdateLists() {
    const TKVList2<int> finishedBefore = FinishedList;
    RunningList = PendingRunningList;
    FinishedList = PendingFinishedList;
    if (RunningRowCount != 0) {
        HoldFinished();
        ++GridCounters[gkRunningTimes];
    }
    if (FinishedList != finishedBefore) ++GridCounters[gkLastFinished];
}

// A bib that finished less than FinishHoldTime ago with status 0 shows at
// the top of the running list instead of among the finished.
void TMediator::HoldFinished() {
    int i = 1;
    while (i <= FinishedList.Count() && Synchro.IsSynchronized()) {
        const int bib = FinishedList[i];
        const int finish = FinishTimes[bib];
        const int64_t age = DayDifference(Synchro.GetTimeMs(), finish);
        const int status = HeatTimeInfos ? HeatTimeInfos->GetStatus(bib) : 0;
        if (age > FinishHoldTime || status != 0) {
            ++i;
        } else {
            RunningList.Insert(1, bib);
            FinishedList.Delete(i);
        }
    }
}

void TMediator::TurnPage(uint32_t now) {
    if (static_cast<int32_t>(now - NextPageTime) <= 0) return;
    ++CurrentPage;
    if (MaxPages != 0 && CurrentPage == MaxPages + 1) CurrentPage = 1;
    const int64_t skipped = int64_t{CurrentPage - 1} * RowsPerPage;
    int64_t rows = 0;
    if (PagingByStartList && HeatStartList)
        rows = HeatStartList->Count();
    else if ((IsParallel && ParallelManager) || (IsSkicross && SkicrossManager))
        rows = GetRoundRowCount() - 1;
    else
        rows = ShownClassification ? ShownClassification->GetCount() : 0;
    if (skipped >= rows) CurrentPage = 1;
    NextPageTime = now + static_cast<uint32_t>(CurrentPage == 1 ? FirstPageDuration : PageDuration);
    ++GridCounters[gkClassification];
}
