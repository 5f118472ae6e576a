// The feed connection as the tick keeps it: opened once the host has stayed
// the same for a second, again after a failure or a drop with growing pauses,
// and emptied of what it queued when the live event is reopened.
#include <algorithm>

#include "display/mediator.h"
#include "netlink/async_socket_layers.h"
#include "platform/rtl/clock.h"

void TMediator::RestartFeed() {
    FeedSocket.Close();
    DrainFeed();
    FeedWanted = !Server.empty();
    FeedAttempted = false;
    FeedConnected = false;
    FeedRetryDelay = 0;
    FeedShare = 1;
    FeedDue = TTickDeadline();
}

// Frames of the connection that was just closed belong to the event being
// replaced: they are read and dropped.
void TMediator::DrainFeed() {
    AnsiString frame;
    while (FeedSocket.ReadFrame(frame)) {}
}

void TMediator::KeepFeed(uint32_t now) {
    if (!FeedWanted) return;
    const TSocketState state = FeedSocket.Engine()->Socket()->State();
    if (state == wsConnected) {
        FeedConnected = true;
        FeedRetryDelay = 0;
        return;
    }
    if (state != wsClosed) return; // still connecting
    if (FeedAttempted) {
        // The connection failed or dropped: wait 2 s, 4, 8, then 10 each time.
        FeedAttempted = false;
        FeedRetryDelay =
            FeedRetryDelay == 0 ? kFeedFirstRetry : std::min(FeedRetryDelay * 2, kFeedLongestRetry);
        FeedDue.Next(now, FeedRetryDelay - 1);
    }
    if (!FeedHostSettled) {
        if (static_cast<int32_t>(now - FeedHostChanged) < static_cast<int32_t>(kFeedHostSettle))
            return;
        FeedHostSettled = true;
    }
    if (!FeedDue.IsDue(now)) return;
    FeedSocket.SetConnection(Server, FeedPort, 0);
    FeedSocket.SetFrameFormat("", "\n", 0);
    FeedAttempted = true;
    FeedConnected = false;
    if (FeedSocket.Open()) ++FeedConnections;
}

// Reads until a time line, within the tick's share: a peer that sends
// other lines as fast as it can never holds the one thread. A share used up
// with lines still waiting doubles the next tick's (a backlog drains in
// seconds, not minutes); its time never runs past the tick's budget, beyond
// the base share every tick keeps. A tick that empties the link goes back
// to the base share.
void TMediator::ReadFeed() {
    const uint64_t start = GetTickCount64();
    const uint64_t spent = start - TickStart;
    const uint64_t budgetLeft = spent >= kTickBudgetMs ? 0 : kTickBudgetMs - spent;
    const uint64_t grown =
        std::min<uint64_t>(uint64_t{kFeedMsPerTick} * FeedShare, kFeedMaxMsPerTick);
    const uint64_t msShare = std::max<uint64_t>(kFeedMsPerTick, std::min(grown, budgetLeft));
    const int lineShare = kFeedLinesPerTick * FeedShare;
    AnsiString frame;
    bool stop = false;
    for (int lines = 0; !stop; ++lines) {
        if (lines >= lineShare || GetTickCount64() - start >= msShare) {
            FeedShare = std::min(FeedShare * 2, kFeedMaxShare);
            return;
        }
        if (!FeedSocket.ReadFrame(frame)) {
            FeedShare = 1;
            return;
        }
        // The tail of a line too long for the link is no line of its own.
        if (!FeedSocket.IsTailFrame()) ParseFeedLine(frame, stop);
    }
}
