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
        Socket.OnDataAvailable = [this](TObject*, uint16_t) { Received += Socket.ReceiveStr(); };
        Socket.OnSessionClosed = [this](TObject*, uint16_t) { ++Closes; };
        Peer.Accept();
        Socket.SetAddr("127.0.0.1");
        Socket.SetPort(std::to_string(Peer.Port()));
        Socket.Connect();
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
    rtl::TScopedClock scoped(clock);
    // The clock moves when the bytes arrive: the wait looks at it after.
    f.Socket.OnDataAvailable = [&](TObject*, uint16_t) {
        f.Received += f.Socket.ReceiveStr();
        clock.Advance(60000);
    };
    f.Peer.Send("hello");
    f.Socket.WaitForClose();
    EXPECT_GE(clock.TickCount64(), 60000u);
    EXPECT_EQ(f.Received, "hello");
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
