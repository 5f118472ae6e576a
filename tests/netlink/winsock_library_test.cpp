/*
 * Checks the Winsock helpers: turning text into addresses, ports and protocol numbers, the texts
 * of errors, and when the library is loaded and unloaded. The loaded state and its use count
 * belong to the whole process, so the tests that look at them first ask for an unload and compare
 * counts with a baseline taken on the spot. RaisedText turns an expected exception into a string,
 * which lets failures be compared like ordinary results. Two short tests at the end cover the
 * socket's timer helpers and its debug display handler.
 */
#include "netlink/winsock_library.h"

#include <gtest/gtest.h>

#include "netlink/async_socket_layers.h"
#include "netlink/socket_exception.h"
#include "netlink/winsock_wrappers.h"

namespace {

// Any other exception type passes through to the test framework; a call that raises nothing yields
// a text that matches no expected message.
AnsiString RaisedText(const std::function<void()>& action) {
    try {
        action();
    } catch (const ESocketException& e) {
        return e.Text();
    }
    return "nothing raised";
}

TEST(WinsockLibrary, DottedAddresses) {
    // Outer blanks are ignored, and four non-empty parts are needed. A part is judged by its
    // value, not its length: "0004" counts as 4 and passes, 256 does not.
    const std::pair<const char*, bool> cases[] = {
        {"1.2.3.4", true},     {"  10.0.0.1  ", true}, {"1.2.3", false},
        {"1..2.3", false},     {"256.1.1.1", false},   {"1.2.3.4x", false},
        {"10.0.0.256", false}, {".1.2.3", false},      {"1.2.3.4.5", false},
        {"1.2.3.", false},     {"001.2.3.0004", true}, {"host.example", false},
    };
    for (auto [text, dotted] : cases)
        EXPECT_EQ(AsyncSocketIsDottedIP(text), dotted) << text;
}

TEST(WinsockLibrary, PortsProtocolsAndHosts) {
    EXPECT_EQ(AsyncSocketResolvePort("5409", "tcp"), 5409);
    // A number too large for 16 bits wraps instead of being refused: 70000 - 65536 = 4464.
    EXPECT_EQ(AsyncSocketResolvePort("70000", "tcp"), 70000 % 65536);
    // The leading digits decide and the rest is dropped, as with "17x" for a protocol below.
    EXPECT_EQ(AsyncSocketResolvePort("80abc", "tcp"), 80);
    EXPECT_EQ(AsyncSocketResolvePort("ftp", "tcp"), 21);
    EXPECT_EQ(AsyncSocketResolveProto("udp"), 17);
    EXPECT_EQ(AsyncSocketResolveProto("RAW"), 255);
    EXPECT_EQ(AsyncSocketResolveProto("17x"), 17);
    EXPECT_EQ(AsyncSocketResolveProto("icmp"), 1);
    // This valid address has the same value inet_addr returns for a failure, so it must not be
    // taken for one.
    EXPECT_EQ(AsyncSocketResolveHost("255.255.255.255"), 0xFFFFFFFFu);
    EXPECT_EQ(AsyncSocketResolveHost("127.0.0.1"), winsock::inet_addr("127.0.0.1"));
    EXPECT_EQ(AsyncSocketResolveHost("localhost"), winsock::inet_addr("127.0.0.1"));
}

TEST(WinsockLibrary, ResolutionFailures) {
    // Two kinds of failure: arguments refused outright carry no number, while failed lookups end
    // in "Error #" and the code. "-5" fails as a lookup and does not wrap to 65531. A protocol
    // name of 32 characters is refused outright, but the 11 characters of "nosuchproto" get as far
    // as the lookup.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[] { AsyncSocketResolveHost(""); }, "AsyncSocketResolveHost: '' Invalid Hostname."},
        {[] { AsyncSocketResolveHost("nosuchhost.invalid"); },
         "AsyncSocketResolveHost: Cannot convert host address 'nosuchhost.invalid', Error #11001"},
        {[] { AsyncSocketResolvePort("", "tcp"); }, "AsyncSocketResolvePort: Invalid Port."},
        {[] { AsyncSocketResolvePort("80", ""); }, "AsyncSocketResolvePort: Invalid Proto."},
        {[] { AsyncSocketResolvePort("-5", "tcp"); },
         "AsyncSocketResolvePort: Cannot convert port '-5', Error #11004"},
        {[] { AsyncSocketResolveProto(std::string(32, 'p')); },
         "AsyncSocketResolveProto: Invalid Protocol."},
        {[] { AsyncSocketResolveProto("nosuchproto"); },
         "AsyncSocketResolveProto: Cannot convert protocol 'nosuchproto', Error #11004"},
    };
    for (const auto& [action, text] : cases)
        EXPECT_EQ(RaisedText(action), text);
}

TEST(WinsockLibrary, ErrorTexts) {
    // 10072 lies between known codes but has no text of its own, so it gets the same fallback as
    // -1.
    const std::pair<int, const char*> cases[] = {
        {0, "No Error"},
        {10035, "Operation would block"},
        {10054, "Connection reset by peer"},
        {10057, "Socket is not connected"},
        {10061, "Connection refused"},
        {10093, "WinSock not initialized"},
        {11001, "Host not found"},
        {11004, "No Data"},
        {10072, "Not a WinSock error"},
        {-1, "Not a WinSock error"},
    };
    for (auto [code, text] : cases)
        EXPECT_EQ(AsyncSocketErrorDesc(code), text) << code;
}

TEST(WinsockLibrary, VersionIsFixedOnceLoadedAndTheLastSocketUnloads) {
    // Earlier tests may have left the library loaded, and the version can be set only before a
    // load.
    AsyncSocketUnloadWinsock();
    {
        TAsyncSocket socket(nullptr);
        socket.SetReqVerLow(1);
        AsyncSocketResolveHost("127.0.0.1"); // the first call through the table loads
        EXPECT_TRUE(AsyncSocketWinsockLoaded());
        // The same setter that worked two statements earlier must now raise, since the lookup in
        // between has loaded the library.
        const AnsiString text = RaisedText([&] { socket.SetReqVerLow(2); });
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix; the error number after it is left open.
        EXPECT_EQ(text.rfind("Error ", 0), 0u) << text;
        EXPECT_NE(text.find(" in function SetReqVerLow: WinSock version can't be changed now\r\n"),
                  AnsiString::npos)
            << text;
    }
    EXPECT_FALSE(AsyncSocketWinsockLoaded());
}

} // namespace

namespace {

// A forced load keeps Winsock loaded with no socket alive; forcing twice
// takes one use; the cancel unloads. WinsockInfo loads only for its copy.
TEST(WinsockLibrary, ForcedLoadAndInfo) {
    AsyncSocketUnloadWinsock();
    winsock::TWSAData data{};
    WinsockInfo(data);
    // One byte each for the major and minor version: 0x0101 is version 1.1.
    EXPECT_EQ(data.wVersion, 0x0101);
    EXPECT_FALSE(AsyncSocketWinsockLoaded());
    const int uses = AsyncSocketUseCount();
    AsyncSocketForceLoadWinsock();
    AsyncSocketForceLoadWinsock();
    EXPECT_EQ(AsyncSocketUseCount(), uses + 1);
    EXPECT_TRUE(AsyncSocketWinsockLoaded());
    // The library was loaded before this call, so the call must leave it loaded.
    WinsockInfo(data);
    EXPECT_TRUE(AsyncSocketWinsockLoaded());
    AsyncSocketCancelForceLoadWinsock();
    // The second cancel must change nothing; if it gave back another use, the count would end at
    // uses - 1.
    AsyncSocketCancelForceLoadWinsock();
    EXPECT_EQ(AsyncSocketUseCount(), uses);
    EXPECT_FALSE(AsyncSocketWinsockLoaded());
}

// A wrapper holds a use during its call, so Winsock stays loaded after an
// unload asked in between; the table's byte-order calls come through too.
TEST(WinsockLibrary, WrappersCallTheTableAndReleaseTheirUse) {
    AsyncSocketUnloadWinsock();
    const int uses = AsyncSocketUseCount();
    // The expected values hold on a little-endian machine, where 0x1234 has its two bytes swapped
    // to 0x3412.
    EXPECT_EQ(AsyncSocket_htons(0x1234), 0x3412);
    EXPECT_EQ(AsyncSocket_htonl(0x01020304u), 0x04030201u);
    EXPECT_EQ(AsyncSocket_ntohl(AsyncSocket_htonl(7u)), 7u);
    EXPECT_EQ(AsyncSocket_inet_addr("1.2.3.4"), 0x04030201u);
    winsock::SOCKET s = AsyncSocket_socket(2, winsock::kSockStream, 6);
    ASSERT_NE(s, winsock::INVALID_SOCKET);
    EXPECT_EQ(AsyncSocket_closesocket(s), 0);
    // Back at the baseline after every wrapper above, so no use is left to hold up the unload that
    // follows.
    EXPECT_EQ(AsyncSocketUseCount(), uses);
    AsyncSocketUnloadWinsock();
    EXPECT_FALSE(AsyncSocketWinsockLoaded());
}

TEST(AsyncSocketTimers, SetClearAndCompare) {
    // Seconds, then microseconds: c has no whole seconds and must still count as set. The last
    // argument of TimerCmp picks the question, true for equal and false for different.
    TTimeVal a{3, 0}, b{3, 0}, c{0, 5};
    EXPECT_TRUE(TCustomAsyncSocket::TimerIsSet(a));
    EXPECT_TRUE(TCustomAsyncSocket::TimerIsSet(c));
    EXPECT_TRUE(TCustomAsyncSocket::TimerCmp(a, b, true));
    EXPECT_FALSE(TCustomAsyncSocket::TimerCmp(a, b, false));
    EXPECT_FALSE(TCustomAsyncSocket::TimerCmp(a, c, true));
    EXPECT_TRUE(TCustomAsyncSocket::TimerCmp(a, c, false));
    TCustomAsyncSocket::TimerClear(a);
    EXPECT_FALSE(TCustomAsyncSocket::TimerIsSet(a));
}

TEST(AsyncSocketDebugDisplay, ReachesTheHandlerWhenOneIsAssigned) {
    TAsyncSocket socket(nullptr);
    // With no handler assigned the call must simply return; an exception here would fail the test.
    socket.TriggerDebugDisplay("nobody listens");
    AnsiString seen;
    TObject* sender = nullptr;
    socket.OnDebugDisplay = [&](TObject* from, const AnsiString& text) {
        sender = from;
        seen = text;
    };
    socket.TriggerDebugDisplay("hello");
    EXPECT_EQ(seen, "hello");
    EXPECT_EQ(sender, &socket);
}

} // namespace
