#pragma once
// Event rankings over heats held in memory: per heat a time-infos table of
// its own (memory only, no test framework needed) ranked by time or by speed, added as used heats.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "event/db_time_infos.h"
#include "racedb/kvdb.h"
#include "rankings/event_classification.h"
#include "rankings/heat_speed_classification.h"
#include "rankings/heat_time_classification.h"
#include "support/temp_dir.h"

namespace testsupport {

class EventHeats {
public:
    EventHeats() {
        if (!Db.Open(Dir.Wide("event.kvdb"), true)) throw std::runtime_error("event.kvdb");
    }

    std::unique_ptr<TDbTimeInfos> NewInfos(int heat) {
        auto infos = std::make_unique<TDbTimeInfos>(
            0, "TTIMEINFOS_HEAT" + std::to_string(heat) + "_" + std::to_string(++mTables), heat, 3);
        infos->SetDb(&Db);
        infos->Create();
        infos->UpdateCache();
        infos->SetStorageMode(TKVDbCustomTimeInfos::kMemoryOnly);
        infos->SetTimePrecision(5);
        infos->SetSpeedPrecision(3);
        return infos;
    }

    // One result of a bib in a heat: a time (or speed) of 0 is no result.
    static void SetResult(TKVDbTimeInfos& infos, int bib, int64_t value, bool speed) {
        infos.SetStatus(bib, 0);
        if (speed) {
            infos.SetSpeed(bib, 1, static_cast<int>(value));
            infos.SetTime(bib, value == 0 ? 0 : 60000);
        } else {
            // Values past the int range are a time plus a penalty.
            const int64_t time = std::min<int64_t>(value, 2000000000);
            infos.SetTime(bib, static_cast<int>(time));
            infos.SetPenalty(bib, static_cast<int>(value - time));
        }
    }

    static std::unique_ptr<THeatClassification> NewHeatRanking(bool speed) {
        if (speed) return std::make_unique<THeatSpeedClassification>();
        return std::make_unique<THeatTimeClassification>();
    }

    static std::unique_ptr<TEventClassification> NewEventRanking(bool speed) {
        if (speed) return std::make_unique<TEventSpeedClassification>();
        return std::make_unique<TEventTimeClassification>();
    }

    // Heats 1 .. results[b].size() used; results[b] are bib b + 1's values.
    std::unique_ptr<TEventClassification> Ranking(int type, bool speed, int heats,
                                                  const std::vector<std::vector<int64_t>>& results,
                                                  int disciplineType = 0) {
        auto ranking = NewEventRanking(speed);
        ranking->SetRules(type, disciplineType, heats + 1, false);
        for (int heat = 1; heat <= heats; ++heat) {
            auto infos = NewInfos(heat);
            for (size_t b = 0; b < results.size(); ++b)
                SetResult(*infos, static_cast<int>(b) + 1,
                          results[b][static_cast<size_t>(heat - 1)], speed);
            ranking->AddUsedHeat(heat, std::move(infos), NewHeatRanking(speed));
        }
        return ranking;
    }

    TempDir Dir;
    TKVDb Db;

private:
    int mTables = 0;
};

} // namespace testsupport
