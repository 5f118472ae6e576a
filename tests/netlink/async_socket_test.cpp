#include "netlink/async_socket.h"

#include <arpa/inet.h>
#include <atomic>
#include <gtest/gtest.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <vector>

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
        OnSendData = [this](TObject*, int count) { SentCounts.push_back(count); };
    }
    void ConnectTo(uint16_t port) {
        SetAddr("127.0.0.1");
        SetPort(std::to_string(port));
        Connect();
    }
    std::string Log;
    int DataSent = 0;
    std::vector<int> SentCounts; // OnSendData's, one per call
};

// The platform's value of an option of the socket, read past the layer.
int PlatformOption(const TCustomAsyncSocket& socket, int level, int name) {
    int value = 0;
    socklen_t length = sizeof value;
    EXPECT_EQ(::getsockopt(static_cast<int>(socket.HSocket()), level, name, &value, &length), 0);
    return value;
}

// A datagram socket towards a multicast group, for the options' tests;
// nothing is ever sent to the group.
void ConnectToGroup(TLoggedSocket& socket, bool multiCast, int32_t ttl, const char* localAddr) {
    socket.SetProto("udp");
    socket.SetMultiCast(multiCast);
    socket.SetMultiCastIpTTL(ttl);
    socket.SetLocalAddr(localAddr);
    socket.SetAddr("239.255.77.1");
    socket.SetPort("5409");
    socket.Connect();
}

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
// that it takes nothing more until the peer reads: until a send is refused
// when, before it, nothing was in flight and the peer's window was closed.
// (An acknowledgement still to come frees room, even one that arrives after
// the refusal; a window left open a little is probed with bytes whose
// acknowledgement frees room too. Either way the bytes sent next would leave
// at once.) The bytes it took.
size_t FillUntilNothingMoves(winsock::SOCKET s) {
    const int fd = static_cast<int>(s);
    const std::string filler(65536, 'f');
    size_t filled = 0;
    for (int round = 0; round < 1000; ++round) {
        tcp_info info{};
        socklen_t size = sizeof info;
        const bool still = ::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 &&
                           size >= sizeof info && info.tcpi_unacked == 0 && info.tcpi_snd_wnd == 0;
        bool moved = false;
        for (int n; (n = winsock::send(s, filler.data(), 65536, 0)) > 0; moved = true)
            filled += static_cast<size_t>(n);
        if (still && !moved) return filled;
        pollfd room{fd, POLLOUT, 0};
        ::poll(&room, 1, 10); // room, the acknowledgement or the closed window comes
    }
    ADD_FAILURE() << "the peer never closed its window with every byte acknowledged";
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

TEST(AsyncSocket, ConnectSetsTheMulticastTtlAndInterface) {
    struct TCase {
        bool MultiCast;
        int32_t Ttl;
        const char* LocalAddr;
        int WantTtl;
        const char* WantInterface;
    };
    const TCase cases[] = {
        {true, 7, "127.0.0.1", 7, "127.0.0.1"},
        {true, 1, "127.0.0.1", 1, "127.0.0.1"}, // a TTL of 1 is the platform's own
        {true, 5, "0.0.0.0", 5, "0.0.0.0"},     // any interface: left to the platform
        {false, 7, "127.0.0.1", 1, "0.0.0.0"},  // no multicast: neither is set
    };
    for (const TCase& c : cases) {
        TLoggedSocket socket;
        ConnectToGroup(socket, c.MultiCast, c.Ttl, c.LocalAddr);
        ASSERT_EQ(socket.State(), wsConnected) << c.Ttl << c.LocalAddr;
        EXPECT_EQ(PlatformOption(socket, IPPROTO_IP, IP_MULTICAST_TTL), c.WantTtl) << c.Ttl;
        EXPECT_EQ(static_cast<uint32_t>(PlatformOption(socket, IPPROTO_IP, IP_MULTICAST_IF)),
                  ::inet_addr(c.WantInterface))
            << c.LocalAddr;
        EXPECT_EQ(socket.MultiCastIpTTL(), c.Ttl); // kept for the next connection
    }
}

TEST(AsyncSocket, AMulticastOptionThePlatformRefusesRaisesItsSocketError) {
    struct TCase {
        int32_t Ttl;
        const char* LocalAddr;
        int Code;
        const char* Function;
    };
    const TCase cases[] = {
        {256, "127.0.0.1", 10022, "setsockopt(IP_MULTICAST_TTL)"},
        // A group address binds, but no interface has it.
        {1, "239.255.77.2", 10049, "setsockopt(IP_MULTICAST_IF)"},
    };
    for (const TCase& c : cases) {
        TLoggedSocket socket;
        try {
            ConnectToGroup(socket, true, c.Ttl, c.LocalAddr);
            ADD_FAILURE() << c.Function << " was not refused";
        } catch (const ESocketException& e) {
            EXPECT_EQ(e.Text(), "Error " + std::to_string(c.Code) + " in function " + c.Function +
                                    "\r\n" + AsyncSocketErrorDesc(c.Code));
        }
        EXPECT_EQ(socket.LastError(), c.Code);
        EXPECT_EQ(socket.State(), wsOpened); // keeps its handle until closed
        EXPECT_EQ(socket.Log, "closed>opened ");
    }
}

TEST(AsyncSocket, CustomKeepAliveTimesReachThePlatform) {
    const int fresh = ::socket(AF_INET, SOCK_STREAM, 0);
    int systemIdle = 0, systemProbe = 0;
    socklen_t length = sizeof systemIdle;
    ::getsockopt(fresh, IPPROTO_TCP, TCP_KEEPIDLE, &systemIdle, &length);
    ::getsockopt(fresh, IPPROTO_TCP, TCP_KEEPINTVL, &systemProbe, &length);
    ::close(fresh);
    struct TCase {
        TSocketKeepAliveOnOff OnOff;
        int WantOn, WantIdle, WantProbe;
    };
    const TCase cases[] = {
        {wsKeepAliveOnCustom, 1, 45, 2},
        {wsKeepAliveOnSystem, 1, systemIdle, systemProbe}, // the times are custom only
        {wsKeepAliveOff, 0, systemIdle, systemProbe},
    };
    testsupport::LoopbackPeer peer;
    for (const TCase& c : cases) {
        TLoggedSocket socket;
        socket.SetKeepAliveOnOff(c.OnOff);
        socket.SetKeepAliveTime(45000);
        socket.SetKeepAliveInterval(2500); // the platform keeps whole seconds
        socket.ConnectTo(peer.Port());
        ASSERT_EQ(socket.State(), wsConnecting);
        EXPECT_EQ(PlatformOption(socket, SOL_SOCKET, SO_KEEPALIVE), c.WantOn) << c.OnOff;
        EXPECT_EQ(PlatformOption(socket, IPPROTO_TCP, TCP_KEEPIDLE), c.WantIdle) << c.OnOff;
        EXPECT_EQ(PlatformOption(socket, IPPROTO_TCP, TCP_KEEPINTVL), c.WantProbe) << c.OnOff;
        EXPECT_EQ(socket.KeepAliveTime(), 45000);
        EXPECT_EQ(socket.KeepAliveInterval(), 2500);
    }
}

// Two datagram sockets on the loopback interface.
void ConnectDatagram(TLoggedSocket& socket) {
    socket.SetProto("udp");
    socket.SetLocalAddr("127.0.0.1");
    socket.ConnectTo(testsupport::ClosedPort()); // nothing goes there
}

TEST(AsyncSocket, SendToDeliversOneDatagramOutsideTheSendList) {
    TLoggedSocket sender, receiver;
    ConnectDatagram(sender);
    ConnectDatagram(receiver);
    std::string got;
    winsock::TSockAddrIn from{};
    receiver.OnDataAvailable = [&](TObject*, uint16_t) {
        char buffer[64];
        int fromLength = sizeof from;
        const int32_t n = receiver.ReceiveFrom(buffer, sizeof buffer, from, fromLength);
        if (n > 0) got.assign(buffer, static_cast<size_t>(n));
    };
    // A datagram socket is ready for sending at once.
    ASSERT_TRUE(net::PumpUntil([&] { return sender.DataSent == 1; }, 5000));
    const std::string datagram("T;\0\xff;12\n", 8); // bytes, a zero among them
    winsock::TSockAddrIn to{};
    int toLength = sizeof to;
    ASSERT_EQ(WS(getsockname)(receiver.HSocket(), &to, &toLength), 0);
    EXPECT_EQ(sender.SendTo(to, toLength, datagram.data(), 8), 8);
    EXPECT_EQ(sender.SentCounts, std::vector<int>{8});
    EXPECT_EQ(sender.DataSent, 1); // later, from the event loop
    EXPECT_EQ(sender.BufferedByteCount(), 0);
    ASSERT_TRUE(net::PumpUntil([&] { return !got.empty() && sender.DataSent == 2; }, 5000));
    EXPECT_EQ(got, datagram);
    EXPECT_EQ(from.sin_addr.S_addr, ::inet_addr("127.0.0.1"));
    EXPECT_EQ(std::to_string(WS(ntohs)(from.sin_port)), sender.LocalPort());
    // A record too short for an address: nothing is sent and nothing reported.
    EXPECT_EQ(sender.SendTo(to, 8, datagram.data(), 8), -1);
    EXPECT_EQ(sender.LastError(), winsock::WSAEINVAL);
    net::ProcessMessages();
    net::ProcessMessages();
    EXPECT_EQ(sender.SentCounts, std::vector<int>{8});
    EXPECT_EQ(sender.DataSent, 2);
}

} // namespace
