#pragma once
// Every IPv4 packet of one network interface, as a Winsock raw socket bound
// to the interface's address receives them once SIO_RCVALL is on: each
// packet from its IP header on, those the machine sends as well as those it
// receives, and with the interface promiscuous, those between other
// machines. Linux gives them to a packet socket (AF_PACKET, cooked); opening
// one needs CAP_NET_RAW (EPERM without it). The promiscuous membership ends
// with the socket.
#include <cstdint>

namespace net {

// The index of the interface that holds the IPv4 address (network order);
// 0 when no interface holds it.
int InterfaceOfAddress(uint32_t address);
// A packet socket that receives nothing yet (a raw socket of every IP
// protocol, which Linux has not, before SIO_RCVALL); -1 with errno.
int OpenIdleCapture();
// A packet socket that receives every IPv4 packet of the interface, which
// it makes promiscuous; -1 with errno.
int OpenInterfaceCapture(int interfaceIndex);

} // namespace net
