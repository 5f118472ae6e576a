#pragma once
// Files at the operating system: wide names become UTF-8 paths, and every
// replacement of a file goes through TAtomicFile, so a crash, a full disk or
// an error half way leaves the old file as it was.
#include <cstddef>
#include <functional>

#include "platform/rtl/scoped_handler.h"
#include "platform/rtl/string_types.h"

namespace rtl {

// The operating-system form of a wide path: UTF-8, with '\' read as '/'.
AnsiString ToOsPath(const WideString& path);

// Renames a file or folder unless the new name is taken (rename alone
// would replace a file there, or an empty folder); false with errno set
// (EEXIST for a name taken).
bool RenameWithoutReplacing(const WideString& from, const WideString& to);

// An owned file descriptor, closed by the destructor.
class TFileHandle {
public:
    explicit TFileHandle(int fd = -1) : FFd(fd) {}
    TFileHandle(TFileHandle&& other) noexcept : FFd(other.Release()) {}
    TFileHandle& operator=(TFileHandle&& other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    ~TFileHandle();

    // Opens an existing file for reading; raises EFOpenError naming the file.
    static TFileHandle OpenForReading(const WideString& fileName);

    int Get() const { return FFd; }
    int Release();

private:
    int FFd;
};

// A new content for a file, written to a temporary file in the same folder
// ("<name>.tmp-<pid>-XXXXXX", temp_files.h) and renamed over the destination
// by Commit. Without Commit (an exception,
// a return), the destructor removes the temporary file and the destination
// is untouched. The new file keeps the permissions of the one it replaces.
class TAtomicFile {
public:
    // Raises EFCreateError naming the destination when the temporary file
    // cannot be created.
    explicit TAtomicFile(const WideString& destination);
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;
    ~TAtomicFile();

    // Raises EWriteError when the bytes cannot all be written.
    void Write(const void* data, size_t size);
    // The descriptor of the temporary file, for writing through a stream.
    int Handle() const { return FHandle.Get(); }
    // The temporary file's path, for a writer that opens it by its name.
    const AnsiString& TempPath() const { return FTempPath; }
    // Flushes the data to the disk and renames the file over the destination;
    // raises EWriteError (and removes the temporary file) on failure.
    void Commit();

private:
    WideString FDestination;
    AnsiString FTempPath;
    TFileHandle FHandle;
    bool FCommitted = false;
};

// Called by TAtomicFile::Commit after the data is flushed and before the
// rename. Tests set it to simulate a failure at that very moment: whatever it
// throws propagates from Commit, and the destination stays as it was.
using TBeforeRenameHook = std::function<void(const AnsiString& tempPath)>;
// Installs the hook; returns the previous one.
TBeforeRenameHook SetBeforeRenameHook(TBeforeRenameHook hook);
// Installs a hook for the life of the guard.
using TScopedBeforeRenameHook = TScopedHandler<TBeforeRenameHook, &SetBeforeRenameHook>;

} // namespace rtl
