// The feed's lines and what each does to the mediator. Feed values go into
// the heat's time infos in memory only, never into the event database. A
// line whose time infos (or parallel run) are missing changes nothing.
#include "display/feed_fields.h"
#include "display/mediator.h"
#include "event/db_time_infos.h"
#include "rankings/kv_classification.h"

namespace {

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

void TMediator::ParseFeedLine(AnsiString& line, bool& stop) {
    if (line.empty()) return;
    line.pop_back();
    const TFeedFields fields(line);
    const std::string_view type = fields.Text(1);
    const std::string_view whole(line);
    if (type == "I") {
        if (!Board.HeatTimeInfos) return;
        const int bib = fields.Number(2);
        if (bib == 0) return;
        ApplyInfos(*Board.HeatTimeInfos, bib, fields, 3);
        UpdateRanked(bib);
    } else if (type == "T") {
        const int bib = fields.Number(2);
        if (bib == 0 || !Board.HeatTimeInfos) return;
        Board.HeatTimeInfos->SetStorageMode(2);
        Board.HeatTimeInfos->Insert(bib);
        const int start = fields.Number(3);
        if (start != 0) Board.StartReferences[bib] = start;
        Board.HeatTimeInfos->SetInter(bib, 1, fields.Number(4));
        Board.HeatTimeInfos->SetTime(bib, fields.Number(5));
        UpdateRanked(bib);
        stop = true;
    } else if (whole.starts_with("START_I")) {
        StartHeat();
    } else if (type == "P") {
        const int run = fields.Number(2);
        TKVDbCustomTimeInfos* target = Board.IsParallel
                                           ? ParallelRunInfos(run)
                                           : (run == 1 ? Board.HeatTimeInfos.get() : nullptr);
        const int bib = fields.Number(3);
        if (!target || bib == 0) return;
        ApplyInfos(*target, bib, fields, 4);
        UpdateRanked(bib);
    } else if (whole.starts_with("START_P")) {
        if (Board.IsParallel)
            StartParallel();
        else
            StartHeat();
    } else if (type == "S") {
        Board.AtStartList.Clear();
        ForEachBib(fields, 2, 1, [this](int bib, int) {
            Board.AtStartList.Add(bib);
            Board.StartReferences[bib] = 0;
        });
        ++Board.GridCounters[gkAtStart];
    } else if (type == "R") {
        PendingRunningList.Clear();
        ForEachBib(fields, 2, 2, [&](int bib, int n) {
            PendingRunningList.Add(bib);
            Board.StartReferences[bib] = fields.Number(n + 1);
        });
    } else if (type == "F") {
        PendingFinishedList.Clear();
        ForEachBib(fields, 2, 2, [&](int bib, int n) {
            PendingFinishedList.Add(bib);
            FinishTimes[bib] = fields.Number(n + 1);
        });
    } else if (type == "SYNC") {
        Board.Synchro.SetActive(true);
        Board.Synchro.AddSampleMs(fields.Number(2));
    }
}

// Every column of the bib from field `first` on, written at once: a short
// line sets the columns it does not carry to 0 or the empty text.
void TMediator::ApplyInfos(TKVDbCustomTimeInfos& infos, int bib, const TFeedFields& fields,
                           int first) {
    infos.SetStorageMode(2);
    infos.Insert(bib);
    TKVTimeInfoValues values;
    const int columns = infos.GetInfoCount();
    for (int k = 1; k <= columns; ++k)
        values.emplace(k, AnsiString(fields.Text(first + k - 1)));
    infos.SetInfos(bib, values);
}

void TMediator::UpdateRanked(int bib) {
    if (Board.HeatClassification) Board.HeatClassification->Update(bib);
    if (Board.ShownClassification) Board.ShownClassification->Update(bib);
    ++Board.GridCounters[gkClassification];
}

// A heat (re)starts: its time infos are forgotten and the rankings emptied;
// the classification grids repaint at once.
void TMediator::StartHeat() {
    if (!Board.HeatTimeInfos) return;
    Board.HeatTimeInfos->SetStorageMode(2);
    Board.HeatTimeInfos->DeleteAll();
    if (Board.HeatClassification) Board.HeatClassification->Build();
    if (Board.ShownClassification) Board.ShownClassification->Build();
    ++Board.GridCounters[gkClassification];
}

void TMediator::StartParallel() {
    const int runs = ParallelRunCount();
    for (int run = 1; run <= runs; ++run) {
        TKVDbCustomTimeInfos* infos = ParallelRunInfos(run);
        if (!infos) break;
        infos->SetStorageMode(2);
        infos->DeleteAll();
    }
    ++Board.GridCounters[gkClassification];
}
