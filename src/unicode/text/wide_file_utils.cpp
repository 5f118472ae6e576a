/*
 * Implements the wide-text file calls on top of POSIX. A name passes through rtl::ToOsPath on its
 * way to stat, open, mkdir and the like, and what comes back is turned into packed DOS times,
 * attribute bits and find data. Listings run from WideFindFirst through WideFindNext to
 * WideFindClose, with the open directory stream and the filter kept in the caller's TSearchRecW.
 * The existence and age checks use that same listing when the last part of a name has wildcards,
 * and a plain stat otherwise.
 */
#include "unicode/text/wide_file_utils.h"

#include "platform/rtl/wildcard.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"
#include "unicode/text/uc_exceptions.h"
#include "unicode/text/wide_platform.h"

namespace {

// Bits that can keep an entry out of a listing. Read-only and archive are absent, so they never
// filter.
constexpr int32_t kFindableBits = faHidden | faSysFile | faVolumeID | faDirectory;
constexpr int32_t kAnyButDirectory = faAnyFile & ~faDirectory & ~faVolumeID;

bool IsPathSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool StatName(const WideString& name, struct stat& info) {
    if (name.empty()) return false;
    return ::stat(rtl::ToOsPath(name).c_str(), &info) == 0;
}

bool HasWildcards(const WideString& name) {
    return name.find_first_of(u"*?", name.find_last_of(u"\\/") + 1) != WideString::npos;
}

int32_t PackDosTime(const std::tm& t) {
    const int year = t.tm_year + 1900;
    // Day 1 of month 1 with year offset 0, at midnight.
    if (year < 1980) return (1 << 5 | 1) << 16;
    // The year offset has seven bits, so 127 (2107) is the last that fits.
    if (year > 2107)
        return static_cast<int32_t>(((127u << 9 | 12 << 5 | 31) << 16) | (23 << 11 | 59 << 5 | 29));
    // 15 March 2024, 10:30:45 gives the date 44 << 9 | 3 << 5 | 15 = 22639 and the time 10 << 11 |
    // 30 << 5 | 22 = 21462. From 2044 on the year reaches the top bit and the result is negative,
    // so a failure must be tested as == -1, never as < 0. No packed date equals -1, as that would
    // need month 15.
    const uint32_t date =
        static_cast<uint32_t>((year - 1980) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
    const uint32_t time = static_cast<uint32_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
    return static_cast<int32_t>(date << 16 | time);
}

int32_t DosTimeOf(const struct stat& info) {
    std::tm local{};
    const time_t seconds = info.st_mtime;
    if (::localtime_r(&seconds, &local) == nullptr) return -1;
    return PackDosTime(local);
}

// The name comes separately because hiddenness depends on it alone, while the other bits come from
// the mode. Read-only means that none of the three write bits is set, whatever the rights of the
// calling user.
int32_t AttributesOf(const WideString& leafName, const struct stat& info) {
    int32_t attr = 0;
    if (S_ISDIR(info.st_mode))
        attr |= faDirectory;
    else if (!S_ISREG(info.st_mode))
        attr |= faSysFile;
    if ((info.st_mode & 0222) == 0) attr |= faReadOnly;
    // "." and ".." start with a dot but stay visible, so a listing that admits directories returns
    // them even without faHidden.
    if (!leafName.empty() && leafName[0] == u'.' && leafName != u"." && leafName != u"..")
        attr |= faHidden;
    return attr;
}

// '*' stands for any run of units, '?' for one; units compare by their lower
// case. "*.*" matches every name, with or without a dot.
bool MatchesPattern(const WideString& pattern, const WideString& name) {
    if (pattern == u"*.*") return true;
    return rtl::MatchesWildcard(pattern, name, Uc_CharLowerW);
}

FILETIME FileTimeOf(const timespec& time) {
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    // The seconds are shifted to the 1601 origin before scaling: 1 January 1970 gives
    // 116444736000000000 steps. Earlier times than 1601 are held at 0, since the two halves are
    // unsigned.
    const int64_t steps = std::max<int64_t>(0, (time.tv_sec + kSecondsFrom1601To1970) * 10000000 +
                                                   time.tv_nsec / 100);
    return FILETIME{static_cast<uint32_t>(steps & 0xFFFFFFFF), static_cast<uint32_t>(steps >> 32)};
}

// The creation time: the birth time where the file system keeps one.
timespec CreationTimeOf(const AnsiString& path, const struct stat& info) {
    struct statx extended {};
    // A successful call may still leave the birth time out, so the mask is tested too.
    if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME) != 0)
        return timespec{extended.stx_btime.tv_sec, extended.stx_btime.tv_nsec};
    return info.st_ctim;
}

WIN32_FIND_DATAW FindDataOf(const AnsiString& path, const WideString& name, int32_t attr,
                            const struct stat& info) {
    WIN32_FIND_DATAW data;
    data.dwFileAttributes = static_cast<uint32_t>(attr);
    data.ftCreationTime = FileTimeOf(CreationTimeOf(path, info));
    data.ftLastAccessTime = FileTimeOf(info.st_atim);
    data.ftLastWriteTime = FileTimeOf(info.st_mtim);
    const auto size = static_cast<uint64_t>(info.st_size);
    data.nFileSizeHigh = static_cast<uint32_t>(size >> 32);
    data.nFileSizeLow = static_cast<uint32_t>(size & 0xFFFFFFFF);
    // At most 259 units are copied; the array starts zeroed, so the name stays NUL-terminated.
    const size_t units = std::min(name.size(), std::size(data.cFileName) - 1);
    std::copy_n(name.begin(), units, data.cFileName);
    return data;
}

// Moves the listing to its next entry that matches the pattern and has no
// excluded attribute, and fills the record with it.
int FindMatching(TSearchRecW& sr) {
    while (const dirent* entry = ::readdir(sr.FindHandle)) {
        const WideString name = rtl::Utf8ToUtf16(entry->d_name);
        if (!MatchesPattern(sr.FindPattern, name)) continue;
        const AnsiString path = sr.FindFolder + entry->d_name;
        struct stat info {};
        // stat follows links; when it fails, lstat describes a link whose target is missing, which
        // then counts as a system entry. An entry that vanished since readdir fails both and is
        // skipped.
        if (::stat(path.c_str(), &info) != 0 && ::lstat(path.c_str(), &info) != 0) continue;
        const int32_t attr = AttributesOf(name, info);
        if ((attr & sr.ExcludeAttr) != 0) continue;
        // The record changes only for an accepted entry, so at the end of the listing it still
        // holds the last match.
        sr.Time = DosTimeOf(info);
        sr.Size = info.st_size;
        sr.Attr = attr;
        sr.Name = name;
        sr.FindData = FindDataOf(path, name, attr, info);
        return 0;
    }
    return kErrorNoMoreFiles;
}

int OpenChecked(const WideString& name, int flags) {
    if (name.empty()) return -1;
    // Non-blocking, so that opening a pipe never waits for a writer.
    const int fd = ::open(rtl::ToOsPath(name).c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return -1;
    // The check is made on the open descriptor, so it describes the very file that was opened. It
    // is needed because a directory can be opened for reading.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool CopyContent(int source, const struct stat& info, const WideString& dest) {
    rtl::TAtomicFile file(dest);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(source, buffer, sizeof buffer);
        // A read interrupted by a signal has delivered nothing and is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        file.Write(buffer, static_cast<size_t>(n));
    }
    ::fchmod(file.Handle(), info.st_mode & 07777);
    // Set after the last write, which would otherwise move the write time forward, and before
    // Commit, so the file takes its place already complete.
    const timespec times[2] = {info.st_atim, info.st_mtim};
    ::futimens(file.Handle(), times);
    file.Commit();
    return true;
}

} // namespace

int WideFileCreate(const WideString& name) { return OpenChecked(name, O_RDWR | O_CREAT | O_TRUNC); }

int WideFileOpen(const WideString& name, uint16_t mode) {
    static constexpr int kAccess[] = {O_RDONLY, O_WRONLY, O_RDWR};
    // Access 3 has no entry in the table. This also refuses fmCreate (0xFFFF), while 0x42 passes
    // and opens with O_RDWR.
    if ((mode & 3) == 3) {
        errno = EINVAL;
        return -1;
    }
    return OpenChecked(name, kAccess[mode & 3]);
}

void WideFileClose(int handle) {
    if (handle >= 0) ::close(handle);
}

bool WideFileExists(const WideString& name) {
    if (HasWildcards(name)) {
        TSearchRecW sr;
        const bool found = WideFindFirst(name, kAnyButDirectory, sr) == 0;
        WideFindClose(sr);
        return found;
    }
    struct stat info {};
    return StatName(name, info) && !S_ISDIR(info.st_mode);
}

bool WideDirectoryExists(const WideString& name) {
    struct stat info {};
    return StatName(name, info) && S_ISDIR(info.st_mode);
}

int32_t WideFileAge(const WideString& name) {
    if (HasWildcards(name)) {
        TSearchRecW sr;
        // The first match in directory order alone decides. Its time is read after the close,
        // which clears only the handle.
        const bool found = WideFindFirst(name, faAnyFile, sr) == 0;
        WideFindClose(sr);
        return found && (sr.Attr & faDirectory) == 0 ? sr.Time : -1;
    }
    struct stat info {};
    if (!StatName(name, info) || S_ISDIR(info.st_mode)) return -1;
    return DosTimeOf(info);
}

int32_t WideFileGetAttr(const WideString& name) {
    struct stat info {};
    if (!StatName(name, info)) return -1;
    // The trailing delimiter goes first, so that "a/.b/" is judged by the leaf ".b" and not by an
    // empty one.
    return AttributesOf(WideExtractFileName(WideExcludeTrailingPathDelimiter(name)), info);
}

// Of the attributes only faReadOnly has an effect. Setting it turns 0664 into 0444; clearing it
// then gives 0644, as write access returns to the owner alone. A mode that already has some write
// bit is left as it is.
bool WideFileSetAttr(const WideString& name, int32_t attr) {
    struct stat info {};
    if (!StatName(name, info)) return false;
    mode_t mode = info.st_mode & 07777;
    if ((attr & faReadOnly) != 0)
        mode &= ~0222;
    else if ((mode & 0222) == 0)
        mode |= S_IWUSR;
    return ::chmod(rtl::ToOsPath(name).c_str(), mode) == 0;
}

bool WideFileIsReadOnly(const WideString& name) {
    return (WideFileGetAttr(name) & faReadOnly) != 0;
}

bool WideFileSetReadOnly(const WideString& name, bool readOnly) {
    const int32_t attr = WideFileGetAttr(name);
    // The failure value has every bit set and would otherwise pass for a set of attributes.
    if (attr == -1) return false;
    return WideFileSetAttr(name, readOnly ? attr | faReadOnly : attr & ~faReadOnly);
}

bool WideDeleteFile(const WideString& name) {
    struct stat info {};
    const AnsiString path = rtl::ToOsPath(name);
    // lstat rather than stat, so a link to a directory is removed as a link and its target is left
    // alone.
    if (name.empty() || ::lstat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) {
        errno = EISDIR;
        return false;
    }
    return ::unlink(path.c_str()) == 0;
}

bool WideRenameFile(const WideString& oldName, const WideString& newName) {
    if (oldName.empty() || newName.empty()) return false;
    return rtl::RenameWithoutReplacing(oldName, newName);
}

bool WideCopyFile(const WideString& source, const WideString& dest, bool failIfExists) {
    struct stat info {};
    // lstat makes a link with a missing target count as an existing destination.
    if (dest.empty() || (failIfExists && ::lstat(rtl::ToOsPath(dest).c_str(), &info) == 0))
        return false;
    const int fd = WideFileOpen(source, fmOpenRead);
    if (fd < 0) return false;
    rtl::TFileHandle handle(fd);
    try {
        // Refills info from the open source, replacing what the destination check left there;
        // CopyContent takes the mode and times from it. Sources other than regular files are
        // refused.
        return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && CopyContent(fd, info, dest);
    } catch (const Exception&) {
        return false;
    }
}

bool WideCreateDir(const WideString& name) {
    return !name.empty() && ::mkdir(rtl::ToOsPath(name).c_str(), 0777) == 0;
}

bool WideRemoveDir(const WideString& name) {
    return !name.empty() && ::rmdir(rtl::ToOsPath(name).c_str()) == 0;
}

bool WideSetCurrentDir(const WideString& name) {
    return !name.empty() && ::chdir(rtl::ToOsPath(name).c_str()) == 0;
}

// Works from the far end back to the first existing level, then creates on the way out: "a/b/c"
// asks for "a/b/", which asks for "a/".
bool WideForceDirectories(const WideString& dir) {
    if (dir.empty()) throw EUcGeneralError(u"Impossible de créer le répertoire");
    WideString path = dir;
    while (!path.empty() && IsPathSeparator(path.back()))
        path.pop_back();
    // Nothing but separators means the root, which needs no creating.
    if (path.empty() || WideDirectoryExists(path)) return true;
    // Only delimiters separate levels here: a colon is a plain character of
    // a file name on this system.
    const size_t last = path.find_last_of(u"\\/");
    // The parent keeps its separator on purpose: for "/a" it is "/", which ends as the root above,
    // whereas an empty text would raise.
    if (last != WideString::npos && !WideForceDirectories(path.substr(0, last + 1))) return false;
    // The second test accepts a directory that someone else created in the meantime.
    return WideCreateDir(path) || WideDirectoryExists(path);
}

WideString WideExtractShortPathName(const WideString& name) {
    struct stat info {};
    return StatName(name, info) ? name : WideString();
}

WideString WideFileSearch(const WideString& name, const WideString& dirList) {
    if (WideFileExists(name)) return name;
    size_t start = 0;
    // An end at the list's size sets start one past it and ends the loop. The list "a;;b/" tries
    // "a" with a delimiter added, skips the empty item, then tries "b/" as it stands.
    while (start <= dirList.size()) {
        size_t end = dirList.find(u';', start);
        if (end == WideString::npos) end = dirList.size();
        WideString dir = dirList.substr(start, end - start);
        start = end + 1;
        if (dir.empty()) continue;
        if (dir.back() != u':' && !IsPathSeparator(dir.back())) dir += kWidePathDelim;
        if (WideFileExists(dir + name)) return dir + name;
    }
    return {};
}

int WideFindFirst(const WideString& path, int32_t attr, TSearchRecW& sr) {
    const size_t last = path.find_last_of(u"\\/");
    const size_t nameStart = last == WideString::npos ? 0 : last + 1;
    // The reset drops any handle still held, so a record in use must be closed before it starts
    // another search.
    sr = TSearchRecW{};
    // An attr of 0x27 leaves 0x18 excluded, volumes and directories; an attr of 0 excludes all
    // four bits.
    sr.ExcludeAttr = kFindableBits & ~attr;
    // The folder keeps its separator, so an entry's name can be appended directly. Wildcards in it
    // are taken literally.
    sr.FindFolder = rtl::ToOsPath(path.substr(0, nameStart));
    sr.FindPattern = path.substr(nameStart);
    sr.FindHandle = ::opendir(sr.FindFolder.empty() ? "." : sr.FindFolder.c_str());
    if (sr.FindHandle == nullptr)
        return errno == ENOENT || errno == ENOTDIR ? kErrorPathNotFound : errno;
    const int code = FindMatching(sr);
    if (code == 0) return 0;
    WideFindClose(sr);
    // An empty first result is reported as file not found, not as the end of a listing.
    return kErrorFileNotFound;
}

// Reaching the end leaves the stream open, so WideFindClose is still due; after it, further calls
// report the end.
int WideFindNext(TSearchRecW& sr) {
    if (sr.FindHandle == nullptr) return kErrorNoMoreFiles;
    return FindMatching(sr);
}

void WideFindClose(TSearchRecW& sr) {
    if (sr.FindHandle != nullptr) ::closedir(sr.FindHandle);
    // Clearing the handle makes a second close harmless, as after a WideFindFirst that failed.
    sr.FindHandle = nullptr;
}
