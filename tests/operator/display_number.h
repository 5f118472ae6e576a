#pragma once
// A display number of the test's own for its X server. Xvfb finds a free
// number by itself only among the servers whose sockets it sees, and in a
// private network namespace it sees none: every case would take :0, and
// servers starting together would write the same keymap file (named after
// the display) and fail. The number is held by a lock on a file of /tmp,
// which the system releases when the test ends, however it ends; a number
// that a server outside holds (its /tmp/.X<n>-lock) is passed by.
namespace operatortest {

class TDisplayNumber {
public:
    // Raises std::runtime_error when every number is taken.
    TDisplayNumber();
    TDisplayNumber(const TDisplayNumber&) = delete;
    TDisplayNumber& operator=(const TDisplayNumber&) = delete;
    ~TDisplayNumber();
    int Number() const { return FNumber; }

private:
    int FNumber = -1;
    int FLock = -1;
};

} // namespace operatortest
