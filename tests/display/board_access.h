#pragma once
// The mediator's board, writable, for the tests that paint what no race of
// the fixtures gives: a round the test lays out (given duels, a ski-cross
// heat of a given size), a round event without its round, more
// intermediates than a fixture's runs carry. Everything else changes the
// board as the program does, through the mediator's methods, the live
// database and the feed.
#include "display/live/mediator.h"

struct TMediatorTestAccess {
    static TBoardState& Board(TMediator& m) { return m.Board; }
};

namespace testsupport {

inline TBoardState& FakeBoard(TMediator& m) { return TMediatorTestAccess::Board(m); }

} // namespace testsupport
