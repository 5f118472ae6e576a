#pragma once
// What the machine's own state says of its network, without sending a packet.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace rtl {

// Whether a route leads out of the machine: a default route (IPv4 or IPv6)
// that is up and not a reject route, through an interface that is up and
// running and is not the loopback. Read in the calling thread's network
// namespace.
bool HasRouteOut();

// A route table holds a handful of lines of about 130 bytes (150 for an
// IPv6 route). Reading stops after kMaxRouteLines lines, or at a line
// longer than kMaxRouteLineBytes (the lines before it count, nothing after
// it is read): a file that never ends, or a line that never does, cannot
// hold the one thread nor fill the memory.
inline constexpr size_t kMaxRouteLines = 65536;
inline constexpr size_t kMaxRouteLineBytes = 1024;

// The interfaces of the default routes of a table in the form of
// /proc/net/route (ipv6 false) or /proc/net/ipv6_route that are up and not
// reject routes, in the table's order.
std::vector<std::string> DefaultRouteInterfaces(std::istream& table, bool ipv6);

} // namespace rtl
