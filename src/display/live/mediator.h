#pragma once
// TMediator: the object between the timing program and the board (the main
// window's; tests make their own). It follows the live database Online.kvdb of the live directory
// (which event and heat are live), loads that event's tables and the
// classification shown, and reads the timing PC's feed into the lists, the
// device clock and the ranking pages of its board state, which the modules
// read (GetBoard) and change only through its methods.
//
// Everything runs on the main thread: the main window's timer calls
// MediatorTick with the tick count every 100 ms; the first tick runs every
// check. A reopening of the live event drops the feed's queued frames.
//
// It reads the event through the parameters object it is given (the
// program's is the process-wide one), which must outlive it.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "display/live/board_state.h"
#include "display/live/feed_link.h"
#include "display/live/tick_deadline.h"

class TKVDb;
class TKVDbCustomTimeInfos;
class TParameters;
struct TFeedFields;

// The operator's choice of the classification shown (F5): a choice code (0
// follows the timing program's timing parameters, 1 the heat, 2 the event,
// 2 + n intermediate n) and a competitor filter.
struct TClassificationChoice {
    int Code = 0;
    bool FilterActive = false;
    WideString FilterText; // the filter in its text form; its first line is its name
};

class TMediator {
public:
    // Periods of the tick's checks, in ms.
    static constexpr uint32_t kDbCheckPeriod = 10276;
    static constexpr uint32_t kReloadPeriod = 20523;
    static constexpr uint32_t kRoundPollPeriod = 10023;
    // The time of one tick, from its start, that its work may fill: a wait
    // on a locked file ends there, and the feed's grown share with it.
    static constexpr uint32_t kTickBudgetMs = 40;
    // Waits on locked or unreadable files one tick may take (a busy wait or
    // a pause between tries); the rest of its checks give up at once.
    static constexpr int kWaitsPerTick = 1;
    // An old event's conversion takes its parts (its competitors' rows a
    // hundred at a time, then its timing points) one after the other for
    // this much of a tick, from its start, and at most this many steps a
    // tick. While it lasts the board shows only the conversion's message, so
    // the tick's budget for the feed and the lists does not hold: the points
    // fill most of the timer's period, and the commit, the feed's share and
    // the event loop (keys, painting) have the rest. A tick that runs past
    // the period (a slow commit) is followed by the next at once, the event
    // loop having taken the keys between the two.
    static constexpr uint32_t kConversionBudgetMs = 85;
    static constexpr int kConversionStepsPerTick = 100;
    // A conversion that failed is said on the board and in the board's log,
    // and tried again this long after, on the tick's clock: never at once,
    // which would hold the board and the file in a loop.
    static constexpr uint32_t kConversionRetryMs = 60000;

    explicit TMediator(TParameters& parameters);
    TMediator(const TMediator&) = delete;
    TMediator& operator=(const TMediator&) = delete;
    ~TMediator();

    // --- live directory, host and event ---------------------------------
    void SetEventDirectoryAndServer(const WideString& directory, const AnsiString& host);
    const WideString& GetEventDirectory() const { return EventDirectory; }
    const AnsiString& GetServer() const { return Server; }
    bool IsServerEditable() const { return true; }
    // The feed's port (5409); tests give another.
    void SetFeedPort(int port) { Feed.SetPort(port); }
    const TFeedLink& GetFeedLink() const { return Feed; }
    void OpenOnlineEvent();
    // Drops the event's tables and rankings (the event they were read from
    // is being closed).
    void ReleaseEventTables();

    // What the board shows; the modules read it, the mediator writes it.
    const TBoardState& GetBoard() const { return Board; }

    // --- paging and grid rows -------------------------------------------
    void SetRankingPaging(int maxPages, int firstPageMs, int pageMs);
    // A page chosen by hand (Page Up, Page Down): its time starts again and
    // the classification grids repaint.
    void ShowPage(int page);
    // The bib F3 looks for, painted as found; the classification grids repaint.
    void SetFoundBib(int bib);
    void GetRankingPaging(int& maxPages, int& firstPageMs, int& pageMs) const;
    void SetSpeakerMode(bool on) { Board.SpeakerMode = on; }
    bool IsSpeakerMode() const { return Board.SpeakerMode; }
    void ClearGridRowCounts();
    static void ListGridTypes(std::map<int, WideString>& types);
    void SetGridRowCount(int kind, int rows);

    // --- classification -------------------------------------------------
    void ReloadClassification();
    // -1 before the first, 0 or 1 heat, 2 event, 2 + n intermediate n.
    int GetCurrentChoice() const { return CurrentChoice; }
    // Whether the operator may choose now: an event loaded with its time
    // infos, not a parallel one.
    bool CanChooseClassification() const;
    // The choices offered, by code: 0 "= " and the timing program's name,
    // 1 the heat, 2 the event, 2 + n intermediate n of the event.
    std::map<int, WideString> GetClassificationChoices() const;
    // The operator's choice as it stands in the F5 window while it is open:
    // the next rebuild (the tick's) shows it.
    void SetChosenClassification(const TClassificationChoice& choice) {
        ChosenClassification = choice;
    }
    // The operator's choice once the F5 window is closed: the ranking turns
    // to page 1, whose time starts again, and is built again.
    void ChooseClassification(const TClassificationChoice& choice);
    const TClassificationChoice& GetChosenClassification() const { return ChosenClassification; }

    // --- tick and feed --------------------------------------------------
    // One step of the live work; now is the platform tick count. An
    // exception is traced and ends the step: false then, and the caller
    // refreshes no module this time.
    bool MediatorTick(uint32_t now);
    // One frame of the feed (with its line feed). stop is set after a time
    // (T line) so that the caller reads no further frame in this tick.
    void ParseFeedLine(AnsiString& line, bool& stop);
    // The lists as the last R and F lines gave them, shown at the next tick,
    // and the finish times of the F lines.
    const TKVList2<int>& GetPendingRunningList() const { return PendingRunningList; }
    const TKVList2<int>& GetPendingFinishedList() const { return PendingFinishedList; }
    const std::unordered_map<int, int>& GetFinishTimes() const { return FinishTimes; }
    // When the live database check and the event data poll run next.
    uint32_t GetNextDbCheck() const { return DbCheckDeadline.At; }
    uint32_t GetNextReload() const { return ReloadDeadline.At; }

    // --- names -----------------------------------------------------------
    static WideString GetProgramName() { return u"Brivana"; }
    static WideString GetProgramVersion() { return u"2.22"; }
    static int32_t GetBuildDate();
    static WideString GetTimingProgramName() { return u"Alvestro"; }
    static WideString GetDefaultEventsDirectory() { return u"C:\\Alvestro\\Events"; }

private:
    friend class TFeedLineHandlers; // the feed's line kinds (mediator_feed_lines.cpp)
    // The one door for tests that paint a kind of event no race of theirs
    // makes (a parallel round of given duels, more intermediates):
    // tests/display/board_access.h. Nothing else writes the board.
    friend struct TMediatorTestAccess;

    bool ReadLiveEvent(int& event);
    void LoadEventTables();
    void FinishOpening();
    void ContinueConversion(uint32_t now);
    void ConversionFailed(uint32_t now, const WideString& failure);
    bool RetryConversion(uint32_t now);
    void ConversionDeclined();
    void MakeRoundManagers();
    void Tick(uint32_t now);
    bool CheckLiveDatabase(uint32_t now);
    bool PollEventData(uint32_t now);
    bool StepCompetitorReload();
    void PollRoundResults(uint32_t now);
    void UpdateLists();
    void HoldFinished();
    void TurnPage(uint32_t now);
    void ApplyInfos(TKVDbCustomTimeInfos& infos, int bib, const TFeedFields& fields, int first);
    void UpdateRanked(int bib);
    void StartHeat();
    void StartParallel();
    TKVDbCustomTimeInfos* ParallelRunInfos(int run) const;
    int ParallelRunCount() const;
    void MakeClassification(int choice);
    void ApplyFilter(bool on, const WideString& text);
    void FindWidestZone();

    WideString EventDirectory;
    AnsiString Server;
    TParameters& Parameters; // the event's parameters object, given
    std::unique_ptr<TKVDb> OnlineDb;
    // After the live database: its parameters, in the board, go first.
    TBoardState Board;
    TClassificationChoice ChosenClassification;
    int CurrentChoice = -1;
    bool InterRankingDiscipline = false;
    TFeedLink Feed;
    TKVList2<int> PendingFinishedList;
    TKVList2<int> PendingRunningList;
    std::unordered_map<int, int> FinishTimes; // bib -> device ms
    int FinishHoldTime = 5500;
    // The live event must be opened again at the next database check: its
    // last opening failed for a reason other than what the live database
    // says (the event file locked or missing).
    bool OpenPending = false;
    TTickDeadline DbCheckDeadline;
    TTickDeadline ReloadDeadline;
    TTickDeadline ParallelPollDeadline;
    TTickDeadline SkicrossPollDeadline;
    TTickDeadline ConversionRetry;
    // The main files of the old events whose conversion the operator
    // declined that the log has: one line each, as one question a run.
    std::set<WideString> DeclinedLogged;
    int LiveEvent = 0;      // the event the live database named at the last opening
    uint64_t TickStart = 0; // clock of the tick in progress at its start
};
