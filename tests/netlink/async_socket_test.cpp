#include "netlink/async_socket.h"

#include <atomic>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>

#include "netlink/async_socket_layers.h"
#include "netlink/socket_exception.h"
#include "netlink/winsock_library.h"
#include "platform/net/event_loop.h"
#include "support/loopback_peer.h"
#include "support/trace_capture.h"

namespace {

const char* StateName(TSocketState state) {
    static const char* const kNames[] = {"invalid",    "opened",    "bound",
                                         "connecting", "socks",     "connected",
                                         "accepting",  "listening", "closed"};
    return kNames[state];
}

// A socket whose events are written to one log.
class TLoggedSocket : public TAsyncSocket {
public:
    TLoggedSocket() : TAsyncSocket(nullptr) {
        OnChangeState = [this](TObject*, TSocketState from, TSocketState to) {
            Log += std::string(StateName(from)) + ">" + StateName(to) + " ";
        };
        OnSessionConnected = [this](TObject*, uint16_t e) {
            Log += "connected(" + std::to_string(e) + ") ";
        };
        OnSessionClosed = [this](TObject*, uint16_t e) {
            Log += "closed(" + std::to_string(e) + ") ";
        };
        OnDataSent = [this](TObject*, uint16_t) { ++DataSent; };
    }
    void ConnectTo(uint16_t port) {
        SetAddr("127.0.0.1");
        SetPort(std::to_string(port));
        Connect();
    }
    std::string Log;
    int DataSent = 0;
};

TEST(AsyncSocket, RefusedConnectReportsItsStepsThenCloses) {
    TLoggedSocket socket;
    socket.ConnectTo(testsupport::ClosedPort());
    ASSERT_TRUE(net::PumpUntil([&] { return socket.State() == wsClosed; }, 5000));
    EXPECT_EQ(socket.Log, "closed>opened opened>connecting connecting>connected connected(10061) "
                          "connected>closed closed(0) ");
    socket.Log.clear();
    socket.Close();
    EXPECT_EQ(socket.Log, ""); // nothing to close, no event
}

TEST(AsyncSocket, AfterACloseTheAddressIsAskedAgain) {
    TLoggedSocket socket;
    socket.ConnectTo(testsupport::ClosedPort());
    ASSERT_TRUE(net::PumpUntil([&] { return socket.State() == wsClosed; }, 5000));
    try {
        socket.Connect();
        FAIL() << "Connect without a port";
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Text(), "Connect: No Port Specified");
    }
}

TEST(AsyncSocket, AnUnresolvedNameLeavesTheSocketClosed) {
    TLoggedSocket socket;
    socket.SetAddr("nosuchhost.invalid");
    socket.SetPort("5409");
    try {
        socket.Connect();
        FAIL() << "no exception";
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Text().rfind("connect: ", 0), 0u);
        EXPECT_NE(e.Text().find("Cannot convert host address"), AnsiString::npos);
    }
    EXPECT_EQ(socket.State(), wsClosed);
    EXPECT_EQ(socket.Log, "");
}

TEST(AsyncSocket, SendOnAClosedSocketRaisesNotConnected) {
    TLoggedSocket socket;
    try {
        socket.SendStr("x");
        FAIL() << "no exception";
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Text(), "Error 10057 in function Send\r\nSocket is not connected");
    }
    EXPECT_EQ(socket.Log, "");
}

TEST(AsyncSocket, ChangingTheAddressWhileConnectingRaises) {
    testsupport::LoopbackPeer peer;
    TLoggedSocket socket;
    socket.ConnectTo(peer.Port());
    socket.SetAddr("127.0.0.1"); // the same text: nothing happens
    try {
        socket.SetAddr("127.0.0.2");
        FAIL() << "no exception";
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Text(), "Cannot change Addr if not closed");
    }
    try {
        socket.Connect();
        FAIL() << "no exception";
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Text(), "Connect: Socket already in use");
    }
}

// Fills the platform's buffers of a connection whose peer reads nothing, so
// that it takes nothing more: until a send is refused with every byte sent
// acknowledged. (An acknowledgement the peer delays frees room later, and the
// bytes sent next would leave at once.) The bytes it took.
size_t FillUntilNothingMoves(winsock::SOCKET s) {
    const int fd = static_cast<int>(s);
    const std::string filler(65536, 'f');
    size_t filled = 0;
    for (int round = 0; round < 1000; ++round) {
        for (int n; (n = winsock::send(s, filler.data(), 65536, 0)) > 0;)
            filled += static_cast<size_t>(n);
        tcp_info info{};
        socklen_t size = sizeof info;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_unacked == 0)
            return filled;
        pollfd room{fd, POLLOUT, 0};
        ::poll(&room, 1, 10); // room, or the acknowledgement, comes
    }
    ADD_FAILURE() << "the peer never acknowledged what it received";
    return filled;
}

TEST(AsyncSocket, SendQueuesChunksAndTheTailWaitsForTheWriteNotification) {
    testsupport::LoopbackPeer peer;
    peer.Accept();
    TLoggedSocket socket;
    socket.ConnectTo(peer.Port());
    ASSERT_TRUE(net::PumpUntil([&] { return socket.DataSent == 1 && peer.Idle(); }, 5000));
    const size_t filled = FillUntilNothingMoves(socket.HSocket());
    std::string data(3000, '\0');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(socket.SendStr(data), 3000);
    EXPECT_EQ(socket.SendChunkUsage(), (std::vector<int32_t>{1460, 1460, 80}));
    EXPECT_EQ(socket.BufferedByteCount(), 3000);
    net::ProcessMessages();
    EXPECT_EQ(socket.DataSent, 1);
    peer.Receive(filled + 3000);
    ASSERT_TRUE(net::PumpUntil([&] { return peer.Idle() && socket.DataSent == 2; }, 10000))
        << peer.Failed() << " " << socket.DataSent << " " << peer.Received().size() << " of "
        << filled + 3000;
    EXPECT_FALSE(peer.Failed());
    EXPECT_EQ(peer.Received().substr(filled), data);
    EXPECT_EQ(socket.BufferedByteCount(), 0);
}

TEST(AsyncSocket, AHandlerThatTakesNothingEndsTheReceiveLoop) {
    testsupport::LoopbackPeer peer;
    peer.Accept().Send("waiting bytes");
    TLoggedSocket socket;
    int offers = 0;
    socket.OnDataAvailable = [&](TObject*, uint16_t) { ++offers; }; // reads nothing
    socket.ConnectTo(peer.Port());
    ASSERT_TRUE(net::PumpUntil([&] { return offers > 0 && peer.Idle(); }, 5000));
    net::ProcessMessages();
    EXPECT_EQ(offers, 1); // not offered again until something is read
    EXPECT_EQ(socket.RcvdCount(), 13);
    char buffer[7];
    EXPECT_EQ(socket.PeekData(buffer, sizeof buffer), 7);
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer), 7);
    EXPECT_EQ(socket.ReceiveStr(), " bytes");
    EXPECT_EQ(socket.ReadCount(), 13);
}

TEST(AsyncSocket, DatagramsArriveWithTheirSender) {
    TLoggedSocket socket;
    socket.SetProto("udp");
    socket.ConnectTo(testsupport::ClosedPort());
    ASSERT_EQ(socket.State(), wsConnected); // ready inside Connect
    std::string got;
    winsock::TSockAddrIn from{};
    socket.OnDataAvailable = [&](TObject*, uint16_t) {
        char buffer[64];
        int length = sizeof from;
        int32_t n = socket.ReceiveFrom(buffer, sizeof buffer, from, length);
        if (n > 0) got.assign(buffer, static_cast<size_t>(n));
    };
    int sender = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(std::stoi(socket.LocalPort())));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::sendto(sender, "SYNC;1", 6, 0, reinterpret_cast<sockaddr*>(&to), sizeof to), 6);
    ASSERT_TRUE(net::PumpUntil([&] { return !got.empty(); }, 5000));
    EXPECT_EQ(got, "SYNC;1");
    EXPECT_EQ(from.sin_addr.S_addr, htonl(INADDR_LOOPBACK));
    ::close(sender);
}

// The destructor's close fails when the handle was closed behind the
// socket's back: the failure is traced and the socket still released,
// instead of ending the process.
TEST(AsyncSocket, AFailingCloseInTheDestructorIsTraced) {
    auto* socket = new TAsyncSocket(nullptr);
    socket->SetProto("udp");
    socket->SetAddr("127.0.0.1");
    socket->SetPort(std::to_string(testsupport::ClosedPort()));
    socket->Connect();
    ASSERT_EQ(socket->State(), wsConnected);
    ASSERT_EQ(WS(closesocket)(socket->HSocket()), 0);
    testsupport::TraceCapture trace;
    delete socket;
    ASSERT_EQ(trace.Texts().size(), 1u);
    EXPECT_NE(trace.Texts()[0].find(u"Close"), WideString::npos);
    EXPECT_NE(trace.Texts()[0].find(u"10038"), WideString::npos); // not a socket
}

TEST(AsyncSocket, SendChunksKeepTheirPlace) {
    TBuffer chunk(0);
    EXPECT_EQ(chunk.Size(), 1514);
    const std::string data(2000, 'd');
    EXPECT_EQ(chunk.Write(data.data(), 2000), 1514);
    EXPECT_EQ(chunk.Remove(1000), 1000);
    int32_t count = 0;
    EXPECT_NE(chunk.Peek(count), nullptr);
    EXPECT_EQ(count, 514);
    char out[600];
    EXPECT_EQ(chunk.Read(out, sizeof out), 514);
    EXPECT_EQ(chunk.GetBufUsed(), 0);
    EXPECT_EQ(chunk.Write(data.data(), 1514), 1514); // from the start again
}

TEST(AsyncSocket, ANotificationOfAClosedSocketNeverReachesItsSuccessor) {
    std::atomic<bool> taken = false;
    testsupport::LoopbackPeer peer;
    peer.Accept().Step([&] { return taken = true; }).Accept();
    TLoggedSocket socket;
    socket.ConnectTo(peer.Port());
    // The peer's thread has taken its descriptor for the first connection,
    // so no other number is handed out between the close and the next socket.
    ASSERT_TRUE(net::PumpUntil([&] { return socket.DataSent == 1 && taken; }, 5000));
    const winsock::SOCKET first = socket.HSocket();
    socket.Send(nullptr, 0); // posts a write notification for this connection
    socket.Close();
    socket.DataSent = 0;
    socket.ConnectTo(peer.Port());
    EXPECT_EQ(socket.HSocket(), first); // the number is reused at once
    ASSERT_TRUE(net::PumpUntil([&] { return socket.DataSent > 0 && peer.Idle(); }, 5000));
    net::ProcessMessages();
    net::ProcessMessages();
    EXPECT_EQ(socket.DataSent, 1); // the new connection's own, not the old one's
}

} // namespace
