/*
 * Forks and execs programs, gathers them in one process group and collects their exit codes. Start
 * builds every string before the fork, so BecomeChild needs only system calls until execve.
 * Running reaps without blocking and stores the code in FEnded, which WaitExit returns and KillAll
 * consults so as not to wait for a reaped child. The destructor calls KillAll, so RunToEnd also
 * ends its program when it throws on a timeout.
 */
#include "operator/child_group.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace operatortest {

namespace {

// Inherited entries whose name is in extra are dropped, so the override is the one the child sees:
// with PATH in extra, the test's own PATH=/bin is skipped.
std::vector<std::string> ChildEnvironment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> result;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        if (!extra.contains(text.substr(0, text.find('=')))) result.push_back(text);
    }
    for (const auto& [name, value] : extra)
        result.push_back(name + "=" + value);
    return result;
}

// The pointers lead into the strings of texts, which must outlive them unchanged; execve needs the
// closing nullptr.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void BecomeChild(pid_t group, const TChildSpec& spec, char* const* argv,
                              char* const* envp, const char* directory, const char* log) {
    ::setpgid(0, group);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) ::_exit(127); // the test died before the line above
    // O_CLOEXEC closes this descriptor at exec, while the copies dup2 makes on 1 and 2 stay open.
    const int out = ::open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (in >= 0) ::dup2(in, 0);
    // Clearing the flags removes FD_CLOEXEC, so the descriptor survives execve under the same
    // number.
    if (spec.PassFd >= 0) ::fcntl(spec.PassFd, F_SETFD, 0);
    if (*directory && ::chdir(directory) != 0) ::_exit(126);
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

int StatusCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // A child ended by SIGKILL (9) gives 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

} // namespace

TChildGroup::~TChildGroup() { KillAll(); }

pid_t TChildGroup::Start(const TChildSpec& spec) {
    std::vector<std::string> args = spec.Argv;
    std::vector<std::string> env = ChildEnvironment(spec.Environment);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    const std::string directory = spec.Directory.string();
    const std::string log = spec.Log.empty() ? std::string("/dev/null") : spec.Log.string();
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork: " + std::string(std::strerror(errno)));
    if (pid == 0)
        BecomeChild(FGroup, spec, argv.data(), envp.data(), directory.c_str(), log.c_str());
    // Both sides set the group, so it is set whichever runs first.
    ::setpgid(pid, FGroup == 0 ? pid : FGroup);
    // The first child leads the group: it called setpgid(0, 0), so its pid is the id that later
    // children join.
    if (FGroup == 0) FGroup = pid;
    FChildren.push_back(pid);
    return pid;
}

bool TChildGroup::Running(pid_t pid) {
    if (FEnded.contains(pid)) return false;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) != pid) return true;
    // The child is reaped now and its status cannot be fetched again, so it is kept here.
    FEnded[pid] = StatusCode(status);
    return false;
}

std::optional<int> TChildGroup::WaitExit(pid_t pid, std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (Running(pid)) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        ::poll(nullptr, 0, 20); // the interval of a bounded wait on another process
    }
    return FEnded[pid];
}

void TChildGroup::KillAll() {
    // A negative pid signals the whole group, including descendants still in it; with 0 it would
    // hit the test's own group.
    if (FGroup != 0) ::kill(-FGroup, SIGKILL);
    for (pid_t pid : FChildren)
        if (!FEnded.contains(pid)) {
            ::kill(pid, SIGKILL); // one that could not join the group
            int status = 0;
            ::waitpid(pid, &status, 0);
            FEnded[pid] = StatusCode(status);
        }
}

int RunToEnd(const TChildSpec& spec, std::chrono::milliseconds bound) {
    TChildGroup group;
    const pid_t pid = group.Start(spec);
    const std::optional<int> status = group.WaitExit(pid, bound);
    if (!status) throw std::runtime_error(spec.Argv.front() + " did not end in time");
    return *status;
}

} // namespace operatortest
