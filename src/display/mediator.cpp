#include "display/mediator.h"

#include "display/ranking_choice.h"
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
#include "rankings/group_rank.h"
#include "rankings/kv_classification.h"
#include "rankings/parallel_manager.h"
#include "rankings/skicross_manager.h"

namespace {

TMediator* gMediator = nullptr;

// The live database's value that names the timing program it belongs to.
constexpr const char16_t* kTimingSoftware = u"ALVESTRO 1.09";

} // namespace

TMediator::TMediator()
    : OnlineDb(std::make_unique<TKVDb>(TKVDb::kEngineSQLite)),
      OnlineParameters(std::make_unique<TKVDbParameters>(TKVDbCustomAccess::kReadOnly,
                                                         "TPARAMETERS", "Parameters")),
      RankingDialog(NewRankingChoice()) {
    OnlineParameters->SetDb(OnlineDb.get());
    OnlineParameters->UseCache(true, true);
    SetRankingPaging(1, 99999, 99999);
}

TMediator::~TMediator() {
    // The rankings refer to the tables: they go first.
    ShownClassification.reset();
    HeatClassification.reset();
    ParallelManager.reset();
    SkicrossManager.reset();
}

void TMediator::SetEventDirectoryAndServer(const WideString& directory, const AnsiString& host) {
    ++DirectoryAndServerCalls;
    if (directory == EventDirectory && host == Server) return;
    const WideString newDirectory =
        directory.empty() ? directory : IncludeTrailingSeparator(directory);
    if (newDirectory != EventDirectory) {
        // Another live directory: its own live database, read afresh.
        OnlineDb->Close();
        OnlineParameters->UseCache(true, true);
    }
    if (host != Server) {
        FeedHostChanged = GetTickCount();
        FeedHostSettled = false;
    }
    EventDirectory = newDirectory;
    Server = host;
    GetParametersInstance()->GetProgramParameters()->SetWideValue("EVENT_DIRECTORY",
                                                                  EventDirectory);
    // A new host is taken by the tick once it stays; the event is reopened
    // from the (maybe new) live database at once.
    RestartFeed();
    OpenOnlineEvent();
}

bool TMediator::ReadLiveEvent(int& event) {
    if (OnlineParameters->GetWideValue("SOFTWARE") != kTimingSoftware) return false;
    event = OnlineParameters->GetIntValue("EVENT", 0);
    const int heat = OnlineParameters->GetIntValue("HEAT", 0);
    // A heat past the event's tables (100 heats) is a damaged value: it
    // names no tables, and the event ranking would count the heats before it.
    if (heat < 0 || heat > TParameters::kMaxHeatCount) {
        TraceText(MakeTraceText(u"TMediator", TTraceLevel::Error, u"OpenOnlineEvent",
                                u"HEAT out of range"));
        return false;
    }
    CurrentHeat = heat;
    return event != 0;
}

void TMediator::OpenOnlineEvent() {
    EventLoaded = false;
    ConvertingEvent = false;
    if (!OnlineDb->IsOpen()) {
        OnlineDb->Open(EventDirectory + u"Online.kvdb", false);
        return;
    }
    OpenPending = false;
    int event = 0;
    if (!ReadLiveEvent(event)) return;
    // Opening closes the event the tables were read from: they go now, and
    // come back only with a successful opening. A failure is tried again at
    // the next database check.
    ReleaseEventTables();
    OpenPending = true;
    TParameters& parameters = *GetParametersInstance();
    // An old event is converted over the next ticks, not inside this one.
    parameters.SetUpgradeInSteps(true);
    if (!parameters.OpenEvent(false, event, true)) return;
    if (parameters.IsUpgradePending()) {
        ConvertingEvent = true;
        OpenPending = false;
        return;
    }
    FinishOpening();
}

void TMediator::FinishOpening() {
    LoadEventTables();
    CurrentChoice = -1;
    ReloadClassification();
    OpenPending = false;
    FinishedList.Clear();
    RestartFeed();
}

// One step of the old event's conversion; the last one loads the event. A
// loading that fails is tried again by the next database check, which finds
// the event converted.
void TMediator::ContinueConversion() {
    TParameters& parameters = *GetParametersInstance();
    if (!parameters.IsUpgradePending() || parameters.StepUpgrade()) {
        ConvertingEvent = false;
        OpenPending = true;
        FinishOpening();
    }
}

void TMediator::ReleaseEventTables() {
    ShownClassification.reset();
    HeatClassification.reset();
    ParallelManager.reset();
    SkicrossManager.reset();
    HeatTimeInfos.reset();
    HeatStartList.reset();
    TimingParams.reset();
    CompetitorTable = nullptr;
}

void TMediator::LoadEventTables() {
    TParameters& parameters = *GetParametersInstance();
    parameters.GetEventParameters()->UseCache(true, true);
    const int discipline = parameters.GetDiscipline();
    CompetitorTable = parameters.IsTeamEvent(discipline)
                          ? static_cast<TKVDbCompetitors*>(parameters.GetTeams())
                          : static_cast<TKVDbCompetitors*>(parameters.GetCompetitors());
    CompetitorTable->UseCache(true, true);
    InterCount = parameters.GetInterCount();
    InterRankingDiscipline = discipline == 21 || discipline == 31;
    IsParallel = TParameters::IsParallelDiscipline(discipline);
    IsSkicross = TParameters::IsSkicrossDiscipline(discipline);
    TimingParams = parameters.CreateTimingParameters();
    TimingParams->UseCache(true, true);
    HeatStartList = parameters.CreateStartList(CurrentHeat);
    HeatTimeInfos = parameters.CreateTimeInfos(CurrentHeat, 0);
    // Feed values live in memory only: the display never writes the event.
    HeatTimeInfos->SetStorageMode(2);
    MakeRoundManagers();
}

void TMediator::SetRankingPaging(int maxPages, int firstPageMs, int pageMs) {
    MaxPages = maxPages;
    FirstPageDuration = firstPageMs;
    PageDuration = pageMs;
    CurrentPage = 1;
    NextPageTime = GetTickCount() + static_cast<uint32_t>(firstPageMs);
    for (int& counter : GridCounters)
        ++counter;
}

void TMediator::GetRankingPaging(int& maxPages, int& firstPageMs, int& pageMs) const {
    maxPages = MaxPages;
    firstPageMs = FirstPageDuration;
    pageMs = PageDuration;
}

void TMediator::ClearGridRowCounts() {
    AtStartRowCount = 0;
    RunningRowCount = 0;
}

int TMediator::GetStartReference(int bib) const {
    const auto found = StartReferences.find(bib);
    return found == StartReferences.end() ? 0 : found->second;
}

int TMediator::GetCategoryRank(int bib) const {
    if (!ShownClassification || !CompetitorTable) return 0;
    return GetGroupRank(bib, 10, *CompetitorTable, *ShownClassification);
}

int TMediator::GetSexRank(int bib) const {
    if (!ShownClassification || !CompetitorTable) return 0;
    return GetGroupRank(bib, 8, *CompetitorTable, *ShownClassification);
}

int32_t TMediator::GetBuildDate() { return EncodeDayNumber(2010, 2, 19); }

TMediator* GetMediatorInstance() {
    if (!gMediator) gMediator = new TMediator;
    return gMediator;
}

void ReleaseMediatorInstance() {
    // The tables read from the parameters object's event go before it.
    if (gMediator) gMediator->ReleaseEventTables();
    ReleaseParametersInstance();
    delete gMediator;
    gMediator = nullptr;
}
