/*
 * Exercises name lookups and the rarer socket operations against the local machine, with results
 * arriving through the event loop. The lookup tests record each completion code in a list, so both
 * a missing and a repeated notification show. The connection tests share a fixture that connects
 * to a loopback peer and gathers the received bytes. Many checks come in pairs, one right after
 * the call and one after the loop has run, because the point is when an effect happens as well as
 * what it is.
 */
#include <cstring>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

#include "netlink/async_socket_layers.h"
#include "netlink/socket_exception.h"
#include "netlink/socket_utilities.h"
#include "netlink/winsock_library.h"
#include "platform/net/event_loop.h"
#include "support/loopback_peer.h"

using testsupport::LoopbackPeer;

namespace {

struct TLookupSocket {
    TLookupSocket() {
        // Set in the constructor's body, when Done already exists, since a lookup may call the
        // handler at once.
        Socket.OnDnsLookupDone = [this](TObject*, uint16_t e) { Done.push_back(e); };
    }
    TAsyncSocket Socket{nullptr};
    std::vector<uint16_t> Done;
};

TEST(DnsLookup, DottedAddressAnswersBeforeReturning) {
    TLookupSocket s;
    // An address in dotted form needs no resolver, so the handler has run with code 0 by the time
    // the call returns and no message has to be pumped.
    s.Socket.DnsLookup("127.0.0.1");
    EXPECT_EQ(s.Done, std::vector<uint16_t>{0});
    EXPECT_EQ(s.Socket.DnsResult(), "127.0.0.1");
    EXPECT_EQ(s.Socket.DnsResultList(), std::vector<AnsiString>{"127.0.0.1"});
    EXPECT_THROW(s.Socket.DnsLookup(""), ESocketException);
}

TEST(DnsLookup, ReplyComesLaterAndASecondLookupReplacesTheFirst) {
    TLookupSocket s;
    s.Socket.DnsLookup("localhost");
    EXPECT_TRUE(s.Done.empty()); // never inside the call
    s.Socket.DnsLookup("localhost");
    ASSERT_TRUE(net::PumpUntil([&] { return !s.Done.empty(); }, 5000));
    // Gives a reply to the replaced lookup the chance to show up. It would add a second entry to
    // Done and fail the next check.
    net::ProcessMessages();
    EXPECT_EQ(s.Done, std::vector<uint16_t>{0});
    EXPECT_EQ(s.Socket.DnsResult(), "127.0.0.1");
}

TEST(DnsLookup, CancelReports10004AndDropsTheReply) {
    TLookupSocket s;
    s.Socket.DnsLookup("localhost");
    s.Socket.CancelDnsLookup();
    // The loop is run twice after the cancel, so that a late reply would be seen as a second entry
    // beside 10004.
    net::ProcessMessages();
    net::ProcessMessages();
    EXPECT_EQ(s.Done, std::vector<uint16_t>{10004});
    s.Socket.CancelDnsLookup(); // nothing running: nothing happens
    EXPECT_EQ(s.Done.size(), 1u);
}

// The host entry goes into the caller's buffer and never past it.
TEST(DnsLookup, EntryTooLargeForTheBufferIs10055AndNothingWritten) {
    AsyncSocketResolveHost("127.0.0.1"); // loads Winsock
    std::vector<TMessage> got;
    HWND window = AllocateHWnd([&](TMessage& m) { got.push_back(m); });
    char buffer[40];
    std::memset(buffer, 0x5A, sizeof buffer);
    // The call is told of 8 bytes although 40 exist. The rest is filled with the same pattern, so
    // a write past the stated size would show in the comparison below.
    const auto handle = winsock::WSAAsyncGetHostByName(window, WM_USER, "localhost", buffer, 8);
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(net::PumpUntil([&] { return !got.empty(); }, 5000));
    EXPECT_EQ(got[0].WParam, handle);
    // The message packs two values into LParam: the error in the upper 16 bits, the size in the
    // lower 16. WParam holds the handle of the request it answers.
    EXPECT_EQ((got[0].LParam >> 16) & 0xFFFF, 10055);
    EXPECT_GT(got[0].LParam & 0xFFFF, 8); // the size it needs
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 0x5A));
    EXPECT_EQ(winsock::WSACancelAsyncRequest(handle), winsock::SOCKET_ERROR); // already done
    DeallocateHWnd(window);
}

TEST(SocketUtilities, AddressesAreErrorWhenNotConnectedAndLocalNamesResolve) {
    TAsyncSocket socket(nullptr);
    EXPECT_EQ(socket.GetPeerAddr(), "error");
    EXPECT_EQ(socket.GetPeerPort(), "error");
    EXPECT_EQ(socket.GetXAddr(), "error");
    EXPECT_FALSE(LocalHostName().empty());
    EXPECT_THROW(AsyncSocketGetHostByName(""), ESocketException);
    // A name of 257 characters is refused by an exception before any address is looked for, like
    // the empty name above.
    EXPECT_THROW(AsyncSocketGetHostByAddr(std::string(257, '1')), ESocketException);
}

// A socket connected to a loopback peer, gathering what it receives.
struct TConnected {
    // The peer is set to accept before the socket connects, and its port is known by then. The
    // constructor returns once the connection stands, which the tests rely on.
    TConnected() {
        Peer.Accept();
        Socket.SetAddr("127.0.0.1");
        Socket.SetPort(std::to_string(Peer.Port()));
        // Appends, since TCP may deliver one send of the peer in several pieces.
        Socket.OnDataAvailable = [this](TObject*, uint16_t) { Data += Socket.ReceiveStr(); };
        Socket.Connect();
        EXPECT_TRUE(net::PumpUntil([&] { return Socket.State() == wsConnected; }, 5000));
    }
    // Lets every notification of what the peer sent be dispatched: once its
    // bytes wait in the socket, the loop is run through what is pending.
    void Settle() {
        // Holds only while nobody reads the socket, as when it is paused or detached. If the
        // handler took the bytes, Readable would turn false again and the wait could run out.
        ASSERT_TRUE(net::PumpUntil([&] { return Peer.Idle() && Readable(); }, 20000));
        for (int i = 0; i < 5; ++i)
            net::ProcessMessages();
    }
    bool Readable() const {
        // Asks the system directly with a zero timeout, so it neither blocks nor dispatches a
        // message, and the bytes stay where they are.
        pollfd ready = {static_cast<int>(Socket.HSocket()), POLLIN, 0};
        return ::poll(&ready, 1, 0) == 1;
    }
    LoopbackPeer Peer;
    TAsyncSocket Socket{nullptr};
    std::string Data;
};

TEST(SocketUtilities, PauseHoldsDataUntilResume) {
    TConnected c;
    EXPECT_EQ(c.Socket.GetPeerAddr(), "127.0.0.1");
    EXPECT_EQ(c.Socket.GetPeerPort(), std::to_string(c.Peer.Port()));
    c.Socket.Pause();
    c.Peer.Send("held");
    c.Settle();
    EXPECT_EQ(c.Data, "");
    c.Socket.Resume();
    ASSERT_TRUE(net::PumpUntil([&] { return c.Data == "held"; }, 5000));
}

TEST(SocketUtilities, DetachOnlyOnTheWindowsThreadThenAttachAgain) {
    TConnected c;
    bool raised = false;
    // The thread is joined before raised is read, so the two threads never touch it at the same
    // time.
    std::thread([&] {
        try {
            c.Socket.ThreadDetach();
        } catch (const ESocketException& e) {
            raised = e.Text() == "Cannot detach from other thread";
        }
    }).join();
    EXPECT_TRUE(raised);
    c.Socket.ThreadDetach();
    c.Peer.Send("after");
    c.Settle();
    EXPECT_EQ(c.Data, "");
    // The first attach succeeds and the second one throws. The socket therefore remains attached,
    // and the bytes held since the detach arrive below.
    EXPECT_THROW(
        {
            c.Socket.ThreadAttach();
            c.Socket.ThreadAttach();
        },
        ESocketException);
    ASSERT_TRUE(net::PumpUntil([&] { return c.Data == "after"; }, 5000));
}

TEST(SocketUtilities, CloseDelayedAndReleaseActWhenDispatched) {
    TConnected c;
    // Only posts the wish to close: the state changes when the loop dispatches it.
    c.Socket.CloseDelayed();
    EXPECT_EQ(c.Socket.State(), wsConnected);
    ASSERT_TRUE(net::PumpUntil([&] { return c.Socket.State() == wsClosed; }, 5000));

    // A component told of the socket's end observes the release.
    struct TWatcher : TComponent {
        using TComponent::TComponent;
        bool Gone = false;
        void Notification(TComponent*, TOperation operation) override {
            Gone = operation == TOperation::opRemove;
        }
    } watcher(nullptr);
    auto* released = new TAsyncSocket(nullptr);
    released->FreeNotification(&watcher);
    // The object frees itself later, from the loop, so the pointer must not be used once messages
    // have run. The watcher is still untold right after the call.
    released->Release();
    EXPECT_FALSE(watcher.Gone);
    ASSERT_TRUE(net::PumpUntil([&] { return watcher.Gone; }, 5000));
}

TEST(SocketUtilities, ReceiveAllIsNotSupportedOnADatagramSocket) {
    // Loads Winsock, as in the buffer test, before its functions are called directly.
    AsyncSocketResolveHost("127.0.0.1");
    const winsock::SOCKET s = winsock::socket(winsock::kAfInet, winsock::kSockDgram, 0);
    uint32_t on = 1, out = 0, returned = 0;
    EXPECT_EQ(
        winsock::WSAIoctl(s, winsock::kSioRcvAll, &on, 4, &out, 4, &returned, nullptr, nullptr),
        winsock::SOCKET_ERROR);
    EXPECT_EQ(winsock::WSAGetLastError(), 10045);
    winsock::closesocket(s);
}

} // namespace
