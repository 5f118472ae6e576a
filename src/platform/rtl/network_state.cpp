#include "platform/rtl/network_state.h"

#include <net/if.h>
#include <net/route.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <istream>
#include <sstream>
#include <string>
#include <vector>

namespace rtl {

namespace {

// A route table of the calling thread's namespace (/proc/net is the process's).
std::ifstream OpenRouteTable(const char* name) {
    std::ifstream table(std::string("/proc/thread-self/net/") + name);
    if (!table) table.open(std::string("/proc/net/") + name);
    return table;
}

// The next line, without its end; false at the end of the table or at a
// line longer than kMaxRouteLineBytes, of which no more is read.
bool ReadRouteLine(std::istream& table, std::string& line) {
    char buffer[kMaxRouteLineBytes + 1];
    table.getline(buffer, sizeof buffer);
    if (table.fail()) return false; // the end, or a line that did not fit
    line.assign(buffer);
    return true;
}

std::vector<std::string> Fields(const std::string& line) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string field; words >> field;)
        fields.push_back(field);
    return fields;
}

unsigned HexFlags(const std::string& text) {
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value, 16);
    return value;
}

bool IsZero(const std::string& hex) { return hex.find_first_not_of('0') == std::string::npos; }

bool RouteIsUp(const std::string& flags) {
    const unsigned routeFlags = HexFlags(flags);
    return (routeFlags & RTF_UP) && !(routeFlags & RTF_REJECT);
}

// /proc/net/route: Iface Destination Gateway Flags RefCnt Use Metric Mask..., in hexadecimal.
bool IsDefaultRoute4(const std::vector<std::string>& f) {
    return f.size() >= 8 && f[1] != "Destination" && IsZero(f[1]) && IsZero(f[7]) &&
           RouteIsUp(f[3]);
}

// /proc/net/ipv6_route: destination, its prefix length, source, its prefix
// length, next hop, metric, references, use, flags, device.
bool IsDefaultRoute6(const std::vector<std::string>& f) {
    return f.size() >= 10 && IsZero(f[0]) && IsZero(f[1]) && RouteIsUp(f[8]);
}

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

bool HasDefaultRouteOut(const char* table, bool ipv6) {
    std::ifstream file = OpenRouteTable(table);
    for (const std::string& interface : DefaultRouteInterfaces(file, ipv6))
        if (InterfaceLeadsOut(interface)) return true;
    return false;
}

} // namespace

std::vector<std::string> DefaultRouteInterfaces(std::istream& table, bool ipv6) {
    std::vector<std::string> interfaces;
    std::string line;
    for (size_t lines = 0; lines < kMaxRouteLines && ReadRouteLine(table, line); ++lines) {
        const std::vector<std::string> f = Fields(line);
        if (ipv6 ? IsDefaultRoute6(f) : IsDefaultRoute4(f)) interfaces.push_back(f[ipv6 ? 9 : 0]);
    }
    return interfaces;
}

bool HasRouteOut() {
    return HasDefaultRouteOut("route", false) || HasDefaultRouteOut("ipv6_route", true);
}

} // namespace rtl
