// The route tables read for the connection test: the default routes that
// are up, and reading that stops at a line that never ends or after the
// last line a table may have.
#include "platform/rtl/network_state.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using Interfaces = std::vector<std::string>;

// A table that never ends: the same bytes again and again, counted.
class EndlessTable : public std::streambuf {
public:
    explicit EndlessTable(std::string pattern) {
        while (FChunk.size() < 256)
            FChunk += pattern;
    }
    size_t Given = 0;

protected:
    int_type underflow() override {
        Given += FChunk.size();
        setg(FChunk.data(), FChunk.data(), FChunk.data() + FChunk.size());
        return traits_type::to_int_type(FChunk[0]);
    }

private:
    std::string FChunk;
};

constexpr const char* kHeader4 =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

std::string Route4(const char* interface, const char* destination, const char* flags,
                   const char* mask) {
    return std::string(interface) + "\t" + destination + "\t0100A8C0\t" + flags + "\t0\t0\t100\t" +
           mask + "\t0\t0\t0\n";
}

TEST(NetworkState, DefaultRoutesThatAreUpAreTheOnesTaken) {
    const struct {
        const char* Name;
        std::string Table;
        bool Ipv6;
        Interfaces Expected;
    } cases[] = {
        {"a default route up",
         kHeader4 + Route4("eth0", "00000000", "0003", "00000000") +
             Route4("eth0", "0000A8C0", "0001", "00FFFFFF"),
         false,
         {"eth0"}},
        {"down, and a reject route",
         Route4("eth0", "00000000", "0002", "00000000") +
             Route4("eth1", "00000000", "0201", "00000000"),
         false,
         {}},
        {"an IPv6 default route",
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
         "fe800000000000000000000000000001 00000400 00000001 00000000 00000003 wlan0\n",
         true,
         {"wlan0"}},
    };
    for (const auto& c : cases) {
        std::istringstream table(c.Table);
        EXPECT_EQ(rtl::DefaultRouteInterfaces(table, c.Ipv6), c.Expected) << c.Name;
    }
}

// A line past the bound stops the reading: the routes before it count, none
// after it; one at the bound is a line like any other.
TEST(NetworkState, ALineTooLongEndsTheTable) {
    const std::string route = Route4("eth0", "00000000", "0003", "00000000");
    const std::string padded = route.substr(0, route.size() - 1);
    const std::string atBound =
        padded + std::string(rtl::kMaxRouteLineBytes - padded.size(), ' ') + "\n";
    const std::string tooLong = std::string(rtl::kMaxRouteLineBytes + 1, 'x') + "\n";
    const struct {
        const char* Name;
        std::string Table;
        Interfaces Expected;
    } cases[] = {
        {"a route at the bound", atBound, {"eth0"}},
        {"before the long line", route + tooLong, {"eth0"}},
        {"after it", tooLong + route, {}},
    };
    for (const auto& c : cases) {
        std::istringstream table(c.Table);
        EXPECT_EQ(rtl::DefaultRouteInterfaces(table, false), c.Expected) << c.Name;
    }
}

// Tables that never end: a line that never does (it kept reading past
// 1.8 GB), and lines without end. Each stops within its bound of bytes.
TEST(NetworkState, AnEndlessTableIsReadNoFurtherThanItsBounds) {
    EndlessTable line("0");
    std::istream lineTable(&line);
    EXPECT_EQ(rtl::DefaultRouteInterfaces(lineTable, false), Interfaces{});
    EXPECT_LE(line.Given, rtl::kMaxRouteLineBytes + 512);

    const std::string route = Route4("eth0", "00000000", "0003", "00000000");
    EndlessTable lines(route);
    std::istream linesTable(&lines);
    EXPECT_EQ(rtl::DefaultRouteInterfaces(linesTable, false).size(), rtl::kMaxRouteLines);
    EXPECT_LE(lines.Given, rtl::kMaxRouteLines * route.size() + 512);
}

} // namespace
