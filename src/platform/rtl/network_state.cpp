#include "platform/rtl/network_state.h"

#include <net/if.h>
#include <net/route.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rtl {

namespace {

// Lines of a route table read at most: a table is a handful of lines, and a
// file that never ends cannot hold the one thread.
constexpr int kMaxRouteLines = 65536;

// A route table of the calling thread's namespace (/proc/net is the process's).
std::ifstream OpenRouteTable(const char* name) {
    std::ifstream table(std::string("/proc/thread-self/net/") + name);
    if (!table) table.open(std::string("/proc/net/") + name);
    return table;
}

// The whitespace-separated fields of each line, at most kMaxRouteLines lines.
std::vector<std::vector<std::string>> ReadRouteTable(const char* name) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream table = OpenRouteTable(name);
    std::string line;
    while (rows.size() < kMaxRouteLines && std::getline(table, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string field; words >> field;)
            fields.push_back(field);
        rows.push_back(std::move(fields));
    }
    return rows;
}

unsigned HexFlags(const std::string& text) {
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

bool IsZero(const std::string& hex) { return hex.find_first_not_of('0') == std::string::npos; }

// Up, running (a carrier) and not the loopback.
bool InterfaceLeadsOut(const std::string& name) {
    if (name.empty() || name.size() >= IFNAMSIZ) return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::memcpy(request.ifr_name, name.data(), name.size());
    const bool known = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    ::close(fd);
    const unsigned flags = static_cast<unsigned short>(request.ifr_flags);
    return known && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
}

bool RouteLeadsOut(const std::string& flags, const std::string& interface) {
    const unsigned routeFlags = HexFlags(flags);
    return (routeFlags & RTF_UP) && !(routeFlags & RTF_REJECT) && InterfaceLeadsOut(interface);
}

// /proc/net/route: Iface Destination Gateway Flags RefCnt Use Metric Mask..., in hexadecimal.
bool HasDefaultRoute4() {
    for (const auto& f : ReadRouteTable("route"))
        if (f.size() >= 8 && f[1] != "Destination" && IsZero(f[1]) && IsZero(f[7]) &&
            RouteLeadsOut(f[3], f[0]))
            return true;
    return false;
}

// /proc/net/ipv6_route: destination, its prefix length, source, its prefix
// length, next hop, metric, references, use, flags, device.
bool HasDefaultRoute6() {
    for (const auto& f : ReadRouteTable("ipv6_route"))
        if (f.size() >= 10 && IsZero(f[0]) && IsZero(f[1]) && RouteLeadsOut(f[8], f[9]))
            return true;
    return false;
}

} // namespace

bool HasRouteOut() { return HasDefaultRoute4() || HasDefaultRoute6(); }

} // namespace rtl
