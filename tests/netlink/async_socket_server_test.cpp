#include "netlink/async_socket_server.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "netlink/kv_client_socket.h"
#include "netlink/socket_exception.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/utf.h"
#include "support/loopback_peer.h"
#include "support/raw_client.h"

using testsupport::RawClient;

namespace {

// A server listening on a free loopback port, logging its clients' events.
struct TServerFixture {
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

std::string ListenFailure(TCustomAsyncSocket& socket) {
    try {
        socket.Listen();
    } catch (const ESocketException& e) {
        return e.Text().substr(0, e.Text().find("\r\n"));
    }
    return "no failure";
}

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
    const int before = OpenDescriptors();
    EXPECT_EQ(ListenFailure(second), "Error 10048 in function Bind");
    EXPECT_EQ(second.State(), wsClosed);
    bool reported = false;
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
    ASSERT_TRUE(net::PumpUntil([&] { return f.Server.ClientCount() == 2; }, 5000));
    RawClient third(f.Port);
    ASSERT_TRUE(net::PumpUntil([&] { return third.Poll(); }, 5000));
    EXPECT_EQ(third.Received(), "Sorry, too many clients\r\n");
    ASSERT_TRUE(net::PumpUntil(
        [&] { return first.Poll(), second.Poll(), f.Disconnected.size() == 1; }, 5000));
    EXPECT_EQ(first.Received(), "Welcome to VizUdu\r\n");
    EXPECT_EQ(second.Received(), "Welcome to VizUdu\r\n");
    EXPECT_EQ(f.Names, (std::vector<std::string>{"SrvClient1", "SrvClient2", "SrvClient3"}));
    EXPECT_EQ(f.Server.ClientCount(), 2);
    EXPECT_EQ(f.Server.Client(0)->GetPeerAddr(), "127.0.0.1");

    first.Close();
    second.Close();
    ASSERT_TRUE(net::PumpUntil([&] { return f.Server.ClientCount() == 0; }, 5000));
    net::ProcessMessages();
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
    EXPECT_EQ(f.Server.ClientCount(), 0);
    net::ProcessMessages();
    EXPECT_TRUE(f.Disconnected.empty());
}

TEST(AsyncSocketServer, ThousandClientsComeAndGoLeavingNothingOpen) {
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
                return f.Disconnected.size() == size_t(round * 10) &&
                       f.Server.ClientCount() == 10 && peers.back()->Received().size() > 0;
            },
            5000));
        peers.clear();
        ASSERT_TRUE(net::PumpUntil([&] { return f.Server.ClientCount() == 0; }, 5000));
    }
    net::ProcessMessages();
    EXPECT_EQ(f.Disconnected.size(), 1000u);
    EXPECT_EQ(OpenDescriptors(), before);
}

// The server started and stopped 100 times, the display's link closing and
// opening after each: every line the server's clients sent arrives once, in
// order.
TEST(AsyncSocketServer, RestartedHundredTimesTheLinkGetsEveryLineInOrder) {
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
        link.Close();
        link.SetConnection("127.0.0.1", std::stoi(server->GetXPort()), 0);
        ASSERT_TRUE(link.Open());
        AnsiString frame;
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

} // namespace
