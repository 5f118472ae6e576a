#pragma once
// A parallel round given by its duels, for the grid tests: the first of each
// lane pair wins, in 60 s plus 1 s a bib, with a run-1 data value of 10 ms a
// bib.
#include <string>
#include <utility>
#include <vector>

#include "rankings/parallel_manager.h"

namespace testsupport {

class Duels : public TKVManageParallel {
public:
    explicit Duels(std::vector<std::pair<int, int>> duels) : FDuels(std::move(duels)) {}
    int GetDuelCount() const override { return static_cast<int>(FDuels.size()); }
    int GetRunCount() const override { return 1; }
    int GetCompetitorAt(int duel, int lane) const override {
        if (duel < 1 || duel > GetDuelCount() || lane < 1 || lane > 2) return 0;
        const auto& d = FDuels[static_cast<size_t>(duel - 1)];
        return lane == 1 ? d.first : d.second;
    }
    int GetWinner(int bib) const override {
        for (const auto& d : FDuels)
            if (bib == d.first || bib == d.second) return bib == d.first ? 1 : 2;
        return 0;
    }
    WideString GetWinnerText(int bib) const override { return GetWinner(bib) == 1 ? u"V" : u"D"; }
    int GetRunTime(int bib, int run) const override { return run == 1 ? 60000 + 1000 * bib : 0; }
    int GetRunData1(int bib, int run) const override { return run == 1 ? 10 * bib : 0; }

private:
    std::vector<std::pair<int, int>> FDuels;
};

} // namespace testsupport
