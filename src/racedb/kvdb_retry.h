#pragma once
// Bounded retries of database reads and table creations that another
// program's lock made fail. Only SQLite's busy and locked results are tried
// again, each try already waiting up to 100 ms in SQLite's busy wait, with a
// short pause between tries, until a time budget is spent (2,000 ms unless
// set otherwise); any other failure is final at once. The budget is read on
// the clock of platform/rtl/clock.h, and the tries are counted too, so the
// loop ends even on a clock that stands still.
#include <cstdint>

#include "platform/rtl/scoped_handler.h"
#include "racedb/kvdb.h"

// True when the failure is SQLite's busy or locked result: another connection
// holds the file or a table, and a later try may succeed.
bool IsBusyOrLocked(const TKVDbException& failure);

// The time budget of one retried operation, in milliseconds.
uint32_t GetRetryBound();
// Sets the budget; returns the previous one.
uint32_t SetRetryBound(uint32_t milliseconds);
// Sets the budget for the life of the guard.
using TScopedRetryBound = rtl::TScopedHandler<uint32_t, &SetRetryBound>;

// SQLite's busy wait of one statement on a file another connection holds, in
// milliseconds (100 unless set otherwise); sets it and returns the previous one.
uint32_t SetBusyWaitBound(uint32_t milliseconds);
using TScopedBusyWaitBound = rtl::TScopedHandler<uint32_t, &SetBusyWaitBound>;

// The waits on locked or unreadable files of one pass of the one thread
// (the board's tick): SQLite's busy wait of a statement or a pause between
// two tries is one wait. A budget allows a number of waits and, when given,
// a time from its making on the clock of platform/rtl/clock.h: the pass's
// own work and its waits share that time, so a wait never starts once it is
// spent and ends where it runs out. While a budget is current, the waits
// past its allowance are refused: the statement fails at once, the retry
// gives up, and the caller leaves the work to its next pass. A budget made
// while another is current joins it, unless it is made as its own: then it
// stands in for the current one until it ends (a commit's wait counted from
// the commit, whatever the pass spent before). Without a budget every wait is
// allowed whole (the retries keep their time bound).
class TKVDbWaitBudget {
public:
    static constexpr uint32_t kNoTimeBound = UINT32_MAX;
    enum class TScope { Join, Own };

    explicit TKVDbWaitBudget(int waits, uint32_t milliseconds = kNoTimeBound,
                             TScope scope = TScope::Join);
    ~TKVDbWaitBudget();
    TKVDbWaitBudget(const TKVDbWaitBudget&) = delete;
    TKVDbWaitBudget& operator=(const TKVDbWaitBudget&) = delete;

    // The operator's time inside a pass (a question on the screen): the
    // current budget's clock stands still for the life of the object, so the
    // work after the answer has the time that was left before the question.
    class TOperatorWait {
    public:
        TOperatorWait();
        ~TOperatorWait();
        TOperatorWait(const TOperatorWait&) = delete;
        TOperatorWait& operator=(const TOperatorWait&) = delete;

    private:
        TKVDbWaitBudget* FBudget;
        uint64_t FStart;
    };

    // Asked before each wait: true (and counted) when it may start.
    static bool TakeWait();
    // The part of a wanted pause that the current budget's time still
    // allows (0 once it is spent); the whole pause without a budget.
    static uint32_t PauseFor(uint32_t wanted);
    // The waits taken by the process so far.
    static uint64_t GetWaitCount();

private:
    uint32_t TimeLeft() const;

    TKVDbWaitBudget* FPrevious;
    bool FInstalled;
    int FLeft;
    uint64_t FEnd = 0; // clock tick where the time runs out
    bool FTimed;
};

// The state of one retried operation, from its first try.
class TKVDbRetry {
public:
    TKVDbRetry();
    // After a failed try: true, after a short pause, when the failure is busy
    // or locked and the budget is not spent; false when the caller gives up.
    bool Again(const TKVDbException& failure);

private:
    uint64_t FStart;
    uint32_t FBound;
    uint32_t FTries = 1;
};

// The operation's result; its last TKVDbException once retrying ends.
template <typename Operation> auto RetryWhileBusy(Operation operation) -> decltype(operation()) {
    TKVDbRetry retry;
    for (;;) {
        try {
            return operation();
        } catch (const TKVDbException& failure) {
            if (!retry.Again(failure)) throw;
        }
    }
}
