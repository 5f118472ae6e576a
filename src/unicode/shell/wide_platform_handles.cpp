// The platform's calls that give a handle: a file (its descriptor) and a
// directory listing (a listing record of the wide file utilities).
#include <cerrno>
#include <cstdint>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/file_io.h"
#include "unicode/shell/wide_platform_files.h"
#include "unicode/text/wide_pchar.h"

namespace {

// The open flags of an access and a disposition; false for what the
// platform refuses.
bool OpenFlags(uint32_t access, uint32_t disposition, int& flags) {
    const bool read = (access & GENERIC_READ) != 0;
    const bool write = (access & GENERIC_WRITE) != 0;
    flags = write ? (read ? O_RDWR : O_WRONLY) : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW:
        flags |= O_CREAT | O_EXCL;
        return true;
    case CREATE_ALWAYS:
        flags |= O_CREAT | O_TRUNC;
        return true;
    case OPEN_EXISTING:
        return true;
    case OPEN_ALWAYS:
        flags |= O_CREAT;
        return true;
    case TRUNCATE_EXISTING:
        flags |= O_TRUNC;
        return write;
    default:
        return false;
    }
}

// A descriptor as the platform's handle (NOLINT: that is the handle's form).
void* AsHandle(intptr_t value) {
    return reinterpret_cast<void*>(value); // NOLINT(performance-no-int-to-ptr)
}

TSearchRecW* AsListing(void* handle) {
    return handle == nullptr || handle == INVALID_HANDLE_VALUE ? nullptr
                                                               : static_cast<TSearchRecW*>(handle);
}

} // namespace

void* Uc_CreateFileW(const char16_t* fileName, uint32_t desiredAccess, uint32_t, void*,
                     uint32_t creationDisposition, uint32_t flagsAndAttributes, void*) {
    int flags = 0;
    const WideString name = WStrPas(fileName);
    if (name.empty() || !OpenFlags(desiredAccess, creationDisposition, flags)) {
        errno = EINVAL;
        return INVALID_HANDLE_VALUE;
    }
    const mode_t mode = (flagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    // Non-blocking while opening, so that a pipe never waits for a writer.
    const int fd = ::open(rtl::ToOsPath(name).c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        errno = EISDIR;
        return INVALID_HANDLE_VALUE;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return AsHandle(fd);
}

bool CloseHandle(void* handle) {
    const auto fd = reinterpret_cast<intptr_t>(handle);
    return handle != INVALID_HANDLE_VALUE && fd >= 0 && fd <= INT32_MAX &&
           ::close(static_cast<int>(fd)) == 0;
}

void* Uc_FindFirstFileW(const char16_t* fileName, WIN32_FIND_DATAW* findData) {
    auto listing = std::make_unique<TSearchRecW>();
    if (!findData || WideFindFirst(WStrPas(fileName), faAnyFile, *listing) != 0)
        return INVALID_HANDLE_VALUE;
    *findData = listing->FindData;
    return listing.release();
}

bool Uc_FindNextFileW(void* findFile, WIN32_FIND_DATAW* findData) {
    TSearchRecW* listing = AsListing(findFile);
    if (!listing || !findData || WideFindNext(*listing) != 0) return false;
    *findData = listing->FindData;
    return true;
}

bool FindClose(void* findFile) {
    TSearchRecW* listing = AsListing(findFile);
    if (!listing) return false;
    WideFindClose(*listing);
    delete listing;
    return true;
}
