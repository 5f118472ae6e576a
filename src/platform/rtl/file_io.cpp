/*
 * Maps wide names to system paths, opens and renames files, and replaces a file's content in one
 * step. A replacement runs in a fixed order: the constructor creates the temporary file, Write
 * fills it, and Commit flushes, closes, calls the hook, renames and syncs the folder. Commit gives
 * up the descriptor, so no Write can follow it.
 */
#include "platform/rtl/file_io.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/temp_files.h"
#include "platform/rtl/utf.h"

namespace rtl {

namespace {

TBeforeRenameHook& BeforeRenameHook() {
    static TBeforeRenameHook hook;
    return hook;
}

AnsiString DirectoryOf(const AnsiString& path) {
    const auto slash = path.rfind('/');
    // "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
    if (slash == AnsiString::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

mode_t CurrentUmask() {
    // umask returns the old mask only by setting a new one, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Makes the rename itself durable.
void SyncDirectory(const AnsiString& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already happened, so a failure to sync is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

AnsiString ToOsPath(const WideString& path) {
    AnsiString result = Utf16ToUtf8(path);
    for (char& c : result)
        if (c == '\\') c = '/';
    return result;
}

bool RenameWithoutReplacing(const WideString& from, const WideString& to) {
    const AnsiString source = ToOsPath(from);
    const AnsiString target = ToOsPath(to);
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // These two mean the flag or the call is not supported; other errors, such as EEXIST, go to
    // the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot refuse to replace: look first.
    struct stat info {};
    // lstat does not follow links, so even a dangling link counts as a name taken.
    if (::lstat(target.c_str(), &info) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(source.c_str(), target.c_str()) == 0;
}

TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
        if (FFd >= 0) ::close(FFd);
        FFd = other.Release();
    }
    return *this;
}

TFileHandle::~TFileHandle() {
    if (FFd >= 0) ::close(FFd);
}

int TFileHandle::Release() { return std::exchange(FFd, -1); }

TFileHandle TFileHandle::OpenForReading(const WideString& fileName) {
    const AnsiString path = ToOsPath(fileName);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // open succeeds on a folder when only reading, hence the separate check.
    if (fd < 0 || ::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        if (fd >= 0) ::close(fd);
        throw EFOpenError::ForFile(fileName);
    }
    return TFileHandle(fd);
}

TAtomicFile::TAtomicFile(const WideString& destination) : FDestination(destination) {
    const AnsiString path = ToOsPath(destination);
    FTempPath = ReplacementPattern(path);
    // mkstemp writes the name it chose into FTempPath, which the rename and the clean-up then use.
    const int fd = ::mkstemp(FTempPath.data());
    if (fd < 0) throw EFCreateError::ForFile(destination);
    FHandle = TFileHandle(fd);
    struct stat info {};
    // mkstemp makes the file private to its owner, so the mode is set explicitly; for a new file,
    // a umask of 022 gives 0644.
    const mode_t mode =
        ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : (0666 & ~CurrentUmask());
    ::fchmod(fd, mode);
}

TAtomicFile::~TAtomicFile() {
    if (FCommitted) return;
    // Closes the descriptor if Commit has not already released it.
    FHandle = TFileHandle();
    ::unlink(FTempPath.c_str());
}

void TAtomicFile::Write(const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(FHandle.Get(), bytes, size);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (n <= 0) throw EWriteError(kWriteErrorText);
        bytes += n;
        size -= static_cast<size_t>(n);
    }
}

void TAtomicFile::Commit() {
    // Flushed before the rename, or a crash could leave the new name on incomplete data.
    if (::fsync(FHandle.Get()) != 0) throw EWriteError(kWriteErrorText);
    // Released first, so the destructor cannot close the same number again when close fails.
    if (::close(FHandle.Release()) != 0) throw EWriteError(kWriteErrorText);
    if (BeforeRenameHook()) BeforeRenameHook()(FTempPath);
    const AnsiString path = ToOsPath(FDestination);
    if (::rename(FTempPath.c_str(), path.c_str()) != 0) throw EFCreateError::ForFile(FDestination);
    // Set only after the rename, so an earlier throw, the hook's included, lets the destructor
    // remove the temporary file.
    FCommitted = true;
    SyncDirectory(DirectoryOf(path));
}

TBeforeRenameHook SetBeforeRenameHook(TBeforeRenameHook hook) {
    return std::exchange(BeforeRenameHook(), std::move(hook));
}

} // namespace rtl
