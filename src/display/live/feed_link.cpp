#include "display/live/feed_link.h"

#include <algorithm>
#include <utility>

#include "platform/rtl/clock.h"

TFeedLink::TFeedLink(std::unique_ptr<TFeedLineSource> source)
    : FeedSource(source ? std::move(source) : std::make_unique<TSocketLineSource>()) {}

void TFeedLink::SetHost(const AnsiString& host, uint32_t now) {
    Host = host;
    HostChanged = now;
    HostSettled = false;
}

void TFeedLink::Restart() {
    FeedSource->Close();
    Drain();
    Wanted = !Host.empty();
    Attempted = false;
    RetryDelay = 0;
    Share = 1;
    Due = TTickDeadline();
}

// Frames of the connection that was just closed belong to the event being
// replaced: they are read and dropped.
void TFeedLink::Drain() {
    AnsiString frame;
    while (FeedSource->ReadFrame(frame)) {}
}

void TFeedLink::Keep(uint32_t now) {
    if (!Wanted) return;
    const TFeedState state = FeedSource->State();
    if (state == TFeedState::Connected) {
        RetryDelay = 0;
        return;
    }
    if (state == TFeedState::Connecting) return;
    if (Attempted) {
        // The connection failed or dropped: wait 2 s, 4, 8, then 10 each time.
        Attempted = false;
        RetryDelay = RetryDelay == 0 ? kFirstRetry : std::min(RetryDelay * 2, kLongestRetry);
        Due.Next(now, RetryDelay - 1);
    }
    if (!HostSettled) {
        if (static_cast<int32_t>(now - HostChanged) < static_cast<int32_t>(kHostSettle)) return;
        HostSettled = true;
    }
    if (!Due.IsDue(now)) return;
    Attempted = true;
    if (FeedSource->Open(Host, Port)) ++Connections;
}

// Reads until a time line, within the tick's share: a peer that sends
// other lines as fast as it can never holds the one thread. A share used up
// with lines still waiting doubles the next tick's (a backlog drains in
// seconds, not minutes); its time never runs past the tick's budget, beyond
// the base share every tick keeps. A tick that empties the link goes back
// to the base share.
void TFeedLink::Read(uint64_t budgetEnd, const TLineHandler& onLine) {
    const uint64_t start = GetTickCount64();
    const uint64_t budgetLeft = start >= budgetEnd ? 0 : budgetEnd - start;
    const uint64_t grown = std::min<uint64_t>(uint64_t{kMsPerTick} * Share, kMaxMsPerTick);
    const uint64_t msShare = std::max<uint64_t>(kMsPerTick, std::min(grown, budgetLeft));
    const int lineShare = kLinesPerTick * Share;
    AnsiString frame;
    bool stop = false;
    for (int lines = 0; !stop; ++lines) {
        if (lines >= lineShare || GetTickCount64() - start >= msShare) {
            Share = std::min(Share * 2, kMaxShare);
            return;
        }
        if (!FeedSource->ReadFrame(frame)) {
            Share = 1;
            return;
        }
        // The tail of a line too long for the link is no line of its own.
        if (!FeedSource->IsTailFrame()) onLine(frame, stop);
    }
}
