/*
 * Drives TAsyncSocket through SOCKS 4, 4A and 5 handshakes against a scripted loopback peer, then
 * checks the bytes it sent, the code it reported and the state it ended in. Cases builds the table
 * of exchanges, and RunCase plays one entry with a TSocksClient recording what the socket's
 * callbacks deliver. Outcomes arrive while the event loop is pumped, so the tests pump until a
 * condition holds before they check results. Replies go out whole and, where cutting keeps their
 * meaning, byte by byte, so parsing may not depend on how bytes are grouped. Separate tests cover
 * a proxy that resets or is absent, and the level setting.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "netlink/async_socket_layers.h"
#include "netlink/socket_exception.h"
#include "netlink/winsock_library.h"
#include "platform/net/event_loop.h"
#include "support/loopback_peer.h"

using testsupport::LoopbackPeer;
using std::string_literals::operator""s;

namespace {

// One exchange with the fake proxy: the request it expects, then its reply.
struct TExchange {
    std::string Request, Reply;
};

struct TSocksCase {
    const char* Name;
    const char* Level;
    bool Authenticate;
    std::string Addr;
    std::vector<TExchange> Script;
    int Error;                 // what OnSessionConnected reports
    std::string Bound = {};    // "address:port" when connected
    // The three-byte authentication reply 01 00 00 is such a case: cut after two bytes it reads as
    // 01 00, a plain success, and the surplus byte that should give 20001 comes too late.
    bool Splittable = true;    // a reply that means something else when cut
    std::string Leftover = {}; // bytes after the last reply, as data
};

// The s suffix keeps embedded zero bytes: as plain C strings these would end at the first \x00,
// and kMethods5 would lose its last byte.
const std::string kMethods5 = "\x05\x01\x00"s, kMethods5Auth = "\x05\x01\x02"s;
// Each text is preceded by its length: 1 for "u", 2 for "pw".
const std::string kAuth = "\x01\x01u\x02pw"s;
// \x09 is the length of "host.test", and the port follows high byte first: 00 50 is 80.
const std::string kConn5 = "\x05\x01\x00\x03\x09host.test\x00\x50"s;
const std::string kConn4 = "\x04\x01\x00\x50\x7f\x00\x00\x01u\x00"s;
const std::string kConn4A = "\x04\x01\x00\x50\x00\x00\x00\x01u\x00host.test\x00"s;
const std::string kOk5 = "\x05\x00\x00\x01\x0a\x00\x00\x01\x04\x38"s; // 10.0.0.1:1080

std::vector<TSocksCase> Cases() {
    std::vector<TSocksCase> cases = {
        {"methods version", "5", false, "host.test", {{kMethods5, "\x04\x00"s}}, 20002},
        {"no method acceptable", "5", false, "host.test", {{kMethods5, "\x05\xff"s}}, 20003},
        {"connected, address",
         "5",
         false,
         "host.test",
         {{kMethods5, "\x05\x00"s}, {kConn5, kOk5}},
         0,
         "10.0.0.1:1080"},
        {"auth offered, not required",
         "5",
         true,
         "host.test",
         {{kMethods5Auth, "\x05\x00"s}, {kConn5, kOk5}},
         0,
         "10.0.0.1:1080"},
        {"auth, connected by name, leftover",
         "5",
         true,
         "host.test",
         {{kMethods5Auth, "\x05\x02"s},
          {kAuth, "\x01\x00"s},
          {kConn5, "\x05\x00\x00\x03\x0aproxy.name\x1f\x90payload"s}},
         0,
         "proxy.name:8080",
         true,
         "payload"},
        {"auth version",
         "5",
         true,
         "host.test",
         {{kMethods5Auth, "\x05\x02"s}, {kAuth, "\x05\x00"s}},
         20002},
        {"auth refused",
         "5",
         true,
         "host.test",
         {{kMethods5Auth, "\x05\x02"s}, {kAuth, "\x01\x01"s}},
         20015},
        {"auth too long",
         "5",
         true,
         "host.test",
         {{kMethods5Auth, "\x05\x02"s}, {kAuth, "\x01\x00\x00"s}},
         20001,
         "",
         false},
        {"connect version",
         "5",
         false,
         "host.test",
         {{kMethods5, "\x05\x00"s}, {kConn5, "\x04\x00"s}},
         20002},
        {"unassigned code",
         "5",
         false,
         "host.test",
         {{kMethods5, "\x05\x00"s}, {kConn5, "\x05\x09"s}},
         20012},
        {"address type",
         "5",
         false,
         "host.test",
         {{kMethods5, "\x05\x00"s}, {kConn5, "\x05\x00\x00\x04"s}},
         20011},
        {"4 connected",
         "4",
         false,
         "127.0.0.1",
         {{kConn4, "\x00\x5a\x1f\x90\x0a\x00\x00\x02"s}},
         0,
         "10.0.0.2:8080"},
        {"4A connected",
         "4A",
         false,
         "host.test",
         {{kConn4A, "\x00\x5a\x00\x00\x00\x00\x00\x00"s}},
         0,
         "0.0.0.0:0"},
        {"4 version", "4", false, "127.0.0.1", {{kConn4, "\x01\x5a"s}}, 20002},
        {"4 rejected", "4", false, "127.0.0.1", {{kConn4, "\x00\x5b\0\0\0\0\0\0"s}}, 20016},
        {"4 refused", "4", false, "127.0.0.1", {{kConn4, "\x00\x5c\0\0\0\0\0\0"s}}, 20008},
        {"4 ident failed", "4", false, "127.0.0.1", {{kConn4, "\x00\x5d\0\0\0\0\0\0"s}}, 20015},
        {"4 unassigned", "4", false, "127.0.0.1", {{kConn4, "\x00\x5e\0\0\0\0\0\0"s}}, 20012},
    };
    // The longest valid reply: 7 bytes and a 255-byte name, with data after it.
    const std::string name(255, 'n');
    cases.push_back(
        {"longest reply",
         "5",
         false,
         "host.test",
         {{kMethods5, "\x05\x00"s}, {kConn5, "\x05\x00\x00\x03\xff"s + name + "\x00\x07tail"s}},
         0,
         name + ":7",
         true,
         "tail"});
    // Codes 1 to 8 map in order to 20004 to 20011, so code 5 must report 20008. Two bytes are
    // enough for a failure; no address has to follow.
    for (int code = 1; code <= 8; ++code)
        cases.push_back({"level 5 failure code",
                         "5",
                         false,
                         "host.test",
                         {{kMethods5, "\x05\x00"s}, {kConn5, "\x05"s + char(code)}},
                         20003 + code});
    return cases;
}

// A socket connecting through the fake proxy, logging the outcome.
struct TSocksClient {
    // The handlers capture this, so the client must stay where it was built. The user code is set
    // even without authentication because the level 4 requests carry it regardless.
    explicit TSocksClient(const TSocksCase& c, uint16_t proxyPort) {
        Socket.SetSocksServer("127.0.0.1");
        Socket.SetSocksPort(std::to_string(proxyPort));
        Socket.SetSocksLevel(c.Level);
        if (c.Authenticate) Socket.SetSocksAuthentication(socksAuthenticateUsercode);
        Socket.SetSocksUsercode("u");
        Socket.SetSocksPassword("pw");
        Socket.SetAddr(c.Addr);
        Socket.SetPort("80");
        Socket.OnSessionConnected = [this](TObject*, uint16_t e) {
            // Collected in a list, not a single value, so that a second report would make the
            // comparison in RunCase fail.
            Connected.push_back(e);
            Bound = Socket.BoundAddr() + ":" + Socket.BoundPort();
        };
        Socket.OnSocksError = [this](TObject*, int e, const AnsiString&) { SocksError = e; };
        Socket.OnSessionClosed = [this](TObject*, uint16_t) { Closed = true; };
        Socket.OnDataAvailable = [this](TObject*, uint16_t) { Data += Socket.ReceiveStr(); };
    }
    // Nothing waits unread in the socket: it has judged what came.
    bool Drained() {
        uint32_t waiting = 0;
        // A socket that closed itself after a bad reply has no handle to query; counting it as
        // drained lets the remaining bytes of a split reply go out without a timeout.
        return Socket.HSocket() == winsock::INVALID_SOCKET ||
               (WS(ioctlsocket)(Socket.HSocket(), winsock::kFionRead, &waiting) == 0 &&
                waiting == 0);
    }
    TAsyncSocket Socket{nullptr};
    std::vector<uint16_t> Connected;
    int SocksError = 0;
    std::string Bound, Data;
    bool Closed = false;
};

void RunCase(const TSocksCase& c, bool split) {
    LoopbackPeer proxy;
    proxy.Accept();
    TSocksClient client(c, proxy.Port());
    client.Socket.Connect();
    std::string sent;
    for (const TExchange& x : c.Script) {
        // The size alone decides when the reply may go out; the content is compared at the end,
        // against all requests joined in sent.
        proxy.Receive(x.Request.size());
        ASSERT_TRUE(net::PumpUntil([&] { return proxy.Idle(); }, 5000));
        sent += x.Request;
        if (!split) {
            proxy.Send(x.Reply);
            continue;
        }
        for (char byte : x.Reply) { // one byte a read, each judged before the next
            proxy.Send(std::string(1, byte));
            // Both conditions are needed: the client is also drained before the byte has left the
            // proxy, and an idle proxy does not show that the client has read it.
            ASSERT_TRUE(net::PumpUntil([&] { return proxy.Idle() && client.Drained(); }, 5000));
        }
    }
    // Leftover bytes may be delivered after the connection is reported, so both are awaited. With
    // no leftover the size test holds at once.
    ASSERT_TRUE(net::PumpUntil(
        [&] { return !client.Connected.empty() && client.Data.size() >= c.Leftover.size(); },
        5000));
    EXPECT_EQ(proxy.Received(), sent);
    EXPECT_EQ(client.Connected, std::vector<uint16_t>{static_cast<uint16_t>(c.Error)});
    if (c.Error == 0) {
        EXPECT_EQ(client.Bound, c.Bound);
        EXPECT_EQ(client.Data, c.Leftover);
        EXPECT_EQ(client.Socket.State(), wsConnected);
    } else {
        EXPECT_EQ(client.SocksError, c.Error);
        EXPECT_EQ(client.Socket.State(), wsClosed);
    }
}

TEST(Socks, EveryReplyWholeOrOneByteARead) {
    for (const TSocksCase& c : Cases())
        for (bool split : {false, true}) {
            if (split && !c.Splittable) continue;
            SCOPED_TRACE(std::string(c.Name) + (split ? " (split)" : " (whole)"));
            // A failed ASSERT in RunCase leaves only that function, so the remaining cases still
            // run; the trace above names the one that failed.
            RunCase(c, split);
        }
}

TEST(Socks, ProxyResettingOrAbsent) {
    TSocksCase c{"reset", "5", false, "host.test", {}, 0};
    {
        LoopbackPeer proxy;
        // Three bytes are the whole method request, so the reset comes while the client is waiting
        // for the first reply.
        proxy.Accept().Receive(3).Reset();
        TSocksClient client(c, proxy.Port());
        client.Socket.Connect();
        ASSERT_TRUE(net::PumpUntil([&] { return client.Closed; }, 5000));
        EXPECT_EQ(client.Socket.State(), wsClosed);
        // Whether a failure is reported before the close is left open: an empty list passes, a
        // zero does not.
        for (uint16_t e : client.Connected)
            EXPECT_NE(e, 0); // never reported connected
    }
    TSocksClient client(c, testsupport::ClosedPort());
    client.Socket.Connect();
    ASSERT_TRUE(net::PumpUntil([&] { return !client.Connected.empty(); }, 5000));
    // Nothing listens on the port, so the plain Winsock code for a refused connection is expected,
    // not one from the 20000 range.
    EXPECT_EQ(client.Connected, std::vector<uint16_t>{10061});
}

TEST(Socks, LevelIsCheckedAndStoredInUpperCase) {
    TAsyncSocket socket(nullptr);
    socket.SetSocksLevel("4a");
    EXPECT_EQ(socket.SocksLevel(), "4A");
    try {
        socket.SetSocksLevel("3");
        // Reached only if the setter accepts the level.
        FAIL();
    } catch (const ESocketException& e) {
        EXPECT_EQ(e.Text(), "Invalid socks level. Must be 4, 4A or 5.");
    }
    socket.SetSocksServer("127.0.0.1");
    socket.SetAddr("127.0.0.1");
    socket.SetPort("0");
    // Listening with a SOCKS server set must raise; only the exception's type is checked, not its
    // text.
    EXPECT_THROW(socket.Listen(), ESocketException);
}

} // namespace
