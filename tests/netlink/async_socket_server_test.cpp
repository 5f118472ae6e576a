/*
 * Runs the listening side of the sockets against real loopback clients: how a server names,
 * greets, refuses and forgets its clients, how listening fails, and how a raw socket sees the
 * packets of an interface. Everything happens on one thread, so a test must keep pumping the event
 * loop for the server to act, and must poll its raw clients for them to read. Several tests
 * compare the number of open descriptors before and after to show that no handle is left behind.
 * The raw tests depend on the rights of the process and skip what it may not do.
 */
#include "netlink/async_socket_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "netlink/kv_client_socket.h"
#include "netlink/socket_exception.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/utf.h"
#include "support/loopback_peer.h"
#include "support/private_network.h"
#include "support/raw_client.h"

using testsupport::RawClient;

namespace {

// A server listening on a free loopback port, logging its clients' events.
struct TServerFixture {
    // The handlers are set before Listen, so that no client can arrive unlogged. Port "0" lets the
    // system choose, hence the real number is read back only after Listen.
    explicit TServerFixture(int32_t backlog = 5) {
        Server.SetName(u"Srv");
        Server.SetAddr("127.0.0.1");
        Server.SetPort("0");
        Server.OnClientCreate = [](TObject*, TAsyncSocketClient* client) {
            client->SetLingerOnOff(wsLingerOff); // a close sends what is queued
        };
        Server.OnClientConnect = [this](TObject*, TAsyncSocketClient* client, uint16_t) {
            Names.push_back(rtl::Utf16ToUtf8(client->Name()));
        };
        Server.OnClientDisconnect = [this](TObject*, TAsyncSocketClient* client, uint16_t) {
            Disconnected.push_back(rtl::Utf16ToUtf8(client->Name()));
        };
        Server.SetListenBacklog(backlog); // past it, a connection waits a SYN retry
        Server.Listen();
        Port = static_cast<uint16_t>(std::stoi(Server.GetXPort()));
    }
    TAsyncSocketServer Server{nullptr};
    uint16_t Port = 0;
    std::vector<std::string> Names, Disconnected;
};

// Returns the first line of the error, since the text may go on after a line break. The whole text
// is kept when there is none, and "no failure" stands for a Listen that succeeded. It suits
// sockets without an OnError handler, as one with a handler does not throw.
std::string ListenFailure(TCustomAsyncSocket& socket) {
    try {
        socket.Listen();
    } catch (const ESocketException& e) {
        return e.Text().substr(0, e.Text().find("\r\n"));
    }
    return "no failure";
}

// The count includes the entries "." and ".." and the descriptor opendir itself uses, so it is too
// high by the same amount at each call. Only the difference between two counts means something.
int OpenDescriptors() {
    int count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        while (::readdir(dir))
            ++count;
        ::closedir(dir);
    }
    return count;
}

TEST(AsyncSocketListen, FailuresNameTheStepAndItsCode) {
    TAsyncSocket noAddr(nullptr);
    noAddr.SetPort("0");
    EXPECT_EQ(ListenFailure(noAddr), "Error 10022 in function listen: address not assigned");

    TServerFixture busy;
    TAsyncSocket second(nullptr);
    second.SetAddr("127.0.0.1");
    second.SetPort(std::to_string(busy.Port));
    // Taken when the busy server is already listening, so its own socket is in both counts.
    const int before = OpenDescriptors();
    EXPECT_EQ(ListenFailure(second), "Error 10048 in function Bind");
    EXPECT_EQ(second.State(), wsClosed);
    bool reported = false;
    // With a handler in place the same failure is reported through it and Listen returns normally.
    second.OnError = [&](TObject*) { reported = true; };
    second.Listen();
    EXPECT_TRUE(reported);
    EXPECT_EQ(second.State(), wsClosed);
    EXPECT_EQ(OpenDescriptors(), before); // both failures closed their handle
}

TEST(AsyncSocketServer, NamesClientsGreetsThemAndTurnsAwayTheOneTooMany) {
    TServerFixture f;
    f.Server.SetMaxClients(2);
    RawClient first(f.Port), second(f.Port);
    // Both clients must be in before the third connects, otherwise it would be unclear which of
    // them is the one too many.
    ASSERT_TRUE(net::PumpUntil([&] { return f.Server.ClientCount() == 2; }, 5000));
    RawClient third(f.Port);
    ASSERT_TRUE(net::PumpUntil([&] { return third.Poll(); }, 5000));
    EXPECT_EQ(third.Received(), "Sorry, too many clients\r\n");
    // The comma operator polls both clients on each pass and then tests the condition. The polls
    // collect the greetings compared below, and the one disconnection awaited is that of the
    // refused client.
    ASSERT_TRUE(net::PumpUntil(
        [&] { return first.Poll(), second.Poll(), f.Disconnected.size() == 1; }, 5000));
    EXPECT_EQ(first.Received(), "Welcome to VizUdu\r\n");
    EXPECT_EQ(second.Received(), "Welcome to VizUdu\r\n");
    // The refused client is named and reported as connected like the others, so it uses up the
    // number 3 although the count stays at 2.
    EXPECT_EQ(f.Names, (std::vector<std::string>{"SrvClient1", "SrvClient2", "SrvClient3"}));
    EXPECT_EQ(f.Server.ClientCount(), 2);
    EXPECT_EQ(f.Server.Client(0)->GetPeerAddr(), "127.0.0.1");

    first.Close();
    second.Close();
    ASSERT_TRUE(net::PumpUntil([&] { return f.Server.ClientCount() == 0; }, 5000));
    net::ProcessMessages();
    // SrvClient3 comes first because it was turned away while the others were still connected.
    EXPECT_EQ(f.Disconnected, (std::vector<std::string>{"SrvClient3", "SrvClient1", "SrvClient2"}));
}

// The close message names the client by address: a client destroyed before
// it is dispatched is neither reported nor freed again.
TEST(AsyncSocketServer, ClientDestroyedBeforeItsCloseMessageIsLeftAlone) {
    TServerFixture f;
    RawClient peer(f.Port);
    ASSERT_TRUE(net::PumpUntil([&] { return f.Server.ClientCount() == 1; }, 5000));
    TAsyncSocketClient* client = f.Server.Client(0);
    client->Close(); // posts the close message
    delete client;
    // Deleting the client takes it out of the server's list at once, while its close message is
    // still waiting. The next pump dispatches that message, which now names an object that no
    // longer exists.
    EXPECT_EQ(f.Server.ClientCount(), 0);
    net::ProcessMessages();
    EXPECT_TRUE(f.Disconnected.empty());
}

TEST(AsyncSocketServer, ThousandClientsComeAndGoLeavingNothingOpen) {
    // Ten clients connect in one go before the loop runs, more than the default backlog of 5 is
    // meant for.
    TServerFixture f(64);
    const int before = OpenDescriptors();
    for (int round = 0; round < 100; ++round) {
        std::vector<std::unique_ptr<RawClient>> peers;
        for (int i = 0; i < 10; ++i)
            peers.push_back(std::make_unique<RawClient>(f.Port));
        ASSERT_TRUE(net::PumpUntil(
            [&] {
                for (auto& p : peers)
                    p->Poll();
                // Three things must hold: the clients of earlier rounds are reported gone (30 of
                // them in round 3), the ten new ones are counted, and the last has received its
                // greeting.
                return f.Disconnected.size() == size_t(round * 10) &&
                       f.Server.ClientCount() == 10 && peers.back()->Received().size() > 0;
            },
            5000));
        // Destroying the peers ends their connections. The server has to notice this by itself for
        // its count to fall to 0.
        peers.clear();
        ASSERT_TRUE(net::PumpUntil([&] { return f.Server.ClientCount() == 0; }, 5000));
    }
    // Dispatches what is still pending before the totals are compared: 100 rounds of 10 clients
    // make 1000 disconnections.
    net::ProcessMessages();
    EXPECT_EQ(f.Disconnected.size(), 1000u);
    EXPECT_EQ(OpenDescriptors(), before);
}

// The server started and stopped 100 times, the display's link closing and
// opening after each: every line the server's clients sent arrives once, in
// order.
TEST(AsyncSocketServer, RestartedHundredTimesTheLinkGetsEveryLineInOrder) {
    // The link outlives the servers, so anything it kept from an earlier connection would show up
    // in the lines of a later round.
    TKVClientSocket link;
    link.SetFrameFormat("", "\n", 0);
    std::vector<std::string> expected, got;
    for (int round = 0; round < 100; ++round) {
        auto server = std::make_unique<TAsyncSocketServer>(nullptr);
        server->SetBanner("");
        server->SetAddr("127.0.0.1");
        server->SetPort("0");
        server->OnClientCreate = [](TObject*, TAsyncSocketClient* client) {
            client->SetLingerOnOff(wsLingerOff);
        };
        // The round is captured by value. The client is closed straight after its ten lines are
        // queued, and turning linger off above lets those lines still go out.
        server->OnClientConnect = [round](TObject*, TAsyncSocketClient* client, uint16_t) {
            for (int i = 0; i < 10; ++i)
                client->SendStr("round " + std::to_string(round) + " line " + std::to_string(i) +
                                "\n");
            client->Close();
        };
        server->Listen();
        for (int i = 0; i < 10; ++i)
            expected.push_back("round " + std::to_string(round) + " line " + std::to_string(i) +
                               "\n");
        // The port changes with each server, so the old connection is closed and the new port set
        // before the link opens again.
        link.Close();
        link.SetConnection("127.0.0.1", std::stoi(server->GetXPort()), 0);
        ASSERT_TRUE(link.Open());
        AnsiString frame;
        // One pass may bring several frames, so they are read until none is left. Both lists grow
        // over the rounds, for example to 30 lines after the third. Waiting for the client count
        // to reach 0 means the server is destroyed only after its client is gone.
        ASSERT_TRUE(net::PumpUntil(
            [&] {
                while (link.ReadFrame(frame))
                    got.push_back(frame);
                return got.size() == expected.size() && server->ClientCount() == 0;
            },
            5000))
            << round;
        server.reset();
    }
    EXPECT_EQ(got, expected);
}

// ---- A raw listening socket with wsoSIO_RCVALL: every IP packet of the
// interface of its address, each from its IP header on, as its data; and its
// failures, each reported and leaving no socket open.

// The right to raw sockets (CAP_NET_RAW) out of the calling thread's
// effective set while the guard lives, as for a user without it; a process
// without it already stays as it is.
class WithoutRawSockets {
public:
    WithoutRawSockets() {
        // Version 3 of the capability calls splits the sets over two 32-bit words, hence the
        // arrays of two. If the rights cannot be read, FDropped stays false and the destructor
        // changes nothing.
        if (::syscall(SYS_capget, &FHeader, FSaved) != 0) return;
        __user_cap_data_struct reduced[2] = {FSaved[0], FSaved[1]};
        // Clears the bit in the effective set alone. The permitted set keeps it, which is what
        // allows the destructor to put it back. A thread that lacked the right has nothing to
        // change, so the second call is skipped.
        reduced[0].effective &= ~(1u << CAP_NET_RAW);
        FDropped = reduced[0].effective != FSaved[0].effective &&
                   ::syscall(SYS_capset, &FHeader, reduced) == 0;
    }
    ~WithoutRawSockets() {
        if (FDropped) ::syscall(SYS_capset, &FHeader, FSaved);
    }
    // A copy would give the right back at its own end while the first guard still lives.
    WithoutRawSockets(const WithoutRawSockets&) = delete;
    WithoutRawSockets& operator=(const WithoutRawSockets&) = delete;

private:
    // A process id of 0 means the calling thread, so other threads keep their rights.
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
    bool FDropped = false;
};

// A raw socket on every IP protocol of that address, receiving all.
void ReceiveAllOn(TAsyncSocket& socket, const char* address) {
    // Only prepares the socket: nothing is opened, and no error can appear, until the caller's
    // Listen.
    socket.SetProto("raw_ip");
    socket.SetAddr(address);
    socket.SetPort("0");
    socket.SetComponentOptions(wsoSIO_RCVALL);
}

// A UDP socket on the loopback, its port chosen by the system.
struct UdpEnd {
    UdpEnd() {
        // Port 0 asks the system for a free port, and getsockname then tells which one it was. Fd
        // is already open here, as members are initialised before the constructor's body runs.
        sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
        socklen_t length = sizeof address;
        ::bind(Fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(Fd, reinterpret_cast<sockaddr*>(&address), &length);
        Port = ntohs(address.sin_port);
    }
    ~UdpEnd() { ::close(Fd); }
    UdpEnd(const UdpEnd&) = delete;
    UdpEnd& operator=(const UdpEnd&) = delete;
    // Non-blocking, so a datagram that did not arrive makes recv fail instead of hanging the test.
    int Fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    uint16_t Port = 0;
};

// Reads two bytes in network order, so 0x12 0x34 gives 0x1234. The casts keep bytes above 0x7F
// from being taken as negative. The caller must make sure that at + 1 lies inside the packet.
uint16_t Bytes16(const std::string& packet, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(packet[at]) << 8 |
                                 static_cast<unsigned char>(packet[at + 1]));
}

// The header's ones' complement sum, 0xFFFF when its checksum is right.
uint16_t HeaderSum(const std::string& packet, size_t length) {
    uint32_t sum = 0;
    for (size_t at = 0; at + 1 < length; at += 2)
        sum += Bytes16(packet, at);
    // Folds the carries back into the low 16 bits, as ones' complement addition requires: 0x2FFFD
    // becomes 0xFFFD + 2 = 0xFFFF. A header of 20 bytes gives ten words to add.
    while (sum > 0xFFFF)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(sum);
}

TEST(AsyncSocketRaw, ReceivingAllItSeesADatagramBetweenTwoOtherSockets) {
    if (::geteuid() != 0) GTEST_SKIP() << "a raw socket in a network of its own needs root";
    // A socket belongs to the network in force when it is created, so this must come before the
    // raw socket and the two UDP ends.
    testsupport::PrivateNetwork network; // its loopback carries the test's packets only
    TAsyncSocket raw(nullptr);
    ReceiveAllOn(raw, "127.0.0.1");
    std::vector<std::string> packets;
    std::vector<uint32_t> senders;
    raw.OnDataAvailable = [&](TObject*, uint16_t) {
        // An IPv4 packet has at most 65535 bytes, so none is cut short. An empty or failed read
        // records nothing, which keeps packets and senders in step.
        std::string packet(65536, '\0');
        winsock::TSockAddrIn from{};
        int fromLength = sizeof from;
        const int32_t got =
            raw.ReceiveFrom(packet.data(), static_cast<int32_t>(packet.size()), from, fromLength);
        if (got <= 0) return;
        packets.push_back(packet.substr(0, static_cast<size_t>(got)));
        senders.push_back(from.sin_addr.S_addr);
    };
    raw.Listen();
    // A raw socket has no connections to accept, so after Listen it is at once in the state for
    // receiving data.
    ASSERT_EQ(raw.State(), wsConnected);
    EXPECT_EQ(raw.GetXAddr(), "127.0.0.1");

    const UdpEnd from, to;
    const std::string payload = "T;12;36000500;21000;63000\n";
    sockaddr_in destination{AF_INET, htons(to.Port), {htonl(INADDR_LOOPBACK)}, {}};
    ASSERT_EQ(::sendto(from.Fd, payload.data(), payload.size(), 0,
                       reinterpret_cast<sockaddr*>(&destination), sizeof destination),
              static_cast<ssize_t>(payload.size()));
    const auto seen = [&] {
        // Looks for the payload behind 28 bytes of headers, 20 for IPv4 and 8 for UDP. The pointer
        // returned leads into packets and is good only until another packet is added.
        for (const std::string& packet : packets)
            if (packet.size() == 28 + payload.size() &&
                packet.compare(28, payload.npos, payload) == 0)
                return &packet;
        return static_cast<const std::string*>(nullptr);
    };
    ASSERT_TRUE(net::PumpUntil([&] { return seen() != nullptr; }, 5000))
        << packets.size() << " packets seen";
    // No messages are run from here until the checks are done, so the handler cannot add a packet
    // and move the strings this refers to.
    const std::string& packet = *seen();
    // The IPv4 header, 20 bytes, its checksum right; then the UDP header.
    EXPECT_EQ(packet[0], '\x45');
    // The payload has 26 bytes, so the total length is 54, and the UDP length checked further down
    // is 34.
    EXPECT_EQ(Bytes16(packet, 2), packet.size()) << "total length";
    EXPECT_EQ(packet[9], '\x11') << "UDP";
    // Source and destination address, four bytes each. The explicit length of 8 is needed because
    // the string contains zero bytes.
    EXPECT_EQ(packet.substr(12, 8), std::string("\x7F\0\0\x01\x7F\0\0\x01", 8));
    EXPECT_EQ(HeaderSum(packet, 20), 0xFFFF);
    EXPECT_EQ(Bytes16(packet, 20), from.Port);
    EXPECT_EQ(Bytes16(packet, 22), to.Port);
    EXPECT_EQ(Bytes16(packet, 24), 8 + payload.size());
    for (const std::string& p : packets)
        EXPECT_EQ(p[0] >> 4, 4) << "IPv4 packets only";
    for (const uint32_t sender : senders)
        EXPECT_EQ(sender, htonl(INADDR_LOOPBACK)) << "the source address as the sender";
    // The datagram still reaches its socket.
    std::string received(64, '\0');
    // The raw socket got a copy, so the datagram is still there for its real receiver.
    EXPECT_EQ(::recv(to.Fd, received.data(), received.size(), 0),
              static_cast<ssize_t>(payload.size()));
    raw.Close();
    EXPECT_EQ(raw.State(), wsClosed);
}

// Each failure is the socket's error for its step, raised or given to
// OnError, and leaves the socket closed with no descriptor left open.
TEST(AsyncSocketRaw, FailuresAreReportedAndCloseTheSocket) {
    struct Case {
        const char* Name;
        const char* Address;
        bool WithTheRight;
        const char* Text;
    };
    const Case cases[] = {
        {"no right to raw sockets", "127.0.0.1", false, "Error 10013 in function socket"},
        {"no interface chosen", "0.0.0.0", true, "Error 10022 in function WSAIoctl(SIO_RCVALL)"},
        {"an address no interface holds", "192.0.2.1", true, "Error 10049 in function Bind"},
    };
    for (const Case& c : cases) {
        if (c.WithTheRight && ::geteuid() != 0) continue; // the right comes with root here
        // Lives for one case only, so the right is back before the next case, which needs it.
        std::optional<WithoutRawSockets> guard;
        if (!c.WithTheRight) {
            guard.emplace();
            // Opening a packet socket takes the same right, so its refusal proves the guard
            // worked. Otherwise the case could not fail in the way it expects.
            ASSERT_LT(::socket(AF_PACKET, SOCK_DGRAM, 0), 0) << "the right was not dropped";
        }
        // Runs the case both ways: without a handler the text of the exception is compared, with
        // one the number of reports.
        for (const bool handled : {false, true}) {
            TAsyncSocket raw(nullptr);
            ReceiveAllOn(raw, c.Address);
            // Counted just before Listen, so a descriptor left open by the failure is the only
            // thing that could raise the later count.
            const int before = OpenDescriptors();
            int reported = 0;
            if (handled) {
                raw.OnError = [&](TObject*) { ++reported; };
                raw.Listen();
                EXPECT_EQ(reported, 1) << c.Name;
            } else {
                EXPECT_EQ(ListenFailure(raw), c.Text) << c.Name;
            }
            // The expected code is cut out of the expected text: in "Error 10013 in function
            // socket" the five characters from index 6 are "10013". It must be set whichever way
            // the failure was reported.
            EXPECT_EQ(raw.LastError(), std::stoi(std::string(c.Text).substr(6, 5))) << c.Name;
            EXPECT_EQ(raw.State(), wsClosed) << c.Name;
            EXPECT_EQ(OpenDescriptors(), before) << c.Name;
        }
    }
}

} // namespace
