/*
 * Adapts a socket framed at line feeds to the feed link's line interface, reducing the socket's
 * states to three.
 */
#include "display/live/feed_line_source.h"

#include "netlink/async_socket_layers.h"

bool TSocketLineSource::Open(const AnsiString& host, int port) {
    Connection.SetConnection(host, port, 0);
    Connection.SetFrameFormat("", "\n", 0);
    return Connection.Open();
}

TFeedState TSocketLineSource::State() const {
    switch (Connection.Engine()->Socket()->State()) {
    case wsConnected:
        return TFeedState::Connected;
    case wsClosed:
        return TFeedState::Closed;
    // Other states read as Connecting, so TFeedLink::Keep neither reopens nor counts a failure.
    default:
        return TFeedState::Connecting;
    }
}

size_t TSocketLineSource::QueuedBytes() const { return Connection.Engine()->QueuedBytes(); }
