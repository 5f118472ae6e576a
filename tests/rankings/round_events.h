#pragma once
// Parallel and ski-cross events of the fixtures opened for the rankings'
// tests, with the standard race beside them as their qualifying event 2.
#include "event/event_tables.h"

namespace testsupport {

// One round (heat 1 of a one-heat event) made of the lines and results given.
inline fixtures::Race OneRound(fixtures::Race race, fixtures::Round round) {
    race.Rounds = {std::move(round)};
    race.Parameters.Set("HEAT_NUMBER", 1);
    return race;
}

class RoundEvent : public EventTables {
public:
    explicit RoundEvent(const fixtures::Race& race, bool withQualifying = true)
        : EventTables(race) {
        if (withQualifying) fixtures::WriteRace(Start.Events(), fixtures::QualifyingRace());
    }
};

} // namespace testsupport
