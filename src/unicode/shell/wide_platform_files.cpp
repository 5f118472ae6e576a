/*
 * Carries out Windows-style wide-character calls for files, paths, modules, string resources and
 * system names on a POSIX system. The file and folder calls turn their UTF-16 pointers into
 * strings and hand them to the wide file helpers, while disk space, host and user names come
 * straight from the system. Text results mostly leave through CopyOut, alone or behind CopyName;
 * module names and string resources that are too long are cut to the buffer by their own functions
 * instead. Failure comes back as false, 0, null or INVALID_FILE_ATTRIBUTES, and no state is kept
 * between calls.
 */
#include "unicode/shell/wide_platform_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"
#include "unicode/text/uc_streams.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_format.h"
#include "unicode/text/wide_paths.h"
#include "unicode/text/wide_pchar.h"

namespace {

// Bounds the result of Uc_GetTempFileNameW, which takes no buffer size: its caller must provide
// room for this many units, the NUL included.
constexpr uint32_t kMaxPath = 260;
constexpr char16_t kStringTableType[] = u"#6";

// Copies text with its NUL when it fits and returns its length; else
// returns the length needed with the NUL.
uint32_t CopyOut(const WideString& text, char16_t* buffer, uint32_t size) {
    // A text of 4 units needs size 5 and then returns 4; with size 4 it returns 5 and leaves the
    // buffer untouched. Callers detect success by comparing the result with the text's length.
    if (!buffer || text.size() >= size) return static_cast<uint32_t>(text.size() + 1);
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<uint32_t>(text.size());
}

// The name rule of GetComputerName and GetUserName.
bool CopyName(const WideString& name, char16_t* buffer, uint32_t* size) {
    if (!size) return false;
    // An empty name counts as failure, which is how a failed lookup in the callers reaches the
    // user of the API. On failure size receives the units needed with the NUL, on success the
    // length without it.
    if (name.empty() || !buffer || name.size() + 1 > *size) {
        *size = static_cast<uint32_t>(name.size() + 1);
        return false;
    }
    CopyOut(name, buffer, *size);
    *size = static_cast<uint32_t>(name.size());
    return true;
}

// Saturates instead of wrapping, so a huge disk reports the largest 32-bit count rather than a
// small remainder.
uint32_t Capped(unsigned long long value) {
    return static_cast<uint32_t>(
        std::min<unsigned long long>(value, std::numeric_limits<uint32_t>::max()));
}

// Path "/tmp", prefix "abcdef" and number 0x12 give "/tmp/abc12.tmp". An empty path gets no slash,
// which keeps the name relative to the current directory instead of the root.
WideString TempFileName(const WideString& path, const WideString& prefix, uint32_t unique) {
    WideString name = path;
    if (!name.empty() && name.back() != u'/' && name.back() != u'\\') name += u'/';
    return name + prefix.substr(0, 3) + WideFormat(u"%x", {unique}) + u".tmp";
}

// 0 when the file was created; else the error, EEXIST when it was there.
int CreateNew(const WideString& name) {
    // O_EXCL makes the test for an existing file and its creation one step, so two processes
    // cannot both claim a name. The empty file stays behind to hold it.
    const int fd =
        ::open(rtl::ToOsPath(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    ::close(fd);
    return 0;
}

// The counted text of entry (identifier & 15) in a string-table block.
bool FindEntry(const AnsiString& block, uint32_t identifier, WideString& text) {
    size_t offset = 0;
    auto readUnit = [&](char16_t& unit) {
        if (offset + 2 > block.size()) return false;
        unit = static_cast<char16_t>(static_cast<unsigned char>(block[offset]) |
                                     (static_cast<unsigned char>(block[offset + 1]) << 8));
        offset += 2;
        return true;
    };
    // Entries lie one after another, each a little-endian 16-bit length and that many units, so
    // earlier ones must be walked over to reach the wanted one. Every pass moves at least two
    // bytes on, and readUnit fails at the block's end, which ends the loop for a short block.
    for (uint32_t entry = 0;; ++entry) {
        char16_t length = 0;
        if (!readUnit(length)) return false;
        if (entry == (identifier & 15)) {
            for (char16_t i = 0; i < length; ++i) {
                char16_t unit = 0;
                if (!readUnit(unit)) return false;
                text += unit;
            }
            return true;
        }
        offset += 2 * static_cast<size_t>(length);
    }
}

} // namespace

bool Uc_DeleteFileW(const char16_t* fileName) { return WideDeleteFile(WStrPas(fileName)); }

bool Uc_MoveFileW(const char16_t* existingName, const char16_t* newName) {
    return WideRenameFile(WStrPas(existingName), WStrPas(newName));
}

bool Uc_CopyFileW(const char16_t* existingName, const char16_t* newName, bool failIfExists) {
    return WideCopyFile(WStrPas(existingName), WStrPas(newName), failIfExists);
}

uint32_t Uc_GetFileAttributesW(const char16_t* fileName) {
    const int32_t attributes = WideFileGetAttr(WStrPas(fileName));
    return attributes < 0 ? INVALID_FILE_ATTRIBUTES : static_cast<uint32_t>(attributes);
}

bool Uc_SetFileAttributesW(const char16_t* fileName, uint32_t attributes) {
    return WideFileSetAttr(WStrPas(fileName), static_cast<int32_t>(attributes));
}

// The second parameter, the security attributes, is ignored.
bool Uc_CreateDirectoryW(const char16_t* pathName, const void*) {
    return WideCreateDir(WStrPas(pathName));
}

bool Uc_RemoveDirectoryW(const char16_t* pathName) { return WideRemoveDir(WStrPas(pathName)); }

bool Uc_SetCurrentDirectoryW(const char16_t* pathName) {
    return WideSetCurrentDir(WStrPas(pathName));
}

bool Uc_GetDiskFreeSpaceW(const char16_t* rootPath, uint32_t* sectorsPerCluster,
                          uint32_t* bytesPerSector, uint32_t* freeClusters,
                          uint32_t* totalClusters) {
    const WideString root = rootPath ? WideString(rootPath) : WideString(u".");
    struct statvfs info {};
    if (::statvfs(rtl::ToOsPath(root).c_str(), &info) != 0) return false;
    // A cluster is presented as one sector of f_frsize bytes, so the usual product still gives
    // bytes: 1 * 4096 * 1000 free clusters is 4,096,000. f_bavail counts the blocks open to
    // ordinary users, without those reserved for root.
    if (sectorsPerCluster) *sectorsPerCluster = 1;
    if (bytesPerSector) *bytesPerSector = Capped(info.f_frsize);
    if (freeClusters) *freeClusters = Capped(info.f_bavail);
    if (totalClusters) *totalClusters = Capped(info.f_blocks);
    return true;
}

uint32_t Uc_GetFullPathNameW(const char16_t* fileName, uint32_t bufferLength, char16_t* buffer,
                             char16_t** filePart) {
    if (!fileName || !*fileName) return 0;
    const WideString path = WideExpandFileName(fileName);
    const uint32_t result = CopyOut(path, buffer, bufferLength);
    // filePart points into the caller's buffer, so it is set only when the copy took place. For
    // "/a/b.txt" the last slash is at 2 and filePart becomes buffer + 3; a path ending in a slash
    // gives null.
    if (filePart && result == path.size()) {
        const size_t slash = path.find_last_of(u'/');
        const size_t name = slash == WideString::npos ? 0 : slash + 1;
        *filePart = name < path.size() ? buffer + name : nullptr;
    }
    return result;
}

// The path itself serves as its short form, provided that it exists.
uint32_t Uc_GetShortPathNameW(const char16_t* longPath, char16_t* buffer, uint32_t bufferLength) {
    const WideString path = WStrPas(longPath);
    if (path.empty() || WideFileGetAttr(path) < 0) return 0;
    return CopyOut(path, buffer, bufferLength);
}

uint32_t Uc_GetModuleFileNameW(HMODULE module, char16_t* buffer, uint32_t size) {
    WideString path;
    try {
        path = WideGetModuleFileName(module);
    } catch (const EOSError&) {
        return 0;
    }
    if (!buffer || size == 0) return 0;
    // Unlike CopyOut, a path that does not fit is cut to fill the buffer and returns size; a
    // complete copy returns less than size, which tells the two apart.
    if (path.size() >= size) {
        std::copy_n(path.begin(), size, buffer);
        return size;
    }
    return CopyOut(path, buffer, size);
}

uint32_t Uc_GetTempPathW(uint32_t bufferLength, char16_t* buffer) {
    const char* variable = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise path.back() below would read from an empty
    // string.
    WideString path = variable && *variable ? rtl::Utf8ToUtf16(variable) : WideString(u"/tmp");
    if (path.back() != u'/') path += u'/';
    return CopyOut(path, buffer, bufferLength);
}

uint32_t Uc_GetTempFileNameW(const char16_t* pathName, const char16_t* prefix, uint32_t unique,
                             char16_t* tempFileName) {
    if (!pathName || !tempFileName) return 0;
    const WideString path = pathName;
    const WideString start = WStrPas(prefix);
    // Only the low 16 bits count, so 0x10000 also asks for a search. A nonzero number merely
    // builds the name, without creating or checking the file.
    unique &= 0xFFFF;
    if (unique == 0) {
        const uint32_t seed = GetTickCount() & 0xFFFF;
        for (uint32_t i = 0; i < 0xFFFF && unique == 0; ++i) {
            // Keeps candidates within 1 to 0xFFFF, since 0 means failure to the caller. From seed
            // 0xFFFE the first is 65535 and the next wraps to 1, so the loop tries each number
            // once.
            const uint32_t candidate = (seed + i) % 0xFFFF + 1;
            const int error = CreateNew(TempFileName(path, start, candidate));
            if (error == 0)
                unique = candidate;
            else if (error != EEXIST)
                return 0; // another number would fail the same way
        }
        if (unique == 0) return 0;
    }
    const WideString name = TempFileName(path, start, unique);
    if (CopyOut(name, tempFileName, kMaxPath) != name.size()) return 0;
    return unique;
}

uint32_t Uc_GetWindowsDirectoryW(char16_t*, uint32_t) {
    return 0; // no Windows directory on this system
}

uint32_t Uc_GetSystemDirectoryW(char16_t*, uint32_t) {
    return 0; // no Windows system directory on this system
}

bool Uc_GetComputerNameW(char16_t* buffer, uint32_t* size) {
    char host[256] = {};
    // The last byte is withheld from gethostname and stays zero, because a cut host name may come
    // without a terminator.
    if (::gethostname(host, sizeof host - 1) != 0) host[0] = 0;
    return CopyName(rtl::Utf8ToUtf16(host), buffer, size);
}

bool Uc_GetUserNameW(char16_t* buffer, uint32_t* size) {
    // The effective user decides; USER is consulted only when the password database has no entry.
    const passwd* entry = ::getpwuid(::geteuid());
    const char* user = entry ? entry->pw_name : std::getenv("USER");
    return CopyName(rtl::Utf8ToUtf16(user ? user : ""), buffer, size);
}

HMODULE Uc_LoadLibraryW(const char16_t* fileName) {
    return fileName ? WideSafeLoadLibrary(fileName) : nullptr;
}

// The file handle and flags are ignored, so this is an ordinary load whatever the flags ask for.
HMODULE Uc_LoadLibraryExW(const char16_t* fileName, void*, uint32_t) {
    return Uc_LoadLibraryW(fileName);
}

int Uc_LoadStringW(HMODULE module, uint32_t identifier, char16_t* buffer, int size) {
    // Accepts identifiers passed as small negative numbers: 0xFFFFFFFF becomes 1.
    if ((identifier >> 16) == 0xFFFF) identifier = 0u - identifier;
    AnsiString block;
    try {
        // Strings are stored in blocks of 16, numbered from 1. Identifier 100 is in block (100 >>
        // 4) + 1 = 7, at entry 100 & 15 = 4. The bytes are copied out because the stream ends with
        // this scope.
        TUcResourceStream stream(module, static_cast<int>((identifier >> 4) + 1), kStringTableType);
        block.assign(static_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size()));
    } catch (const EResNotFound&) {
        return 0;
    }
    WideString text;
    if (!FindEntry(block, identifier, text)) return 0;
    // Without a usable buffer the full length is returned, so a caller can measure first.
    // Otherwise the text is cut to leave room for the NUL: 8 units into size 5 copies 4 and
    // returns 4.
    if (!buffer || size <= 0) return static_cast<int>(text.size());
    const int count = std::min(size - 1, static_cast<int>(text.size()));
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = 0;
    return count;
}

// Windows do not exist below the graphics layer on this system, nor version
// resources in its programs: each call fails as the platform's does.

bool Uc_SetWindowTextW(void*, const char16_t*) { return false; }

uint32_t Uc_GetFileVersionInfoSizeW(const char16_t*, uint32_t* handle) {
    if (handle) *handle = 0;
    return 0;
}

bool Uc_GetFileVersionInfoW(const char16_t*, uint32_t, uint32_t, void*) { return false; }

// The outputs are cleared so that a caller does not go on with a stale pointer or length.
bool Uc_VerQueryValueW(const void*, const char16_t*, void** buffer, uint32_t* length) {
    if (buffer) *buffer = nullptr;
    if (length) *length = 0;
    return false;
}
