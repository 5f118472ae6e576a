#pragma once
// A network of the test's own: the calling thread enters a fresh network
// namespace, its loopback up and nothing else there, and goes back to the
// one it came from when the guard ends (sockets made inside stay in it).
// Making one needs root; BringLoopbackUp is what a fresh namespace needs.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

// The loopback of a fresh network namespace starts down.
inline void BringLoopbackUp() {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("no socket to bring the loopback up");
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    const bool done = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0 &&
                      (request.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &request) == 0);
    ::close(fd);
    if (!done) throw std::runtime_error("the loopback of the namespace stays down");
}

class PrivateNetwork {
public:
    PrivateNetwork() : FHome(::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC)) {
        if (FHome < 0 || ::unshare(CLONE_NEWNET) != 0) {
            const std::string reason = std::strerror(errno);
            if (FHome >= 0) ::close(FHome);
            throw std::runtime_error("no network namespace of the test's own: " + reason);
        }
        BringLoopbackUp();
    }
    ~PrivateNetwork() {
        ::setns(FHome, CLONE_NEWNET);
        ::close(FHome);
    }
    PrivateNetwork(const PrivateNetwork&) = delete;
    PrivateNetwork& operator=(const PrivateNetwork&) = delete;

private:
    int FHome;
};

} // namespace testsupport
