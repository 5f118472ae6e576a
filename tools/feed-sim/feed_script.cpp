/*
 * Reads script text into timed lines, renders one such line into the bytes to send, and writes a
 * sample script. Parsing leaves placeholders and escapes as they are, because their clock value is
 * known only when the line is sent; rendering resolves them then. The generator lays its events
 * out at absolute times, sorts them and turns the times into delays last, in the form the parser
 * reads. Nothing is kept between calls.
 */
#include "feed_script.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/rtl/civil_date.h"

namespace {

// The remainder of a negative number is negative in C++, so a day is added before the second
// remainder. A clock of 1000 with {NOW-5000} gives -4000, which becomes four seconds before
// midnight.
int64_t ClockOfDay(int64_t ms) { return ((ms % rtl::kMsPerDay) + rtl::kMsPerDay) % rtl::kMsPerDay; }

// Resolves {NOW} or {NOW-N} at text[at] ('{'); false when it is neither.
bool Placeholder(const std::string& text, size_t& at, int64_t nowMs, std::string& out) {
    if (text.compare(at, 4, "{NOW") != 0) return false;
    size_t close = text.find('}', at);
    if (close == std::string::npos) return false;
    int64_t value = nowMs;
    // In {NOW-250} at position 0 the closing brace is at 8, so the number is the three characters
    // from position 5.
    if (close > at + 4) {
        if (text[at + 4] != '-') return false;
        const std::string number = text.substr(at + 5, close - at - 5);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value -= std::strtoll(number.c_str(), nullptr, 10);
    }
    // Both out and at change only here, on success, so after false the caller can copy the brace
    // as plain text.
    out += std::to_string(ClockOfDay(value));
    at = close + 1;
    return true;
}

} // namespace

bool ParseScript(const std::string& text, std::vector<TScriptLine>& lines, std::string& error) {
    std::istringstream in(text);
    std::string line;
    // Skipped lines are counted too, so the number in the message is the line's place in the text.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t space = line.find(' ');
        const std::string delay = line.substr(1, space == std::string::npos ? space : space - 1);
        // Nine digits at most keep the delay within 32 bits. For "+500 T;1" the space is at 4 and
        // the delay is "500"; a bare "+" gives an empty delay and fails.
        if (line[0] != '+' || delay.empty() || delay.size() > 9 ||
            delay.find_first_not_of("0123456789") != std::string::npos) {
            error = "line " + std::to_string(number) + ": expected +MS TEXT";
            return false;
        }
        // Lines are appended as they are read, so those before a faulty one stay in the vector. A
        // delay without text is allowed and yields an empty line.
        lines.push_back({static_cast<uint32_t>(std::strtoul(delay.c_str(), nullptr, 10)),
                         space == std::string::npos ? std::string() : line.substr(space + 1)});
    }
    return true;
}

std::string RenderLine(const std::string& text, int64_t nowMs) {
    std::string out;
    for (size_t at = 0; at < text.size();) {
        if (text[at] == '{' && Placeholder(text, at, nowMs, out)) continue;
        // A backslash at the very end has no partner and is copied as it stands; so are both
        // characters of an unknown escape.
        if (text[at] == '\\' && at + 1 < text.size()) {
            const char next = text[at + 1];
            const char* escaped = next == 'r' ? "\r" : next == '\\' ? "\\" : nullptr;
            // The NUL is pushed as a character, since appending it as a C string would add
            // nothing.
            if (next == '0')
                out.push_back('\0');
            else if (escaped)
                out += escaped;
            else
                out += text.substr(at, 2);
            at += 2;
            continue;
        }
        out.push_back(text[at++]);
    }
    return out + "\n";
}

std::string GenerateHeat(int count) {
    struct TEvent {
        int64_t At;
        std::string Text;
    };
    uint32_t seed = 17; // the same heat every time
    auto random = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<uint32_t>(range));
    };
    std::vector<TEvent> events = {{0, "START_P"}, {0, "START_I"}};
    std::vector<int64_t> start(count + 1), finish(count + 1), inter(count + 1);
    // The draws come from one sequence, so changing their order or number changes the script for
    // every count. Bib 1 starts at 5000, passes the intermediate point at 30000 to 34999 and
    // finishes at 60000 to 79999.
    for (int bib = 1; bib <= count; ++bib) {
        start[bib] = 5000 + int64_t(bib - 1) * 20000;
        inter[bib] = 25000 + random(5000);
        finish[bib] = start[bib] + 55000 + random(20000);
    }
    // Sent at its planned time, the placeholder gives the clock at moment: for 25000 seen from
    // 61000 it is {NOW-36000}.
    auto rel = [](int64_t at, int64_t moment) {
        return "{NOW-" + std::to_string(at - moment) + "}";
    };
    auto waiting = [&](int64_t at) {
        std::string s = "S";
        for (int bib = 1, shown = 0; bib <= count && shown < 5; ++bib)
            if (start[bib] > at) s += ";" + std::to_string(bib), ++shown;
        return s;
    };
    // A competitor counts from the start moment itself up to, but not including, the finish, so
    // the list sent at a finish no longer holds that bib while the finished list does.
    auto onCourse = [&](int64_t at) {
        std::string r = "R";
        for (int bib = 1; bib <= count; ++bib)
            if (start[bib] <= at && finish[bib] > at)
                r += ";" + std::to_string(bib) + ";" + rel(at, start[bib]);
        return r;
    };
    auto finished = [&](int64_t at) {
        std::vector<int> bibs;
        for (int bib = 1; bib <= count; ++bib)
            if (finish[bib] <= at) bibs.push_back(bib);
        std::sort(bibs.begin(), bibs.end(), [&](int a, int b) { return finish[a] > finish[b]; });
        std::string f = "F";
        for (size_t i = 0; i < bibs.size() && i < 3; ++i)
            f += ";" + std::to_string(bibs[i]) + ";" + rel(at, finish[bibs[i]]);
        return f;
    };
    events.push_back({0, waiting(0)});
    for (int bib = 1; bib <= count; ++bib) {
        const std::string b = std::to_string(bib);
        const int64_t s = start[bib], i = s + inter[bib], f = finish[bib];
        events.push_back({s, onCourse(s)});
        events.push_back({s, waiting(s)});
        events.push_back({i, "I;" + b + ";0;0;0;" + std::to_string(inter[bib])});
        const std::string time = std::to_string(f - s);
        events.push_back(
            {f, "T;" + b + ";" + rel(f, s) + ";" + std::to_string(inter[bib]) + ";" + time});
        events.push_back({f, "P;1;" + b + ";0;" + time});
        events.push_back({f, onCourse(f)});
        events.push_back({f, finished(f)});
    }
    // Starts are 20000 apart and the random part of a finish is below 20000, so finishes follow
    // bib order and the last bib's is the latest.
    const int64_t end = finish[count] + 5000;
    for (int64_t at = 0; at <= end; at += 10000)
        events.push_back({at, "SYNC;{NOW}"});
    // The sort must be stable: events of the same moment keep the order they were added in, such
    // as T before P before the R and F lists of one finish.
    std::stable_sort(events.begin(), events.end(),
                     [](const TEvent& a, const TEvent& b) { return a.At < b.At; });
    std::string script = "# A heat of " + std::to_string(count) +
                         " competitors, 20 s apart: feed-sim --generate " + std::to_string(count) +
                         "\n";
    int64_t previous = 0;
    for (const TEvent& e : events) {
        script += "+" + std::to_string(e.At - previous) + " " + e.Text + "\n";
        previous = e.At;
    }
    return script;
}
