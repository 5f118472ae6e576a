#pragma once
// TBoardState: what the board reads of the mediator. The modules get it as a
// const reference through their host (TDisplayHost::GetBoard): the lists of
// competitors at the start, on course and finished, the device clock, the
// classification shown and the event's tables, the change counters and the
// paging. Only the mediator writes it, from the live database, the feed and
// its tick; the key commands move the page and the found bib, and the window
// hands it its grids' rows, through the mediator's methods.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "foundation/kv_list.h"
#include "foundation/kv_synchro.h"
#include "platform/rtl/string_types.h"

class TDbTimeInfos;
class TKVClassification;
class TKVDbCompetitors;
class TKVDbParameters;
class TKVDbStartList;
class TParameters;
class TKVManageParallel;
class TKVManageSkicross;

// Grid kinds (the TYPE of a grid module).
enum TGridKind : int {
    gkClassification = 0,
    gkLastFinished = 1,
    gkRunningTimes = 2,
    gkAtStart = 3,
    gkStartList = 4
};

// The live event's tables and the rankings read from them, with one owner.
// Members are destroyed in the reverse of their order here: the rankings and
// round managers, which refer to the tables, go before them.
struct TEventTables {
    TEventTables();
    TEventTables(const TEventTables&) = delete;
    TEventTables& operator=(const TEventTables&) = delete;
    ~TEventTables();

    // Drops every table in the order of destruction (the event they were read
    // from is being closed).
    void Release();

    TKVDbCompetitors* CompetitorTable = nullptr; // owned by the parameters object
    std::unique_ptr<TKVDbParameters> TimingParams;
    std::unique_ptr<TKVDbStartList> HeatStartList;
    std::unique_ptr<TDbTimeInfos> HeatTimeInfos;
    std::unique_ptr<TKVManageParallel> ParallelManager;
    std::unique_ptr<TKVManageSkicross> SkicrossManager;
    std::unique_ptr<TKVClassification> HeatClassification;
    std::unique_ptr<TKVClassification> ShownClassification;

private:
    // Release's copy takes the tables; nothing else moves them.
    TEventTables(TEventTables&&) noexcept;
    TEventTables& operator=(TEventTables&&) = delete;
};

struct TBoardState {
    // Grid columns a layout may have: the event's own layout has at most
    // 109 (100 intermediates); a larger stored count is a damaged one.
    static constexpr int kMaxZoneCount = 128;
    // Rows of a parallel or ski-cross round: a round's start list never gets
    // more than 65,536 lines (with a title and an empty row a duel, 131,072
    // rows); a larger count comes from a damaged round or heat size.
    static constexpr int kMaxRoundRows = 1 << 18;

    TBoardState() = default;
    ~TBoardState() = default;
    TBoardState(const TBoardState&) = delete;
    TBoardState& operator=(const TBoardState&) = delete;

    // The event's parameters object the tables come from, for the board's
    // texts and time formats (its getters fill caches, hence not const).
    TParameters& GetParameters() const { return *Parameters; }
    // 0 when the bib has none.
    int GetStartReference(int bib) const;
    // Rank among the ranked competitors of the shown classification of the
    // same category (field 10) or sex (field 8); 0 when not ranked.
    int GetCategoryRank(int bib) const;
    int GetSexRank(int bib) const;

    // Grid kinds, the column layout ("zones") of the timing parameters, and
    // the counters through which the grids learn what changed.
    int GetClassificationGeneration() const { return Generation; }
    int GetGridChangeCounter(int kind) const;
    bool IsGridVisible() const { return true; }
    bool IsSpeakerGrid(int kind) const;
    int GetGridTotalRows(int kind) const;
    // The data rows of those that hold something (a rank, a start, a line of
    // a duel or heat): the rows a speaker grid keeps its view within.
    int GetGridFilledRows(int kind) const;
    int GetZoneCount() const;
    int GetZoneCode(int kind, int column) const;
    int GetZoneWidth(int kind, int column) const;
    int GetZoneAlign(int kind, int column) const;
    bool IsRankColumn(int kind, int column) const;
    bool IsBibColumn(int kind, int column) const;
    // Rows of the classification grid of a parallel (duels x (lanes + 2)) or
    // ski-cross (heats x (per heat + 2)) heat; 0 without a manager.
    int GetRoundRowCount() const;

    // Paging.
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
    // converted over the ticks (its competitors, then its timing points); it
    // loads once converted.
    bool ConvertingEvent = false;
    // The conversion's last step was refused by another program reading or
    // writing the event's file, and waits for the next tick.
    bool ConversionWaiting = false;
    // Why the live event's conversion failed; empty when it did not. It is
    // tried again after TMediator::kConversionRetryMs.
    WideString ConversionFailure;
    // The operator answered No to converting the live event (written before
    // 2.00): it stays closed, and the question comes back only at the board's
    // next start, the answer holding for the run.
    bool ConversionDeclined = false;
    // The live database's parameters (the medal column reads them).
    std::unique_ptr<TKVDbParameters> OnlineParameters;

    // The lists the tick shows, with the feed's start references.
    TKVList2<int> AtStartList;
    TKVList2<int> FinishedList;
    TKVList2<int> RunningList;
    std::unordered_map<int, int> StartReferences; // bib -> device ms
    int AtStartRowCount = 0;
    int RunningRowCount = 0;
    TKVSynchro Synchro;

    // Change counters.
    int Generation = 0;
    int GridCounters[4] = {0, 0, 0, 0};

    // The live event and its tables.
    int InterCount = 0;
    int CurrentHeat = 0;
    bool IsParallel = false;
    bool IsSkicross = false;
    TParameters* Parameters = nullptr; // set by the mediator for its life
    TEventTables Tables;
    WideString FilterName;
    int FoundBib = 0;
    int WidestZoneCode = 0;
};
