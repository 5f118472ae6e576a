#pragma once
// The memory a step takes at its peak, measured in a process of its own
// forked for it (peer.h's ForkAndRead): the growth of its resident set, its
// high-water mark (VmHWM) over the set it had when the step began, in MiB.
// The child resets the mark first (/proc/self/clear_refs), so what the
// benchmark's own process once held does not count.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

#include "peer.h"

namespace benchsupport {

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when missing.
inline double ProcessStatusKb(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return double(std::stoll(line.substr(name.size() + 1)));
    return -1;
}

// The step's peak memory in MiB; negative when it failed or the system
// tells no resident set.
inline double PeakMiBInChild(const std::function<void()>& step) {
    std::string bytes;
    const bool ran = ForkAndRead(
        [&](int out) {
            if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
                std::fputs("5", refs); // the high-water mark back to the set in use
                std::fclose(refs);
            }
            const double before = ProcessStatusKb("VmRSS");
            step();
            const double peak = ProcessStatusKb("VmHWM");
            const double mib = before < 0 || peak < 0 ? -1 : (peak - before) / 1024;
            WriteAll(out, &mib, sizeof mib);
        },
        bytes);
    double mib = -1;
    if (ran && bytes.size() == sizeof mib) std::memcpy(&mib, bytes.data(), sizeof mib);
    return mib;
}

} // namespace benchsupport
