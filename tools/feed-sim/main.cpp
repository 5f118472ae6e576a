// feed-sim [--port P] [--speed X] [--clock T] [--loop] SCRIPT
// feed-sim --generate N
//
// Listens on 127.0.0.1 (port 5409 unless given; port 0 takes a free one) and
// plays the script to each client from the moment it connects: in real time,
// X times faster, or with --speed 0 at once. A client that reads slowly holds
// its own playing back. After the last line the connection is closed, or
// with --loop the script starts again on the same connection, its race clock
// going on from where the last round ended (not with --speed 0). The
// race clock of {NOW} starts at --clock (HH:MM[:SS] or milliseconds since
// midnight), else at the time of day the client connected.
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "feed_script.h"
#include "platform/rtl/plain_numbers.h"

namespace {

struct TOptions {
    uint16_t Port = 5409;
    double Speed = 1;
    int64_t Clock = -1; // -1: the time of day at each connection
    std::string Script;
    int Generate = 0;
    bool Loop = false;
};

int Usage() {
    std::fprintf(stderr, "usage: feed-sim [--port P] [--speed X] [--clock T] [--loop] SCRIPT\n"
                         "       feed-sim --generate N\n");
    return 2;
}

bool ParseClock(const std::string& text, int64_t& ms) {
    unsigned h = 0, m = 0, s = 0;
    char end = 0;
    if (text.find(':') == std::string::npos) {
        char* stop = nullptr;
        ms = std::strtoll(text.c_str(), &stop, 10);
        return !text.empty() && *stop == 0 && ms >= 0;
    }
    int n = std::sscanf(text.c_str(), "%u:%u:%u%c", &h, &m, &s, &end);
    if (n < 2 || n > 3 || h > 23 || m > 59 || s > 59) return false;
    ms = ((int64_t(h) * 60 + m) * 60 + s) * 1000;
    return true;
}

// A whole decimal number from first to last; nothing else.
bool ParseWhole(const char* text, long first, long last, long& value) {
    char* stop = nullptr;
    errno = 0;
    value = std::strtol(text, &stop, 10);
    return *text != 0 && *stop == 0 && errno == 0 && value >= first && value <= last;
}

bool ParseOptions(int argc, char** argv, TOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        long value = 0;
        if (arg == "--port" && hasValue) {
            if (!ParseWhole(argv[++i], 0, 65535, value)) return false;
            options.Port = static_cast<uint16_t>(value);
        } else if (arg == "--speed" && hasValue) {
            options.Speed = rtl::ParseReal(argv[++i]).value_or(-1);
            if (!(options.Speed >= 0)) return false;
        } else if (arg == "--clock" && hasValue) {
            if (!ParseClock(argv[++i], options.Clock)) return false;
        } else if (arg == "--generate" && hasValue) {
            if (!ParseWhole(argv[++i], 1, 9999, value)) return false;
            options.Generate = static_cast<int>(value);
        } else if (arg == "--loop") {
            options.Loop = true;
        } else if (arg.rfind("--", 0) != 0 && options.Script.empty()) {
            options.Script = arg;
        } else {
            return false;
        }
    }
    if (options.Loop && options.Speed == 0) return false; // it would never pause
    return options.Generate > 0 || !options.Script.empty();
}

int64_t TimeOfDayMs() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    tm local;
    localtime_r(&now.tv_sec, &local);
    return ((int64_t(local.tm_hour) * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
           now.tv_nsec / 1000000;
}

bool SendAll(int fd, const std::string& bytes) {
    for (size_t at = 0; at < bytes.size();) {
        ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

void Play(int fd, const std::vector<TScriptLine>& lines, const TOptions& options) {
    using namespace std::chrono;
    const auto begin = steady_clock::now();
    const int64_t clock = options.Clock >= 0 ? options.Clock : TimeOfDayMs();
    int64_t scriptMs = 0;
    bool connected = true;
    do {
        const int64_t roundStart = scriptMs;
        for (const TScriptLine& line : lines) {
            scriptMs += line.DelayMs;
            if (options.Speed > 0)
                std::this_thread::sleep_until(
                    begin + duration_cast<steady_clock::duration>(
                                duration<double, std::milli>(double(scriptMs) / options.Speed)));
            connected = SendAll(fd, RenderLine(line.Text, clock + scriptMs));
            if (!connected) break;
        }
        // A round without pauses would spin: the next one starts a second later.
        if (scriptMs == roundStart) scriptMs += 1000;
    } while (options.Loop && connected);
    ::close(fd);
}

int Listen(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::fprintf(stderr, "feed-sim: cannot listen on 127.0.0.1:%u: %s\n", port,
                     std::strerror(errno));
        std::exit(1);
    }
    std::printf("feed-sim: listening on 127.0.0.1:%u\n", ntohs(address.sin_port));
    std::fflush(stdout);
    return fd;
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (!ParseOptions(argc, argv, options)) return Usage();
    if (options.Generate > 0) {
        std::fputs(GenerateHeat(options.Generate).c_str(), stdout);
        return 0;
    }
    std::ifstream file(options.Script, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "feed-sim: cannot read %s\n", options.Script.c_str());
        return 1;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<TScriptLine> lines;
    std::string error;
    if (!ParseScript(text.str(), lines, error)) {
        std::fprintf(stderr, "feed-sim: %s: %s\n", options.Script.c_str(), error.c_str());
        return 1;
    }
    const int listener = Listen(options.Port);
    for (;;) {
        int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        std::thread(Play, client, std::cref(lines), std::cref(options)).detach();
    }
}
