// feed-probe HOST[:PORT] [--tick]
//
// Connects the client link to a feed (port 5409 unless given) and prints
// "connected", then each frame as the milliseconds since the connection and
// its bytes (\r, \n, \\ and \xHH escaped), then "closed". With --tick it
// reads as the display does: every 100 ms, frames up to the first T line
// that names a bib.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "netlink/async_socket_layers.h"
#include "netlink/kv_client_socket.h"
#include "platform/net/event_loop.h"
#include "platform/rtl/clock.h"

namespace {

std::string Escaped(const std::string& frame) {
    std::string out;
    for (unsigned char c : frame) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c >= 0x20 && c < 0x7F)
            out.push_back(static_cast<char>(c));
        else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// A T line with a bib: where the display stops reading for this tick.
bool IsTimeLine(const std::string& frame) {
    return frame.rfind("T;", 0) == 0 && std::atoi(frame.c_str() + 2) != 0;
}

int Usage() {
    std::fprintf(stderr, "usage: feed-probe HOST[:PORT] [--tick]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string target;
    bool tick = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tick")
            tick = true;
        else if (target.empty() && arg.rfind("--", 0) != 0)
            target = arg;
        else
            return Usage();
    }
    if (target.empty()) return Usage();
    const size_t colon = target.find(':');
    const std::string host = target.substr(0, colon);
    int port = 5409;
    if (colon != std::string::npos) {
        const std::string digits = target.substr(colon + 1);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return Usage();
        port = std::atoi(digits.c_str());
        if (port < 1 || port > 65535) return Usage();
    }

    TKVClientSocket link;
    link.SetFrameFormat("", "\n", 0);
    link.SetConnection(host, port, 0);
    TAsyncSocket& socket = *link.Engine()->Socket();
    if (!link.Open()) {
        std::fprintf(stderr, "feed-probe: cannot connect to %s:%d\n", host.c_str(), port);
        return 1;
    }
    net::PumpUntil([&] { return link.IsOpen() || socket.State() == wsClosed; }, 60000);
    if (!link.IsOpen()) {
        std::fprintf(stderr, "feed-probe: no connection to %s:%d\n", host.c_str(), port);
        return 1;
    }
    std::printf("connected\n");
    std::fflush(stdout);
    const uint32_t start = GetTickCount();
    AnsiString frame;
    for (;;) {
        if (tick)
            net::PumpUntil([] { return false; }, 100);
        else
            net::PumpUntil([&] { return link.Engine()->QueuedBytes() > 0 || !link.IsOpen(); },
                           1000);
        bool any = false;
        while (link.ReadFrame(frame)) {
            any = true;
            std::printf("%7u %s\n", GetTickCount() - start, Escaped(frame).c_str());
            if (tick && IsTimeLine(frame)) break;
        }
        std::fflush(stdout);
        if (!any && !link.IsOpen() && !link.Engine()->HasEndedBytes()) break;
    }
    std::printf("closed\n");
    return 0;
}
