#include "netlink/kv_client_socket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "netlink/async_socket_layers.h"
#include "platform/net/event_loop.h"
#include "support/loopback_peer.h"
#include "support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;

// The link as the mediator sets it up.
class FeedLink : public TKVClientSocket {
public:
    FeedLink() { SetFrameFormat("", "\n", 0); }
    bool OpenTo(uint16_t port) {
        Close();
        SetConnection("127.0.0.1", port, 0);
        return Open();
    }
    TAsyncSocket& Socket() { return *Engine()->Socket(); }
    bool Idle() { return Socket().State() == wsClosed; }
    // The frames complete now.
    Lines Frames() {
        Lines frames;
        AnsiString frame;
        while (ReadFrame(frame))
            frames.push_back(frame);
        return frames;
    }
    // Pumps and reads until count frames came.
    Lines Read(size_t count, uint32_t timeoutMs = 10000) {
        Lines frames;
        net::PumpUntil(
            [&] {
                for (const std::string& f : Frames())
                    frames.push_back(f);
                return frames.size() >= count;
            },
            timeoutMs);
        return frames;
    }
};

std::string Line(int connection, int index) {
    return "T;" + std::to_string(connection) + ";" + std::to_string(index) + ";36000500\n";
}

TEST(KVClientSocket, OpenNeedsAHostAndAPort) {
    FeedLink link;
    EXPECT_FALSE(link.Open());
    link.SetConnection("", 5409, 0);
    EXPECT_FALSE(link.Open());
    EXPECT_FALSE(link.Close()); // idle
}

TEST(KVClientSocket, UdpIsOpenWhenOpenReturns) {
    FeedLink link;
    link.SetConnection("127.0.0.1", testsupport::ClosedPort(), 1);
    EXPECT_TRUE(link.Open());
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.Close());
    EXPECT_FALSE(link.IsOpen());
}

// The engine's destructor closes the socket, whose state event is the
// user's: what it throws is traced instead of ending the process.
TEST(KVClientSocket, AStateEventThatRaisesWhileTheEngineIsDestroyedIsTraced) {
    auto* engine = new TKVClientSocketEngine;
    engine->SetConnection("127.0.0.1", testsupport::ClosedPort(), 1);
    ASSERT_TRUE(engine->Open());
    engine->Socket()->OnChangeState = [](TObject*, TSocketState, TSocketState) {
        throw Exception(u"refused");
    };
    testsupport::TraceCapture trace;
    delete engine;
    ASSERT_EQ(trace.Texts().size(), 1u);
    EXPECT_NE(trace.Texts()[0].find(u"TKVClientSocketEngine"), WideString::npos);
    EXPECT_NE(trace.Texts()[0].find(u"refused"), WideString::npos);
}

TEST(KVClientSocket, RefusedOrUnresolvedThenAGoodAddressWorks) {
    FeedLink link;
    link.SetConnection("nosuchhost.invalid", 5409, 0);
    EXPECT_FALSE(link.Open());
    ASSERT_TRUE(link.OpenTo(testsupport::ClosedPort()));
    ASSERT_TRUE(net::PumpUntil([&] { return link.Idle(); }, 5000));
    EXPECT_FALSE(link.IsOpen());
    AnsiString frame;
    EXPECT_FALSE(link.ReadFrame(frame));
    testsupport::LoopbackPeer peer;
    peer.Accept().Send("S;1;2\n");
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    EXPECT_EQ(link.Read(1), Lines{"S;1;2\n"});
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.Open()); // open already: nothing changes
    EXPECT_TRUE(link.Close());
    EXPECT_FALSE(link.IsOpen());
}

TEST(KVClientSocket, AConnectFailingAtOnceLeavesTheSocketFree) {
    FeedLink link;
    link.SetConnection("255.255.255.255", 5409, 0); // no stream connects to broadcast
    EXPECT_FALSE(link.Open());
    EXPECT_EQ(link.Socket().State(), wsClosed);
    EXPECT_FALSE(link.Open()); // fails afresh, not "in use"
    testsupport::LoopbackPeer peer;
    peer.Accept().Send("S;1\n");
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    EXPECT_EQ(link.Read(1), Lines{"S;1\n"});
}

TEST(KVClientSocket, PeerClosingMidLineKeepsTheCompleteLinesAndDropsTheTail) {
    testsupport::LoopbackPeer peer;
    peer.Accept().Send("A;1\nB;2\nC;pa").Close().Accept().Send("D;4\n");
    FeedLink link;
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    ASSERT_TRUE(net::PumpUntil([&] { return link.IsOpen(); }, 5000));
    ASSERT_TRUE(net::PumpUntil([&] { return link.Idle(); }, 5000));
    EXPECT_EQ(link.Frames(), (Lines{"A;1\n", "B;2\n"})); // while closed
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    EXPECT_EQ(link.Read(1), Lines{"D;4\n"});
}

TEST(KVClientSocket, AnEndedConnectionsLinesComeBeforeTheNextOnes) {
    testsupport::LoopbackPeer peer;
    peer.Accept().Send("A;1\nB;pa").Close().Accept().Send("rt\nC;3\n");
    FeedLink link;
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    ASSERT_TRUE(net::PumpUntil([&] { return link.IsOpen(); }, 5000));
    ASSERT_TRUE(net::PumpUntil([&] { return link.Idle(); }, 5000));
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    ASSERT_TRUE(net::PumpUntil([&] { return peer.Idle(); }, 5000));
    // "rt\n" ends a line that began in the other connection: it stands alone.
    EXPECT_EQ(link.Read(3), (Lines{"A;1\n", "rt\n", "C;3\n"}));
}

TEST(KVClientSocket, ReadCharGoesOnIntoTheNextConnection) {
    testsupport::LoopbackPeer peer;
    peer.Accept().Send("ab").Close().Accept().Send("cd");
    FeedLink link;
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    ASSERT_TRUE(net::PumpUntil([&] { return link.IsOpen(); }, 5000));
    ASSERT_TRUE(net::PumpUntil([&] { return link.Idle(); }, 5000));
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    std::string got;
    ASSERT_TRUE(net::PumpUntil(
        [&] {
            for (char c; link.ReadChar(c);)
                got.push_back(c);
            return got.size() >= 4;
        },
        5000))
        << got;
    EXPECT_EQ(got, "abcd"); // bytes have no frames to keep apart
}

TEST(KVClientSocket, ResetEndsTheLinkWith10054) {
    testsupport::LoopbackPeer peer;
    peer.Accept().Send("A;1\n");
    FeedLink link;
    std::vector<uint16_t> errors;
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    TSessionEvent engineClosed = link.Socket().OnSessionClosed;
    link.Socket().OnSessionClosed = [&](TObject* sender, uint16_t error) {
        errors.push_back(error);
        engineClosed(sender, error);
    };
    EXPECT_EQ(link.Read(1), Lines{"A;1\n"});
    peer.Reset();
    ASSERT_TRUE(net::PumpUntil([&] { return link.Idle(); }, 5000));
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(errors, std::vector<uint16_t>{10054});
}

TEST(KVClientSocket, APendingConnectIsAbortedByClose) {
    testsupport::LoopbackPeer full(0), good;
    good.Accept().Send("OK\n");
    // One connection fills the accept queue of a backlog of 0; later ones wait.
    int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(full.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    FeedLink link;
    ASSERT_TRUE(link.OpenTo(full.Port()));
    net::ProcessMessages();
    EXPECT_EQ(link.Socket().State(), wsConnecting);
    EXPECT_FALSE(link.Open()); // in use; the connect goes on
    EXPECT_TRUE(link.Close());
    EXPECT_EQ(link.Socket().State(), wsClosed);
    ASSERT_TRUE(link.OpenTo(good.Port()));
    EXPECT_EQ(link.Read(1), Lines{"OK\n"});
    ::close(filler);
}

TEST(KVClientSocket, ServerRestartedOftenGivesEveryCompleteLineOnceInOrder) {
    testsupport::LoopbackPeer peer;
    FeedLink link;
    Lines expected, got;
    for (int connection = 1; connection <= 100; ++connection) {
        std::string bytes;
        for (int i = 1; i <= 3; ++i) {
            bytes += Line(connection, i);
            expected.push_back(Line(connection, i));
        }
        if (connection % 3 == 0) bytes += "T;unfinished";
        peer.Accept().Send(bytes, connection % 7 + 1).Close().Restart();
        ASSERT_TRUE(link.OpenTo(peer.Port())) << connection;
        ASSERT_TRUE(net::PumpUntil([&] { return peer.Idle() && link.Idle(); }, 5000)) << connection;
        ASSERT_FALSE(peer.Failed());
        if (connection % 2 == 0) // ended connections may wait unread
            for (const std::string& f : link.Frames())
                got.push_back(f);
    }
    for (const std::string& f : link.Frames())
        got.push_back(f);
    EXPECT_EQ(got, expected);
}

TEST(KVClientSocket, AnyChunkingGivesExactlyTheLinesSent) {
    for (size_t chunk : {1, 2, 7, 255, 257, 4096}) {
        testsupport::LoopbackPeer peer;
        std::string bytes;
        Lines expected;
        for (int i = 0; i < 500; ++i) {
            expected.push_back(Line(static_cast<int>(chunk), i));
            bytes += expected.back();
        }
        peer.Accept().Send(bytes, chunk);
        FeedLink link;
        ASSERT_TRUE(link.OpenTo(peer.Port()));
        EXPECT_EQ(link.Read(expected.size()), expected) << chunk;
    }
}

TEST(KVClientSocket, ASlowReaderHoldsTheSenderBackWithABoundedQueue) {
    const size_t total = size_t(64) << 20;
    std::string bytes;
    bytes.reserve(total + 64);
    int count = 0;
    while (bytes.size() < total)
        bytes += Line(1, count++);
    testsupport::LoopbackPeer peer;
    peer.Accept().Send(bytes);
    FeedLink link;
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    TKVClientSocketEngine& engine = *link.Engine();
    ASSERT_TRUE(net::PumpUntil(
        [&] { return engine.QueuedBytes() == TKVClientSocketEngine::kQueueCapacity; }, 10000));
    net::ProcessMessages();
    EXPECT_EQ(engine.QueuedBytes(), TKVClientSocketEngine::kQueueCapacity);
    EXPECT_FALSE(peer.Idle()); // the sender waits
    int frames = 0;
    size_t at = 0; // every frame is the next line of what was sent
    bool inOrder = true;
    ASSERT_TRUE(net::PumpUntil(
        [&] {
            AnsiString frame;
            while (link.ReadFrame(frame)) {
                inOrder =
                    inOrder && frame.back() == '\n' && bytes.compare(at, frame.size(), frame) == 0;
                at += frame.size();
                ++frames;
            }
            EXPECT_LE(engine.QueuedBytes(), TKVClientSocketEngine::kQueueCapacity);
            return frames >= count;
        },
        60000));
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(frames, count);
    EXPECT_EQ(at, bytes.size());
}

// A peer that sends bytes without an end of line as fast as TCP allows: a
// read takes at most the bytes queued when it began, and the frame it was
// building goes on at the next read, so no call holds the one thread for as
// long as the peer sends.
TEST(KVClientSocket, AReadTakesAtMostTheBytesQueuedWhenItBegan) {
    // A line of 8,192 dropped frames (each a full frame and the character
    // that overflows it): its end of line then ends an empty tail.
    const size_t length = 8192 * size_t{TKVCustomCommunication::kFrameSize + 1};
    testsupport::LoopbackPeer peer;
    peer.Accept().Send(std::string(length, 'x') + "\nA;1\n");
    FeedLink link;
    ASSERT_TRUE(link.OpenTo(peer.Port()));
    TKVClientSocketEngine& engine = *link.Engine();
    ASSERT_TRUE(net::PumpUntil(
        [&] { return engine.QueuedBytes() == TKVClientSocketEngine::kQueueCapacity; }, 10000));
    const uint64_t before = engine.TakenBytes();
    AnsiString frame;
    EXPECT_FALSE(link.ReadFrame(frame)); // the peer still waits to send
    EXPECT_EQ(engine.TakenBytes() - before, TKVClientSocketEngine::kQueueCapacity);
    EXPECT_EQ(link.Read(2, 60000), (Lines{"\n", "A;1\n"})); // the tail, then the next line
}

} // namespace
