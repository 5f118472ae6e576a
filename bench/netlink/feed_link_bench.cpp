// 64 MiB of feed lines over loopback: read as frames through the client link,
// and as lines of a line-mode socket, each beside a blocking recv loop (each
// side in a process of its own)
// of 64 KiB that splits the same stream into lines. Goal: the link's rate is
// at least half the loop's (its time at most twice the loop's).
#include <algorithm>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "goals.h"
#include "netlink/async_socket_layers.h"
#include "netlink/kv_client_socket.h"
#include "peer.h"
#include "platform/net/event_loop.h"

namespace {

const std::string& FeedBytes() {
    static const std::string bytes = [] {
        std::string s;
        s.reserve((size_t(64) << 20) + 64);
        for (int i = 0; s.size() < (size_t(64) << 20); ++i)
            s += "T;" + std::to_string(i % 5000 + 1) + ";" + std::to_string(36000000 + i) + ";" +
                 std::to_string(25000 + i % 977) + ";" + std::to_string(60000 + i % 9973) + "\n";
        return s;
    }();
    return bytes;
}

int64_t FeedLineCount() {
    static const int64_t count = std::count(FeedBytes().begin(), FeedBytes().end(), '\n');
    return count;
}

// A server that sends the feed to its first client and closes.
class FeedServer {
public:
    FeedServer() {
        FListener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(FListener, 1) != 0)
            std::abort();
        ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length);
        FPort = ntohs(address.sin_port);
        FThread = std::thread([this] {
            int client = ::accept(FListener, nullptr, nullptr);
            const std::string& bytes = FeedBytes();
            for (size_t at = 0; at < bytes.size();) {
                ssize_t n = ::send(client, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
                if (n <= 0) break;
                at += static_cast<size_t>(n);
            }
            ::close(client);
        });
    }
    FeedServer(const FeedServer&) = delete;
    FeedServer& operator=(const FeedServer&) = delete;
    ~FeedServer() {
        FThread.join();
        ::close(FListener);
    }
    uint16_t Port() const { return FPort; }

private:
    int FListener;
    uint16_t FPort = 0;
    std::thread FThread;
};

// The feed read as frames through the client link; answers the lines read.
int64_t ReadThroughLink() {
    FeedServer server;
    TKVClientSocket link;
    link.SetFrameFormat("", "\n", 0);
    link.SetConnection("127.0.0.1", server.Port(), 0);
    link.Open();
    int64_t lines = 0;
    AnsiString frame;
    net::PumpUntil(
        [&] {
            while (link.ReadFrame(frame))
                ++lines;
            return !link.IsOpen() && lines > 0 && !link.Engine()->HasEndedBytes();
        },
        120000);
    return lines;
}

// The peer: a blocking recv loop of 64 KiB splitting the stream into lines.
int64_t ReadThroughRecvLoop() {
    FeedServer server;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(server.Port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) std::abort();
    static char buffer[65536];
    std::string partial, line;
    int64_t lines = 0;
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;) {
        const char* at = buffer;
        const char* end = buffer + n;
        while (const char* lf = static_cast<const char*>(std::memchr(at, '\n', end - at))) {
            partial.append(at, lf + 1);
            line.assign(partial);
            partial.clear();
            ++lines;
            at = lf + 1;
        }
        partial.append(at, end);
    }
    ::close(fd);
    return lines;
}

// The same stream through a line-mode socket (line end "\n"), each line
// taken by Receive in OnDataAvailable.
int64_t ReadThroughLineMode() {
    FeedServer server;
    TAsyncSocket socket(nullptr);
    socket.SetLineMode(true);
    socket.SetLineEnd("\n");
    int64_t lines = 0;
    bool closed = false;
    AnsiString line;
    // Like the loop, the line is copied into one reused string.
    socket.OnDataAvailable = [&](TObject*, uint16_t) {
        line.resize(static_cast<size_t>(std::max(socket.RcvdCount(), 0)));
        line.resize(static_cast<size_t>(
            std::max(socket.Receive(line.data(), static_cast<int32_t>(line.size())), 0)));
        ++lines;
    };
    socket.OnSessionClosed = [&](TObject*, uint16_t) { closed = true; };
    socket.SetAddr("127.0.0.1");
    socket.SetPort(std::to_string(server.Port()));
    socket.Connect();
    net::PumpUntil([&] { return closed; }, 120000);
    return lines;
}

// Ours against the recv loop, each in a process of its own, on the steady clock (both wait on
// the sending thread). Goal: at least half the loop's rate.
void AgainstRecvLoop(benchmark::State& state, int64_t (*read)()) {
    benchsupport::GoalAtMost(state, "ratio", 2.0);
    FeedBytes();
    bool lost = false;
    benchsupport::RunAgainstPeer<std::chrono::steady_clock>(
        state, [&] { lost |= read() != FeedLineCount(); },
        [&] { lost |= ReadThroughRecvLoop() != FeedLineCount(); });
    if (lost) state.SkipWithError("lines were lost");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FeedBytes().size()));
}

BENCHMARK_CAPTURE(AgainstRecvLoop, ClientLinkFrames, ReadThroughLink)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AgainstRecvLoop, LineModeSocket, ReadThroughLineMode)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
