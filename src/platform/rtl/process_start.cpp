/*
 * Starts a child program without waiting and remembers its process id, so that a later start can
 * collect its exit status. Each call first reaps the remembered children that have ended, then
 * builds the argument array and the spawn actions. The new id is recorded only after the spawn
 * succeeded.
 */
#include "platform/rtl/process_start.h"

#include <algorithm>
#include <cerrno>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace rtl {
namespace {

// The children started and not yet seen ended.
std::vector<pid_t>& Started() {
    static std::vector<pid_t> started;
    return started;
}

// Asks for each remembered id by itself, so children started by other code keep their status.
// waitpid gives 0 for a child still running, which stays listed; ECHILD means there is nothing
// left to collect.
void ReapEnded() {
    auto& started = Started();
    std::erase_if(started, [](pid_t pid) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

// Frees the spawn actions however the start ends.
class TSpawnActions {
public:
    TSpawnActions() { posix_spawn_file_actions_init(&FActions); }
    ~TSpawnActions() { posix_spawn_file_actions_destroy(&FActions); }
    TSpawnActions(const TSpawnActions&) = delete;
    TSpawnActions& operator=(const TSpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &FActions; }

private:
    posix_spawn_file_actions_t FActions{};
};

} // namespace

int StartProcess(const std::vector<std::string>& arguments, const std::string& directory) {
    ReapEnded();
    if (arguments.empty() || arguments[0].empty()) {
        errno = EINVAL;
        return -1;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    TSpawnActions actions;
    if (!directory.empty() &&
        posix_spawn_file_actions_addchdir_np(actions.Get(), directory.c_str()) != 0)
        return -1;
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, argv[0], actions.Get(), nullptr, argv.data(), environ);
    // posix_spawnp returns the error number instead of setting errno.
    if (failed != 0) {
        errno = failed;
        return -1;
    }
    Started().push_back(pid);
    return pid;
}

} // namespace rtl
