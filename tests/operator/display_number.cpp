/*
 * Claims the first display number from 100 to 999 that has no X server lock file and whose own
 * file can be locked. The open descriptor holds the claim until the destructor closes it.
 */
#include "operator/display_number.h"

#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace operatortest {

namespace {

constexpr int kFirstNumber = 100;
constexpr int kLastNumber = 999;

} // namespace

TDisplayNumber::TDisplayNumber() {
    for (int number = kFirstNumber; number <= kLastNumber; ++number) {
        const std::string server = "/tmp/.X" + std::to_string(number) + "-lock";
        if (::access(server.c_str(), F_OK) == 0) continue; // a server outside has it
        const std::string ours = "/tmp/lumeno-operator-display-" + std::to_string(number);
        const int fd = ::open(ours.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0) continue;
        // LOCK_NB fails at once on a number held elsewhere, so the loop moves on instead of
        // waiting.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            FNumber = number;
            FLock = fd;
            return;
        }
        ::close(fd);
    }
    throw std::runtime_error("no free display number for Xvfb");
}

TDisplayNumber::~TDisplayNumber() { ::close(FLock); }

} // namespace operatortest
