#pragma once
// TMediator: the one process-wide object between the timing program and the
// board. It follows the live database Online.kvdb of the live directory
// (which event and heat are live), holds that event's tables and the
// classification shown, reads the feed lines of the timing PC and keeps the
// lists of competitors at the start, on course and finished, the device
// clock and the ranking pages. The grid and text modules read its fields
// directly and learn what changed through Generation and GridCounters.
//
// Everything runs on the main thread: the main window's timer calls
// MediatorTick with the tick count every 100 ms. Deadlines are compared by
// signed 32-bit difference, so they survive the wrap of the tick counter, and
// they start due: the first tick runs every check.
//
// The feed connection is kept by the tick: it is opened once the host has
// stayed the same for a second, and after a failure or a drop again after
// 2, 4, 8 and then every 10 seconds. Frames received before a reopening of
// the live event are dropped with it (the reopening reloads the values from
// the event database).
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "foundation/kv_list.h"
#include "foundation/kv_synchro.h"
#include "netlink/kv_client_socket.h"
#include "platform/rtl/string_types.h"

class TDbTimeInfos;
class TKVClassification;
class TKVDb;
class TKVDbCompetitors;
class TKVDbCustomTimeInfos;
class TKVDbParameters;
class TKVDbStartList;
class TKVManageParallel;
class TKVManageSkicross;
class TRankingChoice;
struct TFeedFields;

// A deadline on the wrapping 32-bit tick count: compared by signed
// difference, and due before it is first set.
struct TTickDeadline {
    uint32_t At = 0;
    bool Set = false;
    bool IsDue(uint32_t now) const { return !Set || static_cast<int32_t>(now - At) > 0; }
    void Next(uint32_t now, uint32_t period) {
        At = now + period;
        Set = true;
    }
};

// Grid kinds (the TYPE of a grid module).
enum TGridKind : int {
    gkClassification = 0,
    gkLastFinished = 1,
    gkRunningTimes = 2,
    gkAtStart = 3,
    gkStartList = 4
};

class TMediator {
public:
    // Periods of the tick's checks, in ms.
    static constexpr uint32_t kDbCheckPeriod = 10276;
    static constexpr uint32_t kReloadPeriod = 20523;
    static constexpr uint32_t kRoundPollPeriod = 10023;
    // The feed: the host must stay the same this long before a connection;
    // a failed or dropped connection waits 2 s, 4, 8, then 10 s each time.
    static constexpr uint32_t kFeedHostSettle = 1000;
    static constexpr uint32_t kFeedFirstRetry = 2000;
    static constexpr uint32_t kFeedLongestRetry = 10000;
    static constexpr int kFeedPort = 5409;
    // The time of one tick, from its start, that its work may fill: a wait
    // on a locked file ends there, and the feed's grown share with it.
    static constexpr uint32_t kTickBudgetMs = 40;
    // The feed's share of one tick: at most this many lines and this many ms
    // of the clock; the rest waits, in order, for the next tick. While lines
    // are left after a tick, the next one's share doubles, up to
    // kFeedMaxShare times this and kFeedMaxMsPerTick (and within the tick's
    // budget), so a flood leaves the window its repaint within 50 ms.
    static constexpr int kFeedLinesPerTick = 1000;
    static constexpr uint32_t kFeedMsPerTick = 5;
    static constexpr int kFeedMaxShare = 64;
    static constexpr uint32_t kFeedMaxMsPerTick = 25;
    // Waits on locked or unreadable files one tick may take (a busy wait or
    // a pause between tries); the rest of its checks give up at once.
    static constexpr int kWaitsPerTick = 1;
    // Grid columns a layout may have: the event's own layout has at most
    // 109 (100 intermediates); a larger stored count is a damaged one.
    static constexpr int kMaxZoneCount = 128;
    // Rows of a parallel or ski-cross round: a round's start list never gets
    // more than 65,536 lines (with a title and an empty row a duel, 131,072
    // rows); a larger count comes from a damaged round or heat size.
    static constexpr int kMaxRoundRows = 1 << 18;

    TMediator();
    TMediator(const TMediator&) = delete;
    TMediator& operator=(const TMediator&) = delete;
    ~TMediator();

    // --- live directory and host -------------------------------------
    void SetEventDirectoryAndServer(const WideString& directory, const AnsiString& host);
    const WideString& GetEventDirectory() const { return EventDirectory; }
    const AnsiString& GetServer() const { return Server; }
    // How often SetEventDirectoryAndServer was called, changed or not.
    int GetDirectoryAndServerCalls() const { return DirectoryAndServerCalls; }
    bool IsServerEditable() const { return true; }
    // The feed's port (5409); tests give another.
    void SetFeedPort(int port) { FeedPort = port; }
    void OpenOnlineEvent();

    // --- paging -------------------------------------------------------
    void SetRankingPaging(int maxPages, int firstPageMs, int pageMs);
    void GetRankingPaging(int& maxPages, int& firstPageMs, int& pageMs) const;
    void SetSpeakerMode(bool on) { SpeakerMode = on; }
    bool IsSpeakerMode() const { return SpeakerMode; }
    void ClearGridRowCounts();

    // --- small accessors ----------------------------------------------
    // 0 when the bib has none.
    int GetStartReference(int bib) const;
    // Rank among the ranked competitors of the shown classification of the
    // same category (field 10) or sex (field 8); 0 when not ranked.
    int GetCategoryRank(int bib) const;
    int GetSexRank(int bib) const;
    static WideString GetProgramName() { return u"Brivana"; }
    static WideString GetProgramVersion() { return u"2.22"; }
    static int32_t GetBuildDate();
    static WideString GetTimingProgramName() { return u"Alvestro"; }
    static WideString GetDefaultEventsDirectory() { return u"C:\\Alvestro\\Events"; }

    // --- classification -----------------------------------------------
    void ReloadClassification();
    void ShowRankingParametersDialog();

    // --- tick and feed --------------------------------------------------
    // One step of the live work; now is the platform tick count. An
    // exception is traced and ends the step: false then, and the caller
    // refreshes no module this time.
    bool MediatorTick(uint32_t now);
    // One frame of the feed (with its line feed). stop is set after a time
    // (T line) so that the caller reads no further frame in this tick.
    void ParseFeedLine(AnsiString& line, bool& stop);

    // --- grid kinds, zones and counters --------------------------------
    static void ListGridTypes(std::map<int, WideString>& types);
    void SetGridRowCount(int kind, int rows);
    int GetClassificationGeneration() const { return Generation; }
    int GetGridChangeCounter(int kind) const;
    bool IsGridVisible() const { return true; }
    bool IsSpeakerGrid(int kind) const;
    int GetGridTotalRows(int kind) const;
    int GetZoneCount() const;
    int GetZoneCode(int kind, int column) const;
    int GetZoneWidth(int kind, int column) const;
    int GetZoneAlign(int kind, int column) const;
    bool IsRankColumn(int kind, int column) const;
    bool IsBibColumn(int kind, int column) const;

    // --- text and image data sources (text_sources.cpp) -----------------
    // Sets the 19 text sources with their names.
    static void ListTextDataSources(std::map<int, WideString>& sources);
    // The current text of a source, computed at each call; empty for a code
    // without source.
    WideString GetTextDataSourceValue(int code) const;
    // The board has no image data sources: none listed, image 0, no file.
    static void ListImageDataSources(std::map<int, WideString>& /*sources*/) {}
    static int GetImageSourceIndex(int /*code*/) { return 0; }
    static WideString GetImageSourceFile(int /*code*/) { return {}; }

    // --- round managers ---------------------------------------------------
    // Rows of the classification grid of a parallel (duels x (lanes + 2)) or
    // ski-cross (heats x (per heat + 2)) heat; 0 without a manager.
    int GetRoundRowCount() const;

    // --- fields read by the board ---------------------------------------
    int MaxPages = 1;
    int FirstPageDuration = 99999;
    int PageDuration = 99999;
    int RowsPerPage = 10;
    int CurrentPage = 1;
    bool SpeakerMode = false;
    bool PagingByStartList = false;
    uint32_t NextPageTime = 0;
    bool EventLoaded = false;
    // The live event, written by a timing program before 2.00, is being
    // converted a timing point a tick; it loads once converted.
    bool ConvertingEvent = false;
    WideString EventDirectory;
    std::unique_ptr<TKVDb> OnlineDb;
    std::unique_ptr<TKVDbParameters> OnlineParameters;
    AnsiString Server;
    int DirectoryAndServerCalls = 0;
    TKVClientSocket FeedSocket;
    TKVList2<int> AtStartList;
    TKVList2<int> FinishedList;
    TKVList2<int> PendingFinishedList;
    TKVList2<int> RunningList;
    TKVList2<int> PendingRunningList;
    std::unordered_map<int, int> StartReferences; // bib -> device ms
    std::unordered_map<int, int> FinishTimes;     // bib -> device ms
    int AtStartRowCount = 0;
    int RunningRowCount = 0;
    int FinishHoldTime = 5500;
    TKVSynchro Synchro;
    int Generation = 0;
    int GridCounters[4] = {0, 0, 0, 0};
    int InterCount = 0;
    int CurrentHeat = 0;
    int CurrentChoice = -1;
    bool InterRankingDiscipline = false;
    bool IsParallel = false;
    bool IsSkicross = false;
    TKVDbCompetitors* CompetitorTable = nullptr; // owned by the parameters object
    std::unique_ptr<TKVDbParameters> TimingParams;
    std::unique_ptr<TKVDbStartList> HeatStartList;
    std::unique_ptr<TDbTimeInfos> HeatTimeInfos;
    std::unique_ptr<TKVClassification> HeatClassification;
    std::unique_ptr<TKVClassification> ShownClassification;
    std::unique_ptr<TKVManageParallel> ParallelManager;
    std::unique_ptr<TKVManageSkicross> SkicrossManager;
    WideString FilterName;
    std::unique_ptr<TRankingChoice> RankingDialog;
    int FoundBib = 0;
    int WidestZoneCode = 0;

    // --- the tick's state -----------------------------------------------
    TTickDeadline DbCheckDeadline;
    TTickDeadline ReloadDeadline;
    TTickDeadline ParallelPollDeadline;
    TTickDeadline SkicrossPollDeadline;
    // The live event must be opened again at the next database check: its
    // last opening failed for a reason other than what the live database
    // says (the event file locked or missing).
    bool OpenPending = false;

    // The feed connection's state.
    int FeedPort = kFeedPort;
    bool FeedWanted = false;      // a connection to Server is wanted
    bool FeedAttempted = false;   // Open was called since the last restart
    bool FeedConnected = false;   // the attempt reached the connected state
    uint32_t FeedHostChanged = 0; // tick of the last host change
    bool FeedHostSettled = true;
    TTickDeadline FeedDue; // the next attempt, once a failure set it
    uint32_t FeedRetryDelay = 0;
    uint32_t FeedConnections = 0; // connections opened, for the board's diagnostics
    int FeedShare = 1;            // times the base share the next tick may read
    uint64_t TickStart = 0;       // clock of the tick in progress at its start

    // Drops the event's tables and rankings (the event they were read from
    // is being closed).
    void ReleaseEventTables();

private:
    // Live event opening, in steps.
    bool ReadLiveEvent(int& event);
    void LoadEventTables();
    // The opening's end: the tables, the ranking and a fresh feed.
    void FinishOpening();
    void ContinueConversion();
    void MakeRoundManagers();
    // Closes the feed, drops what it queued, and wants it again when a
    // server is set.
    void RestartFeed();
    void KeepFeed(uint32_t now);
    void ReadFeed();
    void DrainFeed();
    // Tick steps.
    bool CheckLiveDatabase(uint32_t now);
    bool PollEventData(uint32_t now);
    // The next slice of a competitors' reload the poll began, or a share of
    // the copy it replaced freed; true when the new copy replaced the old one
    // and the classification was built again.
    bool StepCompetitorReload();
    void PollRoundResults(uint32_t now);
    void UpdateLists();
    void HoldFinished();
    void TurnPage(uint32_t now);
    void Tick(uint32_t now);
    // Feed lines.
    void ApplyInfos(TKVDbCustomTimeInfos& infos, int bib, const TFeedFields& fields, int first);
    void UpdateRanked(int bib);
    void StartHeat();
    void StartParallel();
    TKVDbCustomTimeInfos* ParallelRunInfos(int run) const;
    int ParallelRunCount() const;
    // Classification steps.
    void MakeClassification(int choice);
    void ApplyFilter(bool on, const WideString& text);
    void FindWidestZone();
    int ZoneValue(const char* key, int column) const;
};

// The process-wide mediator, made at the first call.
TMediator* GetMediatorInstance();
// Releases the process-wide parameters object, then deletes the mediator.
void ReleaseMediatorInstance();
