#pragma once
// Bounded retries of reads and writes that met the timing program's lock.
//
// The timing program writes the shared files while the display reads them;
// SQLite then answers "busy" or "locked" after its 100 ms timeout, and a
// later try may pass. Any other failure (a malformed statement, a read-only
// file, a refused duplicate) would fail again, so it ends the tries at once.
// Every loop here stops after a fixed number of tries; the caller traces
// giving up.
#include <cstdint>

#include "platform/rtl/clock.h"
#include "racedb/kvdb.h"

// How many tries, and the pause after a try that met the lock.
struct TKVDbRetryLimit {
    int Tries = 1;
    uint32_t PauseMs = 0;
    // Pause after the last failed try too, so a caller that gives up has
    // waited as long as one that tries once more.
    bool PauseAfterLast = false;
};

// Whether the failure is the other program's lock (SQLite's busy or locked).
bool IsDbBusy(const TKVDbException& error);

// Calls attempt until it returns without a TKVDbException, at most
// limit.Tries times, again only after a busy failure. False when it gave up,
// with the last failure's message in failure. Other exceptions pass to the
// caller.
template <class Attempt>
bool TryWhileBusy(const TKVDbRetryLimit& limit, WideString& failure, Attempt&& attempt) {
    for (int done = 1;; ++done) {
        try {
            attempt();
            return true;
        } catch (const TKVDbException& error) {
            const bool busy = IsDbBusy(error);
            const bool again = busy && done < limit.Tries;
            if (busy && (again || limit.PauseAfterLast)) Sleep(limit.PauseMs);
            if (again) continue;
            failure = error.GetMessage();
            return false;
        }
    }
}
