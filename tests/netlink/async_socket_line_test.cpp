#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "netlink/async_socket_layers.h"
#include "netlink/socket_exception.h"
#include "platform/net/event_loop.h"
#include "platform/net/message_window.h"
#include "platform/rtl/clock.h"
#include "support/loopback_peer.h"

using testsupport::LoopbackPeer;

namespace {

// A line-mode socket connected to a loopback peer, gathering what its
// handler receives.
struct TLineFixture {
    TLineFixture() {
        Socket.SetLineMode(true);
        Socket.OnDataAvailable = [this](TObject*, uint16_t) {
            ++Events;
            if (TakeLines) Lines.push_back(Socket.ReceiveStr());
        };
        Socket.OnSessionClosed = [this](TObject*, uint16_t) { Closed = true; };
        Peer.Accept();
        Socket.SetAddr("127.0.0.1");
        Socket.SetPort(std::to_string(Peer.Port()));
        Socket.Connect();
        EXPECT_TRUE(net::PumpUntil([&] { return Socket.State() == wsConnected; }, 5000));
    }
    bool WaitLines(size_t count) {
        return net::PumpUntil([&] { return Lines.size() >= count && Peer.Idle(); }, 10000);
    }
    LoopbackPeer Peer;
    TAsyncSocket Socket{nullptr};
    std::vector<std::string> Lines;
    int Events = 0;
    bool TakeLines = true;
    bool Closed = false;
};

TEST(LineMode, TwoLinesOfOneReadComeAsTwoEvents) {
    TLineFixture f;
    f.Peer.Send("first\r\nsecond\r\n");
    ASSERT_TRUE(f.WaitLines(2));
    EXPECT_EQ(f.Lines, (std::vector<std::string>{"first\r\n", "second\r\n"}));
    EXPECT_EQ(f.Events, 2);
}

// A lone first byte of the line end is part of the line, also just before
// the real end.
TEST(LineMode, APartOfTheLineEndIsLineText) {
    for (size_t chunk : {size_t(1), size_t(4096)}) {
        SCOPED_TRACE(chunk);
        TLineFixture f;
        f.Peer.Send("a\rb\r\nc\r\r\n\r", chunk);
        // The peer being idle says the bytes were sent, not that they were
        // read: wait for the lone last byte to reach the buffer too.
        ASSERT_TRUE(net::PumpUntil(
            [&] { return f.Lines.size() >= 2 && f.Socket.LineBufferCount() == 1; }, 10000));
        EXPECT_EQ(f.Lines, (std::vector<std::string>{"a\rb\r\n", "c\r\r\n"}));
        EXPECT_EQ(f.Socket.LineBufferCount(), 1);
    }
}

// Every line once, in order, however the stream is cut; a peer that ends
// mid-line has its rest delivered as a last line.
TEST(LineMode, LinesSurviveAnyChunkingAndTheUnfinishedTailComesLast) {
    std::string stream, expected;
    for (int i = 0; i < 300; ++i)
        stream += "line " + std::to_string(i) + "\r\n";
    for (size_t chunk : {size_t(1), size_t(7), size_t(13), size_t(4096)}) {
        SCOPED_TRACE(chunk);
        TLineFixture f;
        f.Peer.Send(stream + "tail", chunk).Close();
        ASSERT_TRUE(net::PumpUntil([&] { return f.Closed; }, 10000));
        ASSERT_EQ(f.Lines.size(), 301u);
        std::string joined;
        for (const std::string& line : f.Lines)
            joined += line;
        EXPECT_EQ(joined, stream + "tail");
        EXPECT_EQ(f.Lines.back(), "tail");
    }
}

TEST(LineMode, LineEndOfOneByteAndLinesByThousandsInOneRead) {
    TLineFixture f;
    f.Socket.SetLineEnd("\n");
    std::string stream;
    for (int i = 0; i < 5000; ++i)
        stream += std::to_string(i) + "\n";
    f.Peer.Send(stream);
    ASSERT_TRUE(f.WaitLines(5000));
    EXPECT_EQ(f.Lines[4999], "4999\n");
}

TEST(LineMode, PastTheLimitWithoutLineEndTheBufferIsEmptied) {
    TLineFixture f;
    std::vector<int32_t> exceeded;
    f.Socket.OnLineLimitExceeded = [&](TObject*, int32_t count, bool& clear) {
        exceeded.push_back(count);
        EXPECT_TRUE(clear);
    };
    f.Peer.Send(std::string(70000, 'x'));
    ASSERT_TRUE(net::PumpUntil([&] { return !exceeded.empty() && f.Peer.Idle(); }, 10000));
    EXPECT_GT(exceeded[0], 65536);
    EXPECT_LE(f.Socket.LineBufferCount(), 65536);
    f.Peer.Send("ok\r\n");
    ASSERT_TRUE(net::PumpUntil([&] { return !f.Lines.empty(); }, 5000));
    EXPECT_EQ(f.Lines.back().substr(f.Lines.back().size() - 4), "ok\r\n");
}

// However the bytes come, the buffer holds at most LineLimit plus one
// read (bounded by the socket's receive buffer) when the limit is passed.
TEST(LineMode, BufferNeverHoldsMoreThanTheLimitPlusOneRead) {
    for (size_t chunk : {size_t(1000), size_t(3000), size_t(200000)}) {
        SCOPED_TRACE(chunk);
        TLineFixture f;
        f.Socket.SetLineLimit(4000);
        int32_t most = 0;
        int exceeded = 0;
        f.Socket.OnLineLimitExceeded = [&](TObject*, int32_t count, bool&) {
            ++exceeded;
            most = std::max(most, count);
        };
        f.Peer.Send(std::string(200000, 'x'), chunk);
        ASSERT_TRUE(net::PumpUntil(
            [&] { return exceeded > 0 && f.Peer.Idle() && f.Socket.RcvdCount() == 0; }, 10000));
        net::ProcessMessages();
        // Read last: the platform grows the receive buffer as data come.
        int rcvbuf = 0;
        socklen_t size = sizeof rcvbuf;
        ASSERT_EQ(
            getsockopt(static_cast<int>(f.Socket.HSocket()), SOL_SOCKET, SO_RCVBUF, &rcvbuf, &size),
            0);
        EXPECT_GT(exceeded, 0);
        EXPECT_LE(most, 4000 + rcvbuf);
        EXPECT_LE(f.Socket.LineBufferCount(), 4000);
    }
}

// A handler that reads nothing no longer hangs the thread: the line it
// left is dropped, as for a socket without handler.
TEST(LineMode, HandlerThatReadsNothingDropsTheLineInsteadOfHanging) {
    TLineFixture f;
    f.TakeLines = false;
    f.Peer.Send("a\r\nb\r\n");
    ASSERT_TRUE(net::PumpUntil([&] { return f.Events >= 2 && f.Peer.Idle(); }, 5000));
    net::ProcessMessages();
    EXPECT_EQ(f.Events, 2);
    EXPECT_EQ(f.Socket.LineBufferCount(), 0);
}

// Line mode switched off with bytes held: they are offered as plain data;
// passes that take nothing end the offering, and the bytes wait.
TEST(LineMode, SwitchedOffTheHeldBytesWaitForAReader) {
    TLineFixture f;
    f.Socket.OnDataAvailable = [&](TObject*, uint16_t) {
        ++f.Events;
        if (f.Socket.LineMode()) {
            f.Lines.push_back(f.Socket.ReceiveStr());
            f.Socket.SetLineMode(false);
        }
    };
    f.Peer.Send("one\r\nrest");
    ASSERT_TRUE(net::PumpUntil([&] { return f.Socket.LineBufferCount() == 4; }, 5000));
    net::ProcessMessages();
    net::ProcessMessages();
    const int events = f.Events;
    net::ProcessMessages();
    EXPECT_EQ(f.Events, events); // nothing repeats
    char buffer[16];
    EXPECT_EQ(f.Socket.Receive(buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "rest");
}

TEST(LineMode, LineEditTakesBackspacesAndTabsAndEchoesTheEdit) {
    TLineFixture f;
    f.Socket.SetLineEdit(true);
    f.Socket.SetLineEcho(true);
    const std::string echo = "ab\b \bc      d\r\n";
    f.Peer.Send("ab\bc\td\r\n").Receive(echo.size());
    ASSERT_TRUE(f.WaitLines(1));
    EXPECT_EQ(f.Lines[0], "ac      d\r\n");
    EXPECT_EQ(f.Peer.Received(), echo);
}

TEST(LineMode, SendLineAddsTheLineEnd) {
    TLineFixture f;
    EXPECT_EQ(f.Socket.SendLine(""), 0);
    EXPECT_EQ(f.Socket.SendLine("0123456789"), 12);
    f.Peer.Receive(12);
    ASSERT_TRUE(net::PumpUntil([&] { return f.Peer.Idle(); }, 5000));
    EXPECT_EQ(f.Peer.Received(), "0123456789\r\n");
}

// Waits, without running the event loop (which would offer the bytes to the
// socket's handler), until count bytes wait unread in the socket.
bool WaitUnread(TAsyncSocket& socket, int32_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (socket.RcvdCount() < count) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        pollfd readable{static_cast<int>(socket.HSocket()), POLLIN, 0};
        ::poll(&readable, 1, 10);
    }
    return true;
}

// Each wait step sleeps a second of the injected clock.
class TSecondClock : public rtl::TFakeClock {
public:
    void Sleep(uint32_t) override { Advance(1000); }
};

TEST(ReadLine, TakesOneLineOrGivesUpAfterItsTimeOut) {
    TLineFixture f;
    f.Socket.SetLineMode(false);
    f.Socket.OnDataAvailable = nullptr;
    f.Peer.Send("hello\r\n");
    ASSERT_TRUE(WaitUnread(f.Socket, 7));
    AnsiString line;
    f.Socket.ReadLine(5, line);
    EXPECT_EQ(line, "hello\r\n");
    EXPECT_FALSE(f.Socket.LineMode()); // restored

    TSecondClock clock;
    rtl::TScopedClock scoped(clock);
    f.Peer.Send("partial"); // read inside ReadLine: without a handler it would be dropped
    // The minute of the injected clock passes in a few real milliseconds:
    // the bytes must be there before it starts, or it ends with nothing.
    ASSERT_TRUE(WaitUnread(f.Socket, 7));
    f.Socket.ReadLine(0, line);
    EXPECT_GE(clock.TickCount64(), 60000u);
    EXPECT_LE(clock.TickCount64(), 61000u);
    EXPECT_EQ(line, "partial"); // what the buffer held when time ran out
}

// Each wait step sleeps a second; five minutes of waiting mean the wait would
// never end, so the test stops it rather than hang.
class TBoundedClock : public TSecondClock {
public:
    void Sleep(uint32_t milliseconds) override {
        TSecondClock::Sleep(milliseconds);
        if (TickCount64() > 300000) throw std::runtime_error("the wait never ended");
    }
};

// A wait without time-out ends when the message loop is told to quit, so
// it cannot hold the thread for ever.
TEST(Synchronize, AWaitWithoutTimeOutEndsWhenTheLoopIsToldToQuit) {
    TBoundedClock clock;
    rtl::TScopedClock scoped(clock);
    TAsyncSocket socket(nullptr);
    bool done = true;
    EXPECT_NO_THROW(socket.Synchronize([] { PostQuitMessage(); }, done));
    EXPECT_FALSE(done);
    done = false;
    int result = 0;
    EXPECT_NO_THROW(result = socket.WaitUntilReady(done));
    EXPECT_EQ(result, 12001);
    EXPECT_TRUE(socket.ProcessMessage()); // takes the quit
    EXPECT_TRUE(socket.Terminated());
    EXPECT_FALSE(QuitPosted());
    EXPECT_NO_THROW(result = socket.WaitUntilReady(done));
    EXPECT_EQ(result, 12001);
}

TEST(ReadLine, RaisesWhenNotConnected) {
    TAsyncSocket socket(nullptr);
    AnsiString line = "old";
    EXPECT_THROW(socket.ReadLine(1, line), ESocketException);
    EXPECT_EQ(line, "");
}

} // namespace
