#pragma once
// The mediator's board, writable, for the tests that paint a kind of event
// no race of the fixtures makes: a parallel round of given duels, a ski-cross
// heat, a filter's name, an event of more intermediates. Everything else
// changes the board as the program does, through the mediator's methods and
// the feed.
#include "display/mediator.h"

struct TMediatorTestAccess {
    static TBoardState& Board(TMediator& m) { return m.Board; }
};

namespace testsupport {

inline TBoardState& FakeBoard(TMediator& m) { return TMediatorTestAccess::Board(m); }

} // namespace testsupport
