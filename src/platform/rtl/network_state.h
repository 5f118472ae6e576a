#pragma once
// What the machine's own state says of its network, without sending a packet.
namespace rtl {

// Whether a route leads out of the machine: a default route (IPv4 or IPv6)
// that is up and not a reject route, through an interface that is up and
// running and is not the loopback. Read in the calling thread's network
// namespace.
bool HasRouteOut();

} // namespace rtl
