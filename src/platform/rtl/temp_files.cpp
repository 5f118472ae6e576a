/*
 * Names temporary files after the running process and clears out those whose process has gone.
 * Creation puts the process id into the name; the two removal functions share one folder scan and
 * differ only in the name test they hand it. Each test takes the name apart, checks the shape of
 * every piece, and only then asks the system whether the id is alive, so a name of another shape
 * is left alone.
 */
#include "platform/rtl/temp_files.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/file_io.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/utf.h"

namespace rtl {

namespace {

constexpr char kReplacementMark[] = ".tmp-";
constexpr int kWorkingFileTries = 1000;

bool AllDigits(const AnsiString& text) {
    // Ten digits hold the largest id accepted, 2147483647, and keep std::stoll in OtherProcessRuns
    // from overflowing or meeting text it cannot parse.
    if (text.empty() || text.size() > 10) return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool AllAlphanumeric(const AnsiString& text) {
    for (const char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Another process of that id runs (this one counts as not running).
bool OtherProcessRuns(const AnsiString& digits) {
    const long long pid = std::stoll(digits);
    if (pid <= 0 || pid > 0x7FFFFFFF || pid == ::getpid()) return false;
    // Signal 0 delivers nothing and only tests that the process exists. EPERM also means it
    // exists, under another user. Ids of 0 or below are refused earlier because kill would address
    // process groups.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// "<pid>-XXXXXX" of a process that no longer runs, or an older version's
// "XXXXXX".
bool IsStaleReplacementTail(const AnsiString& tail) {
    // Six characters carry no process id, so their shape alone decides. In "4242-Ab3dE9" the dash
    // is at 4 and 11 - 4 - 1 leaves the 6 required.
    if (tail.size() == 6) return AllAlphanumeric(tail);
    const auto dash = tail.find('-');
    if (dash == AnsiString::npos || tail.size() - dash - 1 != 6) return false;
    const AnsiString pid = tail.substr(0, dash);
    return AllDigits(pid) && AllAlphanumeric(tail.substr(dash + 1)) && !OtherProcessRuns(pid);
}

// "<prefix>-<pid>-<n>.tmp" of a process that no longer runs.
bool IsStaleWorkingFile(const AnsiString& name, const AnsiString& prefix) {
    const AnsiString head = prefix + "-";
    const AnsiString end = ".tmp";
    // The strict size test keeps head and end from overlapping and the middle from being empty.
    // With prefix "imp", "imp-4242-7.tmp" has 14 characters, 4 + 4 of them fixed, which leaves
    // "4242-7".
    if (name.size() <= head.size() + end.size() || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - end.size(), end.size(), end) != 0)
        return false;
    const AnsiString middle = name.substr(head.size(), name.size() - head.size() - end.size());
    const auto dash = middle.find('-');
    if (dash == AnsiString::npos) return false;
    const AnsiString pid = middle.substr(0, dash);
    return AllDigits(pid) && AllDigits(middle.substr(dash + 1)) && !OtherProcessRuns(pid);
}

// Removes the folder's regular files whose names the test picks.
template <typename Stale> int RemoveFiles(const WideString& directory, Stale stale) {
    const AnsiString folder = ToOsPath(directory);
    DIR* listing = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!listing) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const AnsiString name = entry->d_name;
        if (!stale(name)) continue;
        const AnsiString path =
            (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
        struct stat info {};
        // lstat does not follow links, so a symbolic link with a matching name is skipped, as a
        // folder is. A file that cannot be unlinked is not counted.
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(path.c_str()) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

} // namespace

AnsiString ReplacementPattern(const AnsiString& path) {
    return path + kReplacementMark + std::to_string(::getpid()) + "-XXXXXX";
}

WideString CreateWorkingFile(const WideString& directory, const WideString& prefix) {
    static unsigned counter = 0;
    const WideString head = prefix + u"-" + rtl::IntToWide(::getpid()) + u"-";
    for (int tries = 0; tries < kWorkingFileTries; ++tries) {
        WideString name = directory + head + rtl::IntToWide(++counter) + u".tmp";
        const int fd = ::open(ToOsPath(name).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        // Only a taken name is worth another number, for instance one left by an earlier process
        // with the same id. Any other error would meet the next number too.
        if (errno != EEXIST) return {};
    }
    return {};
}

int RemoveStaleReplacements(const WideString& directory) {
    return RemoveFiles(directory, [](const AnsiString& name) {
        // The last mark counts, since the replaced file's own name may contain one. sizeof
        // includes the closing NUL, hence the - 1: the mark is 5 characters long.
        const auto mark = name.rfind(kReplacementMark);
        return mark != AnsiString::npos && mark > 0 &&
               IsStaleReplacementTail(name.substr(mark + sizeof kReplacementMark - 1));
    });
}

int RemoveStaleWorkingFiles(const WideString& directory, const WideString& prefix) {
    const AnsiString head = Utf16ToUtf8(prefix);
    return RemoveFiles(directory,
                       [&](const AnsiString& name) { return IsStaleWorkingFile(name, head); });
}

} // namespace rtl
