// The ranking factories of TParameters: the class each discipline gets and
// what is set on it before it is handed out.
#include "event/parameters.h"
#include "racedb/kvdb_start_list.h"
#include "rankings/event_classification.h"
#include "rankings/heat_inter_time_classification.h"
#include "rankings/heat_speed_classification.h"
#include "rankings/heat_time_classification.h"
#include "rankings/parallel_classification.h"

std::unique_ptr<THeatClassification> TParameters::CreateHeatClassification(int heat) {
    const int discipline = GetDiscipline();
    // A speed ranking keeps its own setting: ties allowed.
    if (IsSpeedDiscipline(discipline)) return std::make_unique<THeatSpeedClassification>();
    auto ranking = std::make_unique<THeatTimeClassification>();
    if (discipline == 21 || discipline == 31)
        ranking->SetLappedList(CreateLappedList(heat).release(), true);
    ranking->Init(*this);
    return ranking;
}

std::unique_ptr<TEventClassification> TParameters::CreateEventClassification(int heatCount) {
    std::unique_ptr<TEventClassification> ranking;
    const int discipline = GetDiscipline();
    if (IsParallelDiscipline(discipline) || IsSkicrossDiscipline(discipline))
        ranking = std::make_unique<TEventParallelClassification>();
    else if (IsSpeedDiscipline(discipline))
        ranking = std::make_unique<TEventSpeedClassification>();
    else
        ranking = std::make_unique<TEventTimeClassification>();
    ranking->Init(heatCount, *this);
    return ranking;
}

std::unique_ptr<THeatInterTimeClassification>
TParameters::CreateHeatInterClassification(int inter) {
    return std::make_unique<THeatInterTimeClassification>(inter);
}
