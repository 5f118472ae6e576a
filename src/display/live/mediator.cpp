#include "display/live/mediator.h"

#include <algorithm>

#include "display/live/board_log.h"
#include "display/live/conversion_texts.h"

#include "event/db_competitors.h"
#include "event/db_teams.h"
#include "event/db_time_infos.h"
#include "event/parameters.h"
#include "foundation/day_numbers.h"
#include "foundation/file_utils.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/trace.h"
#include "racedb/kvdb.h"
#include "racedb/kvdb_competitors.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/kv_classification.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"

namespace {

// The live database's value that names the timing program it belongs to.
constexpr const char16_t* kTimingSoftware = u"ALVESTRO 1.09";

} // namespace

TMediator::TMediator(TParameters& parameters)
    : Parameters(parameters), OnlineDb(std::make_unique<TKVDb>(TKVDb::kEngineSQLite)) {
    Board.Parameters = &Parameters;
    Board.OnlineParameters = std::make_unique<TKVDbParameters>(TKVDbCustomAccess::kReadOnly,
                                                               "TPARAMETERS", "Parameters");
    Board.OnlineParameters->SetDb(OnlineDb.get());
    Board.OnlineParameters->UseCache(true, true);
    SetRankingPaging(1, 99999, 99999);
}

TMediator::~TMediator() = default;

void TMediator::SetEventDirectoryAndServer(const WideString& directory, const AnsiString& host) {
    if (directory == EventDirectory && host == Server) return;
    const WideString newDirectory =
        directory.empty() ? directory : IncludeTrailingSeparator(directory);
    if (newDirectory != EventDirectory) {
        // Another live directory: its own live database, read afresh.
        OnlineDb->Close();
        Board.OnlineParameters->UseCache(true, true);
    }
    if (host != Server) Feed.SetHost(host, GetTickCount());
    EventDirectory = newDirectory;
    Server = host;
    Parameters.GetProgramParameters()->SetWideValue("EVENT_DIRECTORY", EventDirectory);
    // A new host is taken by the tick once it stays; the event is reopened
    // from the (maybe new) live database at once.
    Feed.Restart();
    OpenOnlineEvent();
}

bool TMediator::ReadLiveEvent(int& event) {
    if (Board.OnlineParameters->GetWideValue("SOFTWARE") != kTimingSoftware) return false;
    event = Board.OnlineParameters->GetIntValue("EVENT", 0);
    const int heat = Board.OnlineParameters->GetIntValue("HEAT", 0);
    // A heat past the event's tables (100 heats) is a damaged value: it
    // names no tables, and the event ranking would count the heats before it.
    if (heat < 0 || heat > TParameters::kMaxHeatCount) {
        TraceText(MakeTraceText(u"TMediator", TTraceLevel::Error, u"OpenOnlineEvent",
                                u"HEAT out of range"));
        return false;
    }
    Board.CurrentHeat = heat;
    return event != 0;
}

void TMediator::OpenOnlineEvent() {
    Board.EventLoaded = false;
    Board.ConvertingEvent = false;
    Board.ConversionWaiting = false;
    Board.ConversionFailure.clear();
    Board.ConversionDeclined = false;
    if (!OnlineDb->IsOpen()) {
        OnlineDb->Open(EventDirectory + u"Online.kvdb", false);
        return;
    }
    OpenPending = false;
    int event = 0;
    if (!ReadLiveEvent(event)) return;
    LiveEvent = event;
    // Opening closes the event the tables were read from: they go now, and
    // come back only with a successful opening. A failure is tried again at
    // the next database check.
    ReleaseEventTables();
    OpenPending = true;
    TParameters& parameters = Parameters;
    // An old event is converted over the next ticks, not inside this one.
    parameters.SetUpgradeInSteps(true);
    if (!parameters.OpenEvent(false, event, true)) {
        if (parameters.IsConversionDeclined()) ConversionDeclined();
        return;
    }
    if (parameters.IsUpgradePending()) {
        Board.ConvertingEvent = true;
        OpenPending = false;
        return;
    }
    FinishOpening();
}

// The opening's end: the tables, the ranking and a fresh feed.
void TMediator::FinishOpening() {
    LoadEventTables();
    CurrentChoice = -1;
    ReloadClassification();
    OpenPending = false;
    Board.FinishedList.Clear();
    Feed.Restart();
}

// The old event's conversion, as far as its share of the tick goes: a part
// at least, then more until kConversionBudgetMs from the tick's start, on the
// clock of platform/rtl/clock.h, a step's parts in one transaction (a step
// another program refused waits for the next tick). The last point loads the
// event; a loading that fails is tried again by the next database check,
// which finds the event converted. A conversion that fails is said and tried
// again later; a timing point left as it was is said, and the event loads.
void TMediator::ContinueConversion(uint32_t tick) {
    TParameters& parameters = Parameters;
    const uint64_t end = TickStart + kConversionBudgetMs;
    bool done = !parameters.IsUpgradePending();
    // Another part only when one as long as the last still fits, also at
    // the start of a step (whose first part is converted unasked).
    uint64_t last = GetTickCount64();
    bool room = true;
    const auto more = [&last, &room, end] {
        const uint64_t now = GetTickCount64();
        room = now + (now - last) < end;
        last = now;
        return room;
    };
    for (int steps = 0; !done && room && steps < kConversionStepsPerTick; ++steps) {
        done = parameters.StepUpgrade(more);
        if (parameters.IsUpgradeWaiting()) break;
        if (room) more();
    }
    Board.ConversionWaiting = parameters.IsUpgradeWaiting();
    if (!done) return;
    Board.ConvertingEvent = false;
    const WideString failure = parameters.GetUpgradeFailure();
    if (!parameters.IsEventOpen()) {
        ConversionFailed(tick, failure);
        return;
    }
    if (!failure.empty()) WriteBoardLog(ConversionLogText(LiveEvent, failure, false));
    OpenPending = true;
    FinishOpening();
}

// The event stays closed, its old tables whole; the titles say why until
// the next try, and so does the log.
void TMediator::ConversionFailed(uint32_t now, const WideString& failure) {
    Board.ConversionFailure = failure.empty() ? WideString(u"?") : failure;
    ConversionRetry.Next(now, kConversionRetryMs);
    OpenPending = false;
    WriteBoardLog(ConversionLogText(LiveEvent, Board.ConversionFailure, true));
}

// The event stays closed for the run, the operator's answer holding until
// the board's next start: the titles say so, and the log once. The next
// checks still open it, so that an event converted meanwhile by the timing
// program loads.
void TMediator::ConversionDeclined() {
    Board.ConversionDeclined = true;
    const WideString file = EventDirectory + TParameters::GetEventFileName(LiveEvent, 1);
    if (DeclinedLogged.insert(file).second) WriteBoardLog(ConversionDeclinedLogText(LiveEvent));
}

bool TMediator::RetryConversion(uint32_t now) {
    if (Board.ConversionFailure.empty() || !ConversionRetry.IsDue(now)) return false;
    OpenOnlineEvent();
    return true;
}

void TMediator::ReleaseEventTables() { Board.Tables.Release(); }

void TMediator::LoadEventTables() {
    TParameters& parameters = Parameters;
    parameters.GetEventParameters()->UseCache(true, true);
    const int discipline = parameters.GetDiscipline();
    Board.Tables.CompetitorTable =
        parameters.IsTeamEvent(discipline)
            ? static_cast<TKVDbCompetitors*>(parameters.GetTeams())
            : static_cast<TKVDbCompetitors*>(parameters.GetCompetitors());
    Board.Tables.CompetitorTable->UseCache(true, true);
    Board.InterCount = parameters.GetInterCount();
    InterRankingDiscipline = discipline == TParameters::kCrossCountryDiscipline ||
                             discipline == TParameters::kBiathlonDiscipline;
    Board.IsParallel = TParameters::IsParallelDiscipline(discipline);
    Board.IsSkicross = TParameters::IsSkicrossDiscipline(discipline);
    Board.Tables.TimingParams = parameters.CreateTimingParameters();
    Board.Tables.TimingParams->UseCache(true, true);
    Board.Tables.HeatStartList = parameters.CreateStartList(Board.CurrentHeat);
    Board.Tables.HeatTimeInfos = parameters.CreateTimeInfos(Board.CurrentHeat, 0);
    // Feed values live in memory only: the display never writes the event.
    Board.Tables.HeatTimeInfos->SetStorageMode(TKVDbCustomTimeInfos::kMemoryOnly);
    MakeRoundManagers();
}

void TMediator::SetRankingPaging(int maxPages, int firstPageMs, int pageMs) {
    Board.MaxPages = maxPages;
    Board.FirstPageDuration = firstPageMs;
    Board.PageDuration = pageMs;
    Board.CurrentPage = 1;
    Board.NextPageTime = GetTickCount() + static_cast<uint32_t>(firstPageMs);
    for (int& counter : Board.GridCounters)
        ++counter;
}

void TMediator::ShowPage(int page) {
    Board.CurrentPage = page;
    Board.NextPageTime = GetTickCount() + static_cast<uint32_t>(page == 1 ? Board.FirstPageDuration
                                                                          : Board.PageDuration);
    ++Board.GridCounters[gkClassification];
}

void TMediator::SetFoundBib(int bib) {
    Board.FoundBib = bib;
    ++Board.GridCounters[gkClassification];
}

void TMediator::GetRankingPaging(int& maxPages, int& firstPageMs, int& pageMs) const {
    maxPages = Board.MaxPages;
    firstPageMs = Board.FirstPageDuration;
    pageMs = Board.PageDuration;
}

void TMediator::ClearGridRowCounts() {
    Board.AtStartRowCount = 0;
    Board.RunningRowCount = 0;
}

void TMediator::ListGridTypes(std::map<int, WideString>& types) {
    types[gkClassification] = u"GRID : CLASSIFICATION";
    types[gkLastFinished] = u"GRID : LAST FINISHED";
    types[gkRunningTimes] = u"GRID : RUNNING TIMES";
    types[gkAtStart] = u"GRID : AT START";
    types[gkStartList] = u"GRID : START LIST";
}

void TMediator::SetGridRowCount(int kind, int rows) {
    switch (kind) {
    case gkClassification:
    case gkStartList:
        // A page keeps at least one row: the page turner divides by it.
        Board.RowsPerPage = std::max(1, rows);
        Board.PagingByStartList = kind == gkStartList;
        break;
    case gkRunningTimes:
        Board.RunningRowCount = rows;
        break;
    case gkAtStart:
        Board.AtStartRowCount = rows;
        break;
    default:
        break;
    }
}

int32_t TMediator::GetBuildDate() { return EncodeDayNumber(2010, 2, 19); }
