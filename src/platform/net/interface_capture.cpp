#include "platform/net/interface_capture.h"

#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

int InterfaceOfAddress(uint32_t address) {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) return 0;
    int index = 0;
    for (const ifaddrs* i = interfaces; i && index == 0; i = i->ifa_next)
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET &&
            reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr == address)
            index = static_cast<int>(::if_nametoindex(i->ifa_name));
    ::freeifaddrs(interfaces);
    return index;
}

// Protocol 0: no packet reaches the socket until it is bound to a protocol.
int OpenIdleCapture() { return ::socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, 0); }

int OpenInterfaceCapture(int interfaceIndex) {
    const int fd = OpenIdleCapture();
    if (fd < 0) return -1;
    // Bound to the interface and to IPv4 at once, so no packet of another
    // interface is ever queued.
    sockaddr_ll at{};
    at.sll_family = AF_PACKET;
    at.sll_protocol = htons(ETH_P_IP);
    at.sll_ifindex = interfaceIndex;
    packet_mreq promiscuous{};
    promiscuous.mr_ifindex = interfaceIndex;
    promiscuous.mr_type = PACKET_MR_PROMISC;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 &&
        ::setsockopt(fd, SOL_PACKET, PACKET_ADD_MEMBERSHIP, &promiscuous, sizeof promiscuous) == 0)
        return fd;
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

} // namespace net
