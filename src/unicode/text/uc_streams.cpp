/*
 * Opens files as streams under an in-process sharing check, serves registered static bytes as
 * streams, and writes whole files by way of a temporary one. A TUcFileStream first gets a
 * descriptor, then enters itself in a process-wide table keyed by device and inode, and empties
 * the file last when it was opened to create; its destructor removes the entry before closing.
 * Resource streams search a second table, which RegisterUcResource must have filled beforehand
 * under the same upper-cased type and name.
 */
#include "unicode/text/uc_streams.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "unicode/text/wide_platform.h"

namespace {

// --- Sharing between the process's open file streams

constexpr int kRead = 1;
constexpr int kWrite = 2;

struct TShareEntry {
    const void* Owner;
    int Access; // what this stream does
    int Shared; // what it lets others do
};

using TFileId = std::pair<dev_t, ino_t>;

std::map<TFileId, std::vector<TShareEntry>>& OpenFiles() {
    static std::map<TFileId, std::vector<TShareEntry>> files;
    return files;
}

// The two low bits of a mode select the access and bits 4 to 7 the sharing: fmOpenRead |
// fmShareDenyWrite gives kAccess[0] and kShared[2], both kRead, so the stream reads and lets
// others read. fmCreate is compared whole, before the bits are taken apart, and shares nothing.
TShareEntry EntryFor(const void* owner, uint16_t mode) {
    if (mode == fmCreate) return {owner, kRead | kWrite, 0};
    static constexpr int kAccess[] = {kRead, kWrite, kRead | kWrite, 0};
    static constexpr int kShared[] = {0, 0, kRead, kWrite, kRead | kWrite};
    const int sharing = (mode >> 4) & 0x0F;
    return {owner, kAccess[mode & 3], sharing < 5 ? kShared[sharing] : 0};
}

TFileId IdOf(int fd) {
    struct stat info {};
    ::fstat(fd, &info);
    return {info.st_dev, info.st_ino};
}

// Records the stream as a user of the file, unless the file's other users
// forbid what it does or it forbids what they do.
bool Share(int fd, const TShareEntry& entry) {
    // Indexing adds an empty list for a file not yet open. A refusal needs at least one other
    // user, so it cannot leave an empty list behind.
    auto& users = OpenFiles()[IdOf(fd)];
    for (const TShareEntry& other : users)
        if ((entry.Access & ~other.Shared) != 0 || (other.Access & ~entry.Shared) != 0)
            return false;
    users.push_back(entry);
    return true;
}

void Unshare(int fd, const void* owner) {
    // The identity comes from the descriptor, so this must run while the descriptor is still open.
    const auto found = OpenFiles().find(IdOf(fd));
    if (found == OpenFiles().end()) return;
    auto& users = found->second;
    std::erase_if(users, [owner](const TShareEntry& e) { return e.Owner == owner; });
    if (users.empty()) OpenFiles().erase(found);
}

// Opens an existing file without emptying it: a file that another stream
// forbids writing must keep its bytes; the constructor empties it once shared.
int CreateOrOpen(const WideString& fileName, uint16_t mode) {
    if (mode != fmCreate) return WideFileOpen(fileName, mode);
    const int fd = WideFileOpen(fileName, fmOpenReadWrite);
    // A file that exists but cannot be opened fails here; creation is tried just for a missing
    // one.
    if (fd >= 0 || errno != ENOENT) return fd;
    return WideFileCreate(fileName);
}

// EFCreateError for fmCreate, else EFOpenError, naming the full path.
[[noreturn]] void RaiseOpenFailure(const WideString& fileName, uint16_t mode) {
    if (mode == fmCreate) throw EFCreateError::ForFile(WideExpandFileName(fileName));
    throw EFOpenError::ForFile(WideExpandFileName(fileName));
}

// --- The resource table

struct TResource {
    const void* Data;
    size_t Size;
};

std::map<std::pair<WideString, WideString>, TResource>& Resources() {
    // Built on the first call, so static initialisers in other source files can register resources
    // in whatever order they run.
    static std::map<std::pair<WideString, WideString>, TResource> table;
    return table;
}

WideString NumberName(int resId) {
    const std::string digits = std::to_string(resId);
    return u"#" + WideString(digits.begin(), digits.end());
}

} // namespace

TUcFileStream::TUcFileStream(const WideString& fileName, uint16_t mode)
    : THandleStream(CreateOrOpen(fileName, mode)), FFileName(fileName) {
    if (FHandle < 0) RaiseOpenFailure(fileName, mode);
    if (!Share(FHandle, EntryFor(this, mode))) {
        // This class's destructor does not run when its constructor throws, so the descriptor is
        // given back here.
        WideFileClose(std::exchange(FHandle, -1));
        RaiseOpenFailure(fileName, mode);
    }
    // Emptying waits until Share has agreed; done earlier, a refused fmCreate would already have
    // destroyed bytes another stream is using.
    if (mode == fmCreate && ::ftruncate(FHandle, 0) != 0) {
        Unshare(FHandle, this);
        WideFileClose(std::exchange(FHandle, -1));
        RaiseOpenFailure(fileName, mode);
    }
}

TUcFileStream::~TUcFileStream() {
    if (FHandle < 0) return;
    Unshare(FHandle, this);
    WideFileClose(FHandle);
}

void TUcMemoryStream::LoadFromFile(const WideString& fileName) {
    TUcFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(stream);
}

void TUcMemoryStream::SaveToFile(const WideString& fileName) {
    WriteWholeFile(fileName, [this](TStream& out) { SaveToStream(out); });
}

bool RegisterUcResource(const WideString& resType, const WideString& resName, const void* data,
                        size_t size) {
    // Registering the same type and name again replaces the earlier bytes.
    Resources()[{Uc_WideUpperCase(resType), Uc_WideUpperCase(resName)}] = {data, size};
    return true;
}

TUcResourceStream::TUcResourceStream(HMODULE, const WideString& resName,
                                     const WideString& resType) {
    const auto found = Resources().find({Uc_WideUpperCase(resType), Uc_WideUpperCase(resName)});
    if (found == Resources().end()) throw EResNotFound(u"Ressource " + resName + u" non trouvée");
    SetPointer(const_cast<void*>(found->second.Data), static_cast<int64_t>(found->second.Size));
}

// Number 123 is looked up as the name "#123".
TUcResourceStream::TUcResourceStream(HMODULE instance, int resId, const WideString& resType)
    : TUcResourceStream(instance, NumberName(resId), resType) {}

void TUcResourceStream::SaveToFile(const WideString& fileName) {
    WriteWholeFile(fileName, [this](TStream& out) { SaveToStream(out); });
}

void WriteWholeFile(const WideString& fileName, const std::function<void(TStream&)>& write) {
    try {
        rtl::TAtomicFile file(fileName);
        THandleStream stream(file.Handle());
        write(stream);
        // If write throws, this line is not reached and the old file is not replaced.
        file.Commit();
    } catch (const EFCreateError&) {
        throw EFCreateError::ForFile(WideExpandFileName(fileName));
    }
}
