/*
 * Decides whether a failed database operation may wait and try again. TKVDbRetry bounds one
 * operation by elapsed time and by number of tries, and asks TakeWait before each pause; TakeWait
 * charges the current TKVDbWaitBudget, if any. The current budget, the bound and the wait counter
 * are plain globals without locking.
 */
#include "racedb/kvdb_retry.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "platform/rtl/clock.h"

namespace {

constexpr uint32_t kPauseMs = 20;
uint32_t gRetryBoundMs = 2000;
TKVDbWaitBudget* gBudget = nullptr;
uint64_t gWaits = 0;

} // namespace

TKVDbWaitBudget::TKVDbWaitBudget(int waits, uint32_t milliseconds, TScope scope)
    : FPrevious(gBudget), FInstalled(gBudget == nullptr || scope == TScope::Own), FLeft(waits),
      FTimed(milliseconds != kNoTimeBound) {
    if (FTimed) FEnd = GetTickCount64() + milliseconds;
    // A joined budget is never installed, so its own allowance goes unused and its destructor
    // leaves gBudget alone. Installed ones must end in reverse order of their making.
    if (FInstalled) gBudget = this;
}

TKVDbWaitBudget::TOperatorWait::TOperatorWait() : FBudget(gBudget), FStart(GetTickCount64()) {}

TKVDbWaitBudget::TOperatorWait::~TOperatorWait() {
    // The pointer is compared with gBudget before it is followed, as the budget may have ended
    // meanwhile.
    if (FBudget && FBudget == gBudget && FBudget->FTimed)
        FBudget->FEnd += GetTickCount64() - FStart;
}

TKVDbWaitBudget::~TKVDbWaitBudget() {
    if (FInstalled) gBudget = FPrevious;
}

uint32_t TKVDbWaitBudget::TimeLeft() const {
    if (!FTimed) return kNoTimeBound;
    const uint64_t now = GetTickCount64();
    return now >= FEnd ? 0 : static_cast<uint32_t>(std::min<uint64_t>(FEnd - now, kNoTimeBound));
}

bool TKVDbWaitBudget::TakeWait() {
    if (gBudget) {
        if (gBudget->FLeft <= 0 || gBudget->TimeLeft() == 0) return false;
        --gBudget->FLeft;
    }
    ++gWaits;
    return true;
}

uint32_t TKVDbWaitBudget::PauseFor(uint32_t wanted) {
    return gBudget ? std::min(wanted, gBudget->TimeLeft()) : wanted;
}

uint64_t TKVDbWaitBudget::GetWaitCount() { return gWaits; }

bool IsBusyOrLocked(const TKVDbException& failure) {
    return failure.GetCode() == SQLITE_BUSY || failure.GetCode() == SQLITE_LOCKED;
}

uint32_t GetRetryBound() { return gRetryBoundMs; }

uint32_t SetRetryBound(uint32_t milliseconds) { return std::exchange(gRetryBoundMs, milliseconds); }

TKVDbRetry::TKVDbRetry() : FStart(GetTickCount64()), FBound(gRetryBoundMs) {}

bool TKVDbRetry::Again(const TKVDbException& failure) {
    if (!IsBusyOrLocked(failure)) return false;
    const uint64_t elapsed = GetTickCount64() - FStart;
    // With 2000 ms and pauses of 20 ms, FTries may reach 100, so at most 100 retries follow.
    // TakeWait comes last because it spends a wait.
    if (elapsed >= FBound || FTries > FBound / kPauseMs || !TKVDbWaitBudget::TakeWait())
        return false;
    const uint32_t pause = TKVDbWaitBudget::PauseFor(
        static_cast<uint32_t>(std::min<uint64_t>(kPauseMs, FBound - elapsed)));
    Sleep(pause);
    ++FTries;
    return true;
}
