#pragma once
// The programs one operator test starts (the X server, the feed simulator,
// the board), all in one process group of their own: the group is killed
// when the test ends, on every path, and each child is killed by the system
// when the test process itself dies (a CTest timeout), so no process is
// ever left behind.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace operatortest {

struct TChildSpec {
    std::vector<std::string> Argv;                  // the program's path first
    std::filesystem::path Directory;                // empty: the test's own
    std::filesystem::path Log;                      // stdout and stderr; empty: /dev/null
    std::map<std::string, std::string> Environment; // added to (or replacing) the test's
    int PassFd = -1;                                // a descriptor the child keeps open
};

class TChildGroup {
public:
    TChildGroup() = default;
    TChildGroup(const TChildGroup&) = delete;
    TChildGroup& operator=(const TChildGroup&) = delete;
    ~TChildGroup();

    // Starts the program; raises std::runtime_error when it cannot.
    pid_t Start(const TChildSpec& spec);
    // True while the child has not ended.
    bool Running(pid_t pid);
    // The child's exit status once it ended within the bound (a signal that
    // ended it gives 128 + its number); nothing when it still runs.
    std::optional<int> WaitExit(pid_t pid, std::chrono::milliseconds bound);
    // Kills every child still running and reaps them.
    void KillAll();

private:
    pid_t FGroup = 0;
    std::vector<pid_t> FChildren;
    std::map<pid_t, int> FEnded;
};

// Runs a program to its end within the bound; its exit status, or
// std::runtime_error when it did not end in time.
int RunToEnd(const TChildSpec& spec, std::chrono::milliseconds bound);

} // namespace operatortest
