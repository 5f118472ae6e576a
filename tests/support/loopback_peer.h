#pragma once
// LoopbackPeer: a scripted TCP server on 127.0.0.1 for tests of the socket
// layers, run on its own thread with plain POSIX sockets. Steps queue up and
// run in order; each waits at most 10 s for the network, so a test fails
// instead of hanging. The test thread pumps its event loop until Idle().
//
//   testsupport::LoopbackPeer peer;          // listening, port peer.Port()
//   peer.Accept().Send("A;1\n").Close();     // one connection: a line, then FIN
//   net::PumpUntil([&] { return peer.Idle(); }, 5000);
#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

class LoopbackPeer {
public:
    // Listens on an ephemeral port of 127.0.0.1 with this backlog.
    explicit LoopbackPeer(int backlog = 16) : FBacklog(backlog) {
        Listen(0);
        FThread = std::thread([this] { Run(); });
    }
    ~LoopbackPeer() {
        {
            std::lock_guard lock(FMutex);
            FStop = true;
        }
        FWake.notify_all();
        FThread.join();
        CloseFd(FConnection);
        CloseFd(FListener);
    }
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    uint16_t Port() const { return FPort; }
    // The connection's socket, for a test's own step (on the peer's thread).
    int Connection() const { return FConnection; }

    // Takes the next connection (closing the current one first).
    LoopbackPeer& Accept() {
        return Step([this] {
            CloseFd(FConnection);
            if (!WaitFor(FListener, POLLIN)) return false;
            FConnection = ::accept(FListener, nullptr, nullptr);
            return FConnection >= 0;
        });
    }
    // Sends the bytes, in pieces of chunk bytes when chunk is not 0.
    LoopbackPeer& Send(std::string bytes, size_t chunk = 0) {
        return Step([this, bytes = std::move(bytes), chunk] {
            const size_t piece = chunk ? chunk : bytes.size();
            for (size_t at = 0; at < bytes.size(); at += piece)
                if (!SendAll(bytes.data() + at, std::min(piece, bytes.size() - at))) return false;
            return true;
        });
    }
    // Reads exactly count bytes into Received().
    LoopbackPeer& Receive(size_t count) {
        return Step([this, count] {
            std::string got(count, '\0');
            for (size_t at = 0; at < count;) {
                if (!WaitFor(FConnection, POLLIN)) return false;
                ssize_t n = ::recv(FConnection, got.data() + at, count - at, 0);
                if (n <= 0) return false;
                at += static_cast<size_t>(n);
            }
            std::lock_guard lock(FMutex);
            FReceived += got;
            return true;
        });
    }
    // Reads into Received() until what came ends with end (an HTTP request's
    // blank line), at most 64 KiB.
    LoopbackPeer& ReceiveUntil(std::string end) {
        return Step([this, end = std::move(end)] {
            std::string got;
            while (got.size() < 65536 &&
                   (got.size() < end.size() ||
                    got.compare(got.size() - end.size(), end.size(), end) != 0)) {
                if (!WaitFor(FConnection, POLLIN)) return false;
                char c = 0;
                if (::recv(FConnection, &c, 1, 0) != 1) return false;
                got += c;
            }
            std::lock_guard lock(FMutex);
            FReceived += got;
            return true;
        });
    }
    // Ends the connection in order (FIN).
    LoopbackPeer& Close() {
        return Step([this] {
            CloseFd(FConnection);
            return true;
        });
    }
    // Ends the connection with a reset (RST).
    LoopbackPeer& Reset() {
        return Step([this] {
            linger hard{1, 0};
            ::setsockopt(FConnection, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
            CloseFd(FConnection);
            return true;
        });
    }
    // Stops listening and listens again on the same port.
    LoopbackPeer& Restart() {
        return Step([this] {
            CloseFd(FListener);
            return Listen(FPort);
        });
    }
    // Runs any step on the peer's thread; false fails the peer.
    LoopbackPeer& Step(std::function<bool()> step) {
        {
            std::lock_guard lock(FMutex);
            FSteps.push_back(std::move(step));
        }
        FWake.notify_all();
        return *this;
    }

    // Every queued step has run.
    bool Idle() {
        std::lock_guard lock(FMutex);
        return FSteps.empty() && !FBusy;
    }
    // A step failed or timed out; the steps after it were dropped.
    bool Failed() const { return FFailed; }
    std::string Received() {
        std::lock_guard lock(FMutex);
        return FReceived;
    }

private:
    static void CloseFd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    bool Listen(uint16_t port) {
        FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int on = 1;
        ::setsockopt(FListener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(FListener, FBacklog) != 0 ||
            ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return false;
        FPort = ntohs(address.sin_port);
        return true;
    }

    bool WaitFor(int fd, short events) {
        for (int waited = 0; waited < 10000 && !FStop; waited += 50) {
            pollfd p{fd, events, 0};
            int n = ::poll(&p, 1, 50);
            if (n > 0) return true;
            if (n < 0) return false;
        }
        return false;
    }

    bool SendAll(const char* data, size_t size) {
        while (size > 0) {
            if (!WaitFor(FConnection, POLLOUT)) return false;
            ssize_t n = ::send(FConnection, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && errno == EAGAIN) continue;
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    void Run() {
        std::unique_lock lock(FMutex);
        for (;;) {
            FWake.wait(lock, [this] { return FStop || !FSteps.empty(); });
            if (FStop) return;
            std::function<bool()> step = std::move(FSteps.front());
            FSteps.pop_front();
            FBusy = true;
            lock.unlock();
            const bool ok = step();
            lock.lock();
            FBusy = false;
            if (!ok) {
                FFailed = true;
                FSteps.clear();
            }
        }
    }

    int FBacklog;
    int FListener = -1;
    int FConnection = -1;
    uint16_t FPort = 0;
    std::thread FThread;
    std::mutex FMutex;
    std::condition_variable FWake;
    std::deque<std::function<bool()>> FSteps;
    bool FBusy = false;
    std::atomic<bool> FStop = false;
    std::atomic<bool> FFailed = false;
    std::string FReceived;
};

// A port of 127.0.0.1 on which nothing listens: a peer's, once it is gone.
inline uint16_t ClosedPort() {
    LoopbackPeer gone;
    return gone.Port();
}

} // namespace testsupport
