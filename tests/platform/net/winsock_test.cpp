/*
 * Checks the Winsock calls and error codes that the layer offers over Linux sockets.
 * WSAAsyncSelect ties a socket to a window; the socket's events then come as posted messages,
 * which Notes splits and records while PumpUntil or ProcessMessages runs the event loop. A
 * LoopbackPeer plays the other end of a connection. Nothing is noted unless the loop runs, so a
 * test pumps before it concludes that an event did not come.
 */
#include "platform/net/winsock.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <unistd.h>
#include <vector>

#include "platform/net/event_loop.h"
#include "support/loopback_peer.h"
#include "support/private_network.h"

namespace ws = winsock;
using ws::FD_CLOSE;
using ws::FD_CONNECT;
using ws::FD_READ;
using ws::FD_WRITE;
using ws::SOCKET;

namespace {

struct TNote {
    long Kind;
    int Error;
};

// A window that records the notifications of one socket.
class Notes {
public:
    Notes() : FWindow(AllocateHWnd([this](TMessage& m) { Record(m); })) {}
    // The window's handler points at this object and the destructor frees the window; a copy would
    // free it a second time and record nothing itself.
    Notes(const Notes&) = delete;
    Notes& operator=(const Notes&) = delete;
    ~Notes() { DeallocateHWnd(FWindow); }
    HWND Window() const { return FWindow; }
    // True at once if the kind was noted earlier, since notes are not cleared; false if 5 s pass
    // without it.
    bool WaitFor(long kind) {
        return net::PumpUntil([&] { return Count(kind) > 0; }, 5000);
    }
    int Count(long kind) const {
        int n = 0;
        for (const TNote& note : FNotes)
            n += note.Kind == kind;
        return n;
    }
    // The error of the first note of this kind, or -1 if there is none, as 0 already means
    // success.
    int ErrorOf(long kind) const {
        for (const TNote& note : FNotes)
            if (note.Kind == kind) return note.Error;
        return -1;
    }
    std::vector<uintptr_t> Sockets;

private:
    void Record(const TMessage& m) {
        // The event is in the low 16 bits and the error above them: 10061 << 16 | FD_CONNECT is
        // noted as FD_CONNECT with error 10061.
        FNotes.push_back({m.LParam & 0xFFFF, static_cast<int>(m.LParam >> 16)});
        Sockets.push_back(m.WParam);
    }
    HWND FWindow;
    std::vector<TNote> FNotes;
};

// Runs each test between WSAStartup and WSACleanup, since the layer refuses calls such as socket
// before startup.
class WinsockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ws::WSAStartup(0x0101, &FData), 0); }
    void TearDown() override { ws::WSACleanup(); }

    // Starts a connection to a local port and returns the socket while the outcome is still open;
    // that comes to notes as FD_CONNECT. The checks are EXPECT because ASSERT can't be used in a
    // function that returns a value.
    SOCKET ConnectTo(uint16_t port, Notes& notes) {
        SOCKET s = ws::socket(ws::kAfInet, ws::kSockStream, 6);
        EXPECT_NE(s, ws::INVALID_SOCKET);
        // Watching comes before connect: it makes the socket non-blocking, hence WSAEWOULDBLOCK
        // below, and the outcome has a window to go to.
        EXPECT_EQ(ws::WSAAsyncSelect(s, notes.Window(), WM_USER + 1, 59), 0);
        // (ws::htons): optimised builds of the C library make htons a macro once a
        // system socket header is read, as another source of the batch may do.
        ws::TSockAddrIn address{ws::kAfInet, (ws::htons)(port), {ws::inet_addr("127.0.0.1")}, {}};
        EXPECT_EQ(ws::connect(s, &address, sizeof address), ws::SOCKET_ERROR);
        EXPECT_EQ(ws::WSAGetLastError(), ws::WSAEWOULDBLOCK);
        return s;
    }

    ws::TWSAData FData{};
};

// A plain TEST, so that the fixture's WSAStartup does not run first.
TEST(Winsock, CallsBeforeStartupFailWith10093) {
    EXPECT_EQ(ws::socket(ws::kAfInet, ws::kSockStream, 6), ws::INVALID_SOCKET);
    EXPECT_EQ(ws::WSAGetLastError(), ws::WSANOTINITIALISED);
}

TEST(Winsock, ErrnoAndResolverErrorsMapByOneTable) {
    // ECONNRESET and EPIPE share one code, so the mapping can't be turned round; 0, no error,
    // stays 0.
    const std::pair<int, int> cases[] = {
        {EAGAIN, 10035},
        {EINPROGRESS, 10036},
        {ECONNREFUSED, 10061},
        {ECONNRESET, 10054},
        {EPIPE, 10054},
        {ENOTCONN, 10057},
        {EADDRINUSE, 10048},
        {ETIMEDOUT, 10060},
        {EHOSTUNREACH, 10065},
        {ECONNABORTED, 10053},
        {0, 0},
    };
    for (auto [error, code] : cases)
        EXPECT_EQ(ws::ErrnoToWinsock(error), code) << error;
    EXPECT_EQ(ws::ResolverToWinsock(EAI_NONAME), 11001);
    EXPECT_EQ(ws::ResolverToWinsock(EAI_AGAIN), 11002);
    EXPECT_EQ(ws::ResolverToWinsock(EAI_FAIL), 11003);
    EXPECT_EQ(ws::ResolverToWinsock(EAI_NODATA), 11004);
}

TEST_F(WinsockTest, RefusalReportedAtOnceArrivesAsOneConnectNotification) {
    Notes notes;
    SOCKET s = ConnectTo(testsupport::ClosedPort(), notes);
    ASSERT_TRUE(notes.WaitFor(FD_CONNECT));
    // Pumps once more, so that a second FD_CONNECT or an FD_WRITE after the refusal would be
    // counted.
    net::ProcessMessages();
    EXPECT_EQ(notes.ErrorOf(FD_CONNECT), ws::WSAECONNREFUSED);
    EXPECT_EQ(notes.Count(FD_CONNECT), 1);
    EXPECT_EQ(notes.Count(FD_WRITE), 0);
    ws::closesocket(s);
}

// Follows five bytes: "hello" raises one FD_READ, reading 2 leaves 3 and raises a second, and
// reading those 3 leaves only the peer's close, which then comes as FD_CLOSE with error 0.
TEST_F(WinsockTest, ReadIsReArmedByRecvAndCloseComesAfterTheBytes) {
    testsupport::LoopbackPeer peer;
    peer.Accept().Send("hello").Close();
    Notes notes;
    SOCKET s = ConnectTo(peer.Port(), notes);
    ASSERT_TRUE(notes.WaitFor(FD_CONNECT));
    EXPECT_EQ(notes.ErrorOf(FD_CONNECT), 0);
    ASSERT_TRUE(notes.WaitFor(FD_WRITE));
    ASSERT_TRUE(notes.WaitFor(FD_READ));
    // Waits until the peer has closed its end too, so the absence of FD_CLOSE below shows that
    // unread bytes hold it back.
    ASSERT_TRUE(net::PumpUntil([&] { return peer.Idle(); }, 5000));
    net::ProcessMessages();
    EXPECT_EQ(notes.Count(FD_READ), 1); // not again until ws::recv
    EXPECT_EQ(notes.Count(FD_CLOSE), 0);
    char buffer[2];
    ASSERT_EQ(ws::recv(s, buffer, 2, 0), 2);
    ASSERT_TRUE(net::PumpUntil([&] { return notes.Count(FD_READ) == 2; }, 5000));
    char rest[8];
    ASSERT_EQ(ws::recv(s, rest, 8, 0), 3);
    ASSERT_TRUE(notes.WaitFor(FD_CLOSE));
    EXPECT_EQ(notes.ErrorOf(FD_CLOSE), 0);
    ws::closesocket(s);
}

TEST_F(WinsockTest, AnEmptyDatagramIsReadNotAClose) {
    Notes notes;
    SOCKET s = ws::socket(ws::kAfInet, ws::kSockDgram, 17);
    // Port 0 lets the system pick one; getsockname then writes it into local, which serves as the
    // destination for sendto.
    ws::TSockAddrIn local{ws::kAfInet, 0, {ws::inet_addr("127.0.0.1")}, {}};
    ASSERT_EQ(ws::bind(s, &local, sizeof local), 0);
    int length = sizeof local;
    ASSERT_EQ(ws::getsockname(s, &local, &length), 0);
    ASSERT_EQ(ws::WSAAsyncSelect(s, notes.Window(), WM_USER + 1, 59), 0);
    SOCKET sender = ws::socket(ws::kAfInet, ws::kSockDgram, 17);
    ASSERT_EQ(ws::sendto(sender, "", 0, 0, &local, sizeof local), 0);
    ASSERT_TRUE(notes.WaitFor(FD_READ));
    char buffer[8];
    // On a stream, 0 from recv means the end; here it is the datagram's length, and the call
    // re-arms FD_READ as any other read does.
    EXPECT_EQ(ws::recv(s, buffer, sizeof buffer, 0), 0);
    ASSERT_EQ(ws::sendto(sender, "x", 1, 0, &local, sizeof local), 1);
    ASSERT_TRUE(net::PumpUntil([&] { return notes.Count(FD_READ) == 2; }, 5000));
    EXPECT_EQ(ws::recv(s, buffer, sizeof buffer, 0), 1);
    EXPECT_EQ(notes.Count(FD_CLOSE), 0);
    ws::closesocket(sender);
    ws::closesocket(s);
}

TEST_F(WinsockTest, ClosesocketDropsNotificationsBeforeTheNumberIsReused) {
    testsupport::LoopbackPeer peer;
    peer.Accept();
    Notes notes;
    SOCKET s = ConnectTo(peer.Port(), notes);
    ASSERT_TRUE(notes.WaitFor(FD_CONNECT));
    // The peer's thread has taken its descriptor for the connection, so no
    // other number is handed out between the close and the next socket.
    ASSERT_TRUE(net::PumpUntil([&] { return peer.Idle(); }, 5000));
    // Queues a read notification by hand; if closesocket left it there, it would arrive looking
    // like news of the new socket with the same number.
    PostMessage(notes.Window(), WM_USER + 1, static_cast<uintptr_t>(s), FD_READ);
    ws::closesocket(s);
    SOCKET again = ws::socket(ws::kAfInet, ws::kSockStream, 6);
    ASSERT_EQ(again, s); // Linux hands out the lowest free number
    net::ProcessMessages();
    net::ProcessMessages();
    EXPECT_EQ(notes.Count(FD_READ), 0);
    ws::closesocket(again);
}

// The platform's value of an option, read past the layer.
int OsOption(SOCKET s, int level, int name) {
    int value = 0;
    socklen_t length = sizeof value;
    EXPECT_EQ(::getsockopt(static_cast<int>(s), level, name, &value, &length), 0) << name;
    return value;
}

TEST_F(WinsockTest, MulticastTtlAndInterfaceGoThroughTheOptionTable) {
    SOCKET s = ws::socket(ws::kAfInet, ws::kSockDgram, 17);
    const int ttl = 9;
    const ws::TInAddr loopback{ws::inet_addr("127.0.0.1")};
    ASSERT_EQ(ws::setsockopt(s, ws::kIpProtoIp, ws::kIpMulticastTtl, &ttl, sizeof ttl), 0);
    ASSERT_EQ(ws::setsockopt(s, ws::kIpProtoIp, ws::kIpMulticastIf, &loopback, sizeof loopback), 0);
    EXPECT_EQ(OsOption(s, IPPROTO_IP, IP_MULTICAST_TTL), 9);
    // The kernel hands back the four address bytes in their stored order, so read as one number
    // they equal S_addr.
    EXPECT_EQ(static_cast<uint32_t>(OsOption(s, IPPROTO_IP, IP_MULTICAST_IF)), loopback.S_addr);
    int value = 0, length = sizeof value;
    ASSERT_EQ(ws::getsockopt(s, ws::kIpProtoIp, ws::kIpMulticastTtl, &value, &length), 0);
    EXPECT_EQ(value, 9);
    ASSERT_EQ(ws::getsockopt(s, ws::kIpProtoIp, ws::kIpMulticastIf, &value, &length), 0);
    EXPECT_EQ(static_cast<uint32_t>(value), loopback.S_addr);
    // An interface is a whole address: two bytes of one are refused.
    EXPECT_EQ(ws::setsockopt(s, ws::kIpProtoIp, ws::kIpMulticastIf, &loopback, 2),
              ws::SOCKET_ERROR);
    EXPECT_EQ(ws::WSAGetLastError(), 10014);
    ws::closesocket(s);
}

TEST_F(WinsockTest, KeepAliveTimesBecomeTheWholeSecondsLinuxTakes) {
    struct TCase {
        uint32_t Time, Interval; // milliseconds
        int Idle, Probe;         // seconds
    };
    // 2999 ms gives 2 s; 999 ms would give 0 and is raised to 1. 0xFFFFFFFF ms is 4294967 s and
    // 40000000 ms is 40000 s, so both are cut to 32767.
    const TCase cases[] = {
        {30000, 1000, 30, 1},
        {2999, 999, 2, 1},                     // cut to whole seconds, never below 1
        {0xFFFFFFFFu, 40000000, 32767, 32767}, // past Linux's bound: its longest
    };
    for (const TCase& c : cases) {
        SOCKET s = ws::socket(ws::kAfInet, ws::kSockStream, 6);
        // The switch, the idle time before the first probe, then the gap between probes.
        const uint32_t values[3] = {1, c.Time, c.Interval};
        uint32_t returned = 0;
        ASSERT_EQ(ws::WSAIoctl(s, ws::kSioKeepAliveVals, values, sizeof values, nullptr, 0,
                               &returned, nullptr, nullptr),
                  0)
            << c.Time;
        EXPECT_EQ(OsOption(s, SOL_SOCKET, SO_KEEPALIVE), 1);
        EXPECT_EQ(OsOption(s, IPPROTO_TCP, TCP_KEEPIDLE), c.Idle) << c.Time;
        EXPECT_EQ(OsOption(s, IPPROTO_TCP, TCP_KEEPINTVL), c.Probe) << c.Interval;
        ws::closesocket(s);
    }
}

// A raw socket watched before SIO_RCVALL puts a packet socket under its
// number is still watched after: a datagram between two other sockets is
// noted as FD_READ and read from its IP header on, its source the sender.
TEST_F(WinsockTest, ARawSocketWatchedBeforeReceivingAllIsNotedOfEachPacket) {
    if (::geteuid() != 0) GTEST_SKIP() << "a raw socket in a network of its own needs root";
    // A network of its own keeps the machine's other loopback traffic from being noted in place of
    // the test's datagram.
    testsupport::PrivateNetwork network;
    Notes notes;
    const SOCKET raw = ws::socket(ws::kAfInet, ws::kSockRaw, 0);
    ASSERT_NE(raw, ws::INVALID_SOCKET);
    ASSERT_EQ(ws::WSAAsyncSelect(raw, notes.Window(), WM_USER + 1, FD_READ), 0);
    ws::TSockAddrIn local{ws::kAfInet, 0, {ws::inet_addr("127.0.0.1")}, {}};
    ASSERT_EQ(ws::bind(raw, &local, sizeof local), 0);
    uint32_t on = 1, returned = 0;
    ASSERT_EQ(
        ws::WSAIoctl(raw, ws::kSioRcvAll, &on, sizeof on, nullptr, 0, &returned, nullptr, nullptr),
        0);
    const SOCKET from = ws::socket(ws::kAfInet, ws::kSockDgram, 17);
    const SOCKET to = ws::socket(ws::kAfInet, ws::kSockDgram, 17);
    ASSERT_EQ(ws::bind(to, &local, sizeof local), 0);
    ws::TSockAddrIn destination{};
    int length = sizeof destination;
    ASSERT_EQ(ws::getsockname(to, &destination, &length), 0);
    ASSERT_EQ(ws::sendto(from, "x", 1, 0, &destination, sizeof destination), 1);
    ASSERT_TRUE(notes.WaitFor(FD_READ));
    char packet[2048];
    ws::TSockAddrIn sender{};
    length = sizeof sender;
    // 20 bytes of IP header, 8 of UDP header and the one byte sent.
    EXPECT_EQ(ws::recvfrom(raw, packet, sizeof packet, 0, &sender, &length), 20 + 8 + 1);
    // 0x45 is IP version 4 with a header of 5 four-byte words, the 20 bytes counted above.
    EXPECT_EQ(packet[0], '\x45');
    EXPECT_EQ(sender.sin_addr.S_addr, ws::inet_addr("127.0.0.1"));
    for (const SOCKET s : {from, to, raw})
        ws::closesocket(s);
}

} // namespace
