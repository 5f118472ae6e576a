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

TKVDbWaitBudget::TKVDbWaitBudget(int waits)
    : FPrevious(gBudget), FInstalled(gBudget == nullptr), FLeft(waits) {
    if (FInstalled) gBudget = this;
}

TKVDbWaitBudget::~TKVDbWaitBudget() {
    if (FInstalled) gBudget = FPrevious;
}

bool TKVDbWaitBudget::TakeWait() {
    if (gBudget) {
        if (gBudget->FLeft <= 0) return false;
        --gBudget->FLeft;
    }
    ++gWaits;
    return true;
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
    if (elapsed >= FBound || FTries > FBound / kPauseMs || !TKVDbWaitBudget::TakeWait())
        return false;
    Sleep(static_cast<uint32_t>(std::min<uint64_t>(kPauseMs, FBound - elapsed)));
    ++FTries;
    return true;
}
