#pragma once
// A plain non-blocking loopback client for tests of listening sockets: it
// connects at once and gathers what arrives while the test pumps the loop.
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

class RawClient {
public:
    explicit RawClient(uint16_t port) {
        FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    ~RawClient() { Close(); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // Takes what waits; true once the peer has ended the stream.
    bool Poll() {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::recv(FFd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                FReceived.append(buffer, static_cast<size_t>(n));
                continue;
            }
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) FEnded = true;
            return FEnded;
        }
    }
    bool Send(const std::string& bytes) {
        return ::send(FFd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    void Close() {
        if (FFd >= 0) ::close(FFd);
        FFd = -1;
    }
    const std::string& Received() const { return FReceived; }
    bool Ended() const { return FEnded; }

private:
    int FFd = -1;
    std::string FReceived;
    bool FEnded = false;
};

} // namespace testsupport
