#pragma once
// TFeedLineSource: where the feed link takes its lines. The board's source
// is the timing PC's TCP connection (TSocketLineSource, a TKVClientSocket
// framed at line feeds); a test gives a scripted one, so that the link's
// rules (retries, the host's settling, the tick's share) are driven by tick
// numbers alone.
#include <cstddef>

#include "netlink/kv_client_socket.h"
#include "platform/rtl/string_types.h"

enum class TFeedState { Closed, Connecting, Connected };

class TFeedLineSource {
public:
    TFeedLineSource() = default;
    TFeedLineSource(const TFeedLineSource&) = delete;
    TFeedLineSource& operator=(const TFeedLineSource&) = delete;
    virtual ~TFeedLineSource() = default;

    // Starts a connection to host:port; false when it could not even start.
    virtual bool Open(const AnsiString& host, int port) = 0;
    virtual void Close() = 0;
    virtual TFeedState State() const = 0;
    // The next complete frame with its line feed; false when none is queued.
    // The frames of a connection that ended are still delivered.
    virtual bool ReadFrame(AnsiString& frame) = 0;
    // The frame last read is the rest of a line too long for the link.
    virtual bool IsTailFrame() const = 0;
    // Bytes received and not yet read as frames.
    virtual size_t QueuedBytes() const = 0;
};

// The feed over TCP: one frame a line, ended by a line feed.
class TSocketLineSource : public TFeedLineSource {
public:
    bool Open(const AnsiString& host, int port) override;
    void Close() override { Connection.Close(); }
    TFeedState State() const override;
    bool ReadFrame(AnsiString& frame) override { return Connection.ReadFrame(frame); }
    bool IsTailFrame() const override { return Connection.IsTailFrame(); }
    size_t QueuedBytes() const override;
    // The socket itself, for tests of its framing through the link.
    const TKVClientSocket& Socket() const { return Connection; }

private:
    TKVClientSocket Connection;
};
