/*
 * Runs the blocking and message calls of TCustomAsyncSocket on the test's own thread. The
 * WaitForClose tests connect to a loopback peer through TWaitFixture, whose handlers gather bytes
 * and count closes while the wait runs. The SocketMessages tests need no connection: they post to
 * a window of their own and check how many messages each call handles and when the quit is taken.
 */
#include <gtest/gtest.h>
#include <string>

#include "netlink/async_socket.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"
#include "support/loopback_peer.h"

using testsupport::LoopbackPeer;

namespace {

struct TWaitFixture {
    TWaitFixture() {
        // One event need not bring everything sent, so the text is appended: 100,003 bytes may
        // come in many pieces.
        Socket.OnDataAvailable = [this](TObject*, uint16_t) { Received += Socket.ReceiveStr(); };
        Socket.OnSessionClosed = [this](TObject*, uint16_t) { ++Closes; };
        Peer.Accept();
        Socket.SetAddr("127.0.0.1");
        Socket.SetPort(std::to_string(Peer.Port()));
        Socket.Connect();
        // Googletest's fatal assertions cannot be used in a constructor, so a failed connect is
        // recorded here and the test body still runs.
        EXPECT_TRUE(net::PumpUntil([&] { return Socket.State() == wsConnected; }, 5000));
    }
    LoopbackPeer Peer;
    TCustomAsyncSocket Socket{nullptr};
    std::string Received;
    int Closes = 0;
};

TEST(WaitForClose, ReturnsOnceThePeerClosedWithEveryByteDelivered) {
    TWaitFixture f;
    f.Peer.Send(std::string(100000, 'x') + "end").Close();
    f.Socket.WaitForClose();
    EXPECT_EQ(f.Socket.State(), wsClosed);
    EXPECT_EQ(f.Received.size(), 100003u);
    EXPECT_EQ(f.Received.substr(f.Received.size() - 3), "end");
    EXPECT_EQ(f.Closes, 1);
}

// A peer that never closes: the wait ends after its bound instead of
// probing the socket for ever; the socket stays usable.
TEST(WaitForClose, APeerThatStaysEndsTheWaitAtItsBound) {
    TWaitFixture f;
    rtl::TFakeClock clock;
    // Declared after the clock it is given, so it is destroyed first.
    rtl::TScopedClock scoped(clock);
    // The clock moves when the bytes arrive: the wait looks at it after.
    f.Socket.OnDataAvailable = [&](TObject*, uint16_t) {
        f.Received += f.Socket.ReceiveStr();
        // One jump of a minute uses up the bound, so the test does not sleep through it.
        clock.Advance(60000);
    };
    f.Peer.Send("hello");
    f.Socket.WaitForClose();
    EXPECT_GE(clock.TickCount64(), 60000u);
    EXPECT_EQ(f.Received, "hello");
    // Reaching the bound shows only as an error code: the state stays connected and no close event
    // comes.
    EXPECT_EQ(f.Socket.LastError(), 10060);
    EXPECT_EQ(f.Socket.State(), wsConnected);
    EXPECT_EQ(f.Closes, 0);
}

TEST(WaitForClose, AClosedSocketReturnsAtOnce) {
    TCustomAsyncSocket socket(nullptr);
    socket.WaitForClose();
    EXPECT_EQ(socket.LastError(), 0);
}

} // namespace

namespace {

// A window that counts its messages and can post itself again.
struct TCounter {
    TCounter() : Window(AllocateHWnd([this](TMessage& m) { Count(m); })) {}
    ~TCounter() { DeallocateHWnd(Window); }
    void Count(TMessage& m) {
        ++Seen;
        // WParam picks the behaviour: 1 posts the same message again each time it is handled, 2
        // posts the quit, and 0 is only counted.
        if (m.WParam == 1) PostMessage(Window, WM_USER, 1, 0);
        if (m.WParam == 2) PostQuitMessage();
    }
    HWND Window;
    int Seen = 0;
};

TEST(SocketMessages, OneAtATimeThenTheQuitSetsTerminated) {
    TCustomAsyncSocket socket(nullptr);
    TCounter counter;
    PostMessage(counter.Window, WM_USER, 0, 0);
    PostMessage(counter.Window, WM_USER, 0, 0);
    PostQuitMessage();
    EXPECT_TRUE(socket.ProcessMessage());
    EXPECT_EQ(counter.Seen, 1);
    socket.ProcessMessages();
    EXPECT_EQ(counter.Seen, 2);
    EXPECT_TRUE(socket.Terminated());
    EXPECT_FALSE(socket.ProcessMessage());
}

// A message that posts itself again cannot hold ProcessMessages.
TEST(SocketMessages, ProcessMessagesIsBoundedByWhatWaits) {
    TCustomAsyncSocket socket(nullptr);
    TCounter counter;
    PostMessage(counter.Window, WM_USER, 1, 0);
    socket.ProcessMessages();
    EXPECT_GE(counter.Seen, 1);
    // A range, because the exact number of rounds is not part of the rule; a loop that ran until
    // the queue was empty would never return here.
    EXPECT_LE(counter.Seen, 3);
    EXPECT_FALSE(socket.Terminated());
}

TEST(SocketMessages, MessageLoopRunsUntilAMessagePostsTheQuit) {
    TCustomAsyncSocket socket(nullptr);
    socket.SetMultiThreaded(true);
    TCounter counter;
    PostMessage(counter.Window, WM_USER, 0, 0);
    PostMessage(counter.Window, WM_USER, 2, 0);
    socket.MessageLoop();
    EXPECT_EQ(counter.Seen, 2);
    EXPECT_TRUE(socket.Terminated());
    // The loop has to consume the quit, or it would still be waiting for whatever pumps messages
    // next on this thread.
    EXPECT_FALSE(QuitPosted());
}

} // namespace
