/*
 * Opens a socket that carries lines ended by a line feed, and folds its states into three:
 * whatever is neither connected nor closed counts as connecting.
 */
#include "display/feed_line_source.h"

#include "netlink/async_socket_layers.h"

bool TSocketLineSource::Open(const AnsiString& host, int port) {
    Socket.SetConnection(host, port, 0);
    Socket.SetFrameFormat("", "\n", 0);
    return Socket.Open();
}

TFeedState TSocketLineSource::State() const {
    switch (Socket.Engine()->Socket()->State()) {
    case wsConnected:
        return TFeedState::Connected;
    case wsClosed:
        return TFeedState::Closed;
    default:
        return TFeedState::Connecting;
    }
}

size_t TSocketLineSource::QueuedBytes() const { return Socket.Engine()->QueuedBytes(); }
