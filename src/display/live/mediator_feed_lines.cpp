// The feed's lines and what each does to the mediator. Feed values go into
// the heat's time infos in memory only, never into the event database. A
// line whose time infos (or parallel run) are missing changes nothing.
#include <string_view>

#include "display/live/feed_fields.h"
#include "display/live/mediator.h"
#include "event/db_time_infos.h"
#include "rankings/kv_classification.h"

namespace {

constexpr uint8_t kMemoryOnly = TKVDbCustomTimeInfos::kMemoryOnly;

// A list of bibs from field `first` on, `step` fields a bib, until bib 0.
template <typename Each>
void ForEachBib(const TFeedFields& fields, int first, int step, Each each) {
    for (int n = first;; n += step) {
        const int bib = fields.Number(n);
        if (bib == 0) return;
        each(bib, n);
    }
}

} // namespace

// One handler a line kind; they see the mediator's private state.
class TFeedLineHandlers {
public:
    using THandler = void (*)(TMediator& m, const TFeedFields& fields, bool& stop);
    // A kind is told by its first field, or by how the line begins.
    enum class TMatch { Field, Prefix };
    struct TKind {
        std::string_view Name;
        TMatch Match;
        THandler Handle;
    };

    // The line kinds in the order they are tried; the first that matches wins.
    // Sized by its entries: an entry left empty would match any line and
    // call no handler.
    static const TKind kKinds[];

private:
    // "I;bib;value 1;...": the time infos of a bib.
    static void Infos(TMediator& m, const TFeedFields& fields, bool&) {
        if (!m.Board.Tables.HeatTimeInfos) return;
        const int bib = fields.Number(2);
        if (bib == 0) return;
        m.ApplyInfos(*m.Board.Tables.HeatTimeInfos, bib, fields, 3);
        m.UpdateRanked(bib);
    }
    // "T;bib;start;inter1;time": a time, after which the tick reads no more.
    static void Time(TMediator& m, const TFeedFields& fields, bool& stop) {
        TBoardState& board = m.Board;
        const int bib = fields.Number(2);
        if (bib == 0 || !board.Tables.HeatTimeInfos) return;
        board.Tables.HeatTimeInfos->SetStorageMode(kMemoryOnly);
        board.Tables.HeatTimeInfos->Insert(bib);
        const int start = fields.Number(3);
        if (start != 0) board.StartReferences[bib] = start;
        board.Tables.HeatTimeInfos->SetInter(bib, 1, fields.Number(4));
        board.Tables.HeatTimeInfos->SetTime(bib, fields.Number(5));
        m.UpdateRanked(bib);
        stop = true;
    }
    static void HeatStart(TMediator& m, const TFeedFields&, bool&) { m.StartHeat(); }
    // "P;run;bib;value 1;...": the time infos of a bib in a run of a parallel heat.
    static void RunInfos(TMediator& m, const TFeedFields& fields, bool&) {
        const int run = fields.Number(2);
        TKVDbCustomTimeInfos* target =
            m.Board.IsParallel ? m.ParallelRunInfos(run)
                               : (run == 1 ? m.Board.Tables.HeatTimeInfos.get() : nullptr);
        const int bib = fields.Number(3);
        if (!target || bib == 0) return;
        m.ApplyInfos(*target, bib, fields, 4);
        m.UpdateRanked(bib);
    }
    static void ParallelStart(TMediator& m, const TFeedFields&, bool&) {
        if (m.Board.IsParallel)
            m.StartParallel();
        else
            m.StartHeat();
    }
    // "S;bib;bib;...": the competitors at the start.
    static void AtStart(TMediator& m, const TFeedFields& fields, bool&) {
        TBoardState& board = m.Board;
        board.AtStartList.Clear();
        ForEachBib(fields, 2, 1, [&board](int bib, int) {
            board.AtStartList.Add(bib);
            board.StartReferences[bib] = 0;
        });
        ++board.GridCounters[gkAtStart];
    }
    // "R;bib;start;...": the competitors on course, shown at the next tick.
    static void Running(TMediator& m, const TFeedFields& fields, bool&) {
        m.PendingRunningList.Clear();
        ForEachBib(fields, 2, 2, [&](int bib, int n) {
            m.PendingRunningList.Add(bib);
            m.Board.StartReferences[bib] = fields.Number(n + 1);
        });
    }
    // "F;bib;finish;...": the last finished, shown at the next tick.
    static void Finished(TMediator& m, const TFeedFields& fields, bool&) {
        m.PendingFinishedList.Clear();
        ForEachBib(fields, 2, 2, [&](int bib, int n) {
            m.PendingFinishedList.Add(bib);
            m.FinishTimes[bib] = fields.Number(n + 1);
        });
    }
    // "SYNC;time": the timing PC's clock now.
    static void Sync(TMediator& m, const TFeedFields& fields, bool&) {
        m.Board.Synchro.SetActive(true);
        m.Board.Synchro.AddSampleMs(fields.Number(2));
    }
};

const TFeedLineHandlers::TKind TFeedLineHandlers::kKinds[] = {
    {"I", TMatch::Field, &Infos},
    {"T", TMatch::Field, &Time},
    {"START_I", TMatch::Prefix, &HeatStart},
    {"P", TMatch::Field, &RunInfos},
    {"START_P", TMatch::Prefix, &ParallelStart},
    {"S", TMatch::Field, &AtStart},
    {"R", TMatch::Field, &Running},
    {"F", TMatch::Field, &Finished},
    {"SYNC", TMatch::Field, &Sync},
};

void TMediator::ParseFeedLine(AnsiString& line, bool& stop) {
    if (line.empty()) return;
    line.pop_back();
    const TFeedFields fields(line);
    const std::string_view type = fields.Text(1);
    for (const TFeedLineHandlers::TKind& kind : TFeedLineHandlers::kKinds) {
        const bool matches = kind.Match == TFeedLineHandlers::TMatch::Field
                                 ? type == kind.Name
                                 : std::string_view(line).starts_with(kind.Name);
        if (matches) {
            kind.Handle(*this, fields, stop);
            return;
        }
    }
}

// Every column of the bib from field `first` on, written at once: a short
// line sets the columns it does not carry to 0 or the empty text.
void TMediator::ApplyInfos(TKVDbCustomTimeInfos& infos, int bib, const TFeedFields& fields,
                           int first) {
    infos.SetStorageMode(kMemoryOnly);
    infos.Insert(bib);
    TKVTimeInfoValues values;
    const int columns = infos.GetInfoCount();
    for (int k = 1; k <= columns; ++k)
        values.emplace(k, AnsiString(fields.Text(first + k - 1)));
    infos.SetInfos(bib, values);
}

void TMediator::UpdateRanked(int bib) {
    if (Board.Tables.HeatClassification) Board.Tables.HeatClassification->Update(bib);
    if (Board.Tables.ShownClassification) Board.Tables.ShownClassification->Update(bib);
    ++Board.GridCounters[gkClassification];
}

// A heat (re)starts: its time infos are forgotten and the rankings emptied;
// the classification grids repaint at once.
void TMediator::StartHeat() {
    if (!Board.Tables.HeatTimeInfos) return;
    Board.Tables.HeatTimeInfos->SetStorageMode(kMemoryOnly);
    Board.Tables.HeatTimeInfos->DeleteAll();
    if (Board.Tables.HeatClassification) Board.Tables.HeatClassification->Build();
    if (Board.Tables.ShownClassification) Board.Tables.ShownClassification->Build();
    ++Board.GridCounters[gkClassification];
}

void TMediator::StartParallel() {
    const int runs = ParallelRunCount();
    for (int run = 1; run <= runs; ++run) {
        TKVDbCustomTimeInfos* infos = ParallelRunInfos(run);
        if (!infos) break;
        infos->SetStorageMode(kMemoryOnly);
        infos->DeleteAll();
    }
    ++Board.GridCounters[gkClassification];
}
