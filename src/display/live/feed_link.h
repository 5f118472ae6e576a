#pragma once
// TFeedLink: the connection to the timing PC's feed, as the mediator's tick
// keeps it. It is opened once the host has stayed the same for a second,
// and after a failure or a drop again after 2, 4, 8 and then every 10
// seconds. A restart closes it and drops the frames it had queued (they
// belong to the live event being reopened).
//
// Each tick reads a share of the queued lines: at most kLinesPerTick lines
// and kMsPerTick ms of the clock, and never beyond a time line. While lines
// are left after a tick, the next one's share doubles, up to kMaxShare times
// this and kMaxMsPerTick (and within the tick's budget), so a flood drains
// in seconds and still leaves the window its repaint within 50 ms.
//
// The lines come from a TFeedLineSource: the TCP connection on the board, a
// scripted source in tests.
#include <cstdint>
#include <functional>
#include <memory>

#include "display/live/feed_line_source.h"
#include "display/live/tick_deadline.h"
#include "platform/rtl/string_types.h"

class TFeedLink {
public:
    static constexpr int kPort = 5409;
    // The host must stay the same this long before a connection; a failed
    // or dropped connection waits 2 s, 4, 8, then 10 s each time.
    static constexpr uint32_t kHostSettle = 1000;
    static constexpr uint32_t kFirstRetry = 2000;
    static constexpr uint32_t kLongestRetry = 10000;
    static constexpr int kLinesPerTick = 1000;
    static constexpr uint32_t kMsPerTick = 5;
    static constexpr int kMaxShare = 64;
    static constexpr uint32_t kMaxMsPerTick = 25;

    // One frame with its line feed; stop set ends this tick's reading.
    using TLineHandler = std::function<void(AnsiString& line, bool& stop)>;

    // The feed over TCP unless another source is given.
    explicit TFeedLink(std::unique_ptr<TFeedLineSource> source = nullptr);

    // The port (5409); tests give another.
    void SetPort(int port) { Port = port; }
    // Another host (empty: no feed), taken once it stayed kHostSettle after now.
    void SetHost(const AnsiString& host, uint32_t now);
    // Closes the link, drops what it queued, and wants it again when a host is set.
    void Restart();
    // Opens the link when it is wanted, closed and due; notes a failure or a drop.
    void Keep(uint32_t now);
    // Hands the queued lines to onLine, within the tick's share; budgetEnd is
    // the clock (GetTickCount64) at which the tick's own budget ends.
    void Read(uint64_t budgetEnd, const TLineHandler& onLine);

    bool IsWanted() const { return Wanted; }
    // Connections opened, for the board's diagnostics.
    uint32_t GetConnections() const { return Connections; }
    const TFeedLineSource& Source() const { return *FeedSource; }

private:
    void Drain();

    std::unique_ptr<TFeedLineSource> FeedSource;
    AnsiString Host;
    int Port = kPort;
    bool Wanted = false;      // a connection to Host is wanted
    bool Attempted = false;   // Open was called since the last restart
    uint32_t HostChanged = 0; // tick of the last host change
    bool HostSettled = true;
    TTickDeadline Due; // the next attempt, once a failure set it
    uint32_t RetryDelay = 0;
    uint32_t Connections = 0;
    int Share = 1; // times the base share the next tick may read
};
