#pragma once
// Files and directories named by wide text. Names become UTF-8 at the
// operating system, '\' being read as '/'.
//
// The boolean and handle functions report failure by their result (errno
// then tells why) and never raise; only WideForceDirectories raises, for an
// empty name. Times are the packed DOS form in local time: the date in the
// high 16 bits, the time (two-second steps) in the low 16 bits.
#include <cstdint>
#include <dirent.h>

#include "platform/rtl/string_types.h"
#include "unicode/text/wide_paths.h"

// Attribute bits. On this system: a directory has faDirectory, a name that
// starts with a dot is hidden, an entry nobody may write is read-only, and
// an entry that is neither a file nor a directory (device, pipe, socket) is a
// system entry, so that listings meant for files never pick it up.
inline constexpr int32_t faReadOnly = 0x01;
inline constexpr int32_t faHidden = 0x02;
inline constexpr int32_t faSysFile = 0x04;
inline constexpr int32_t faVolumeID = 0x08;
inline constexpr int32_t faDirectory = 0x10;
inline constexpr int32_t faArchive = 0x20;
inline constexpr int32_t faAnyFile = 0x3F;

// File modes: fmCreate, or an access (bits 0-1) combined with a sharing
// (bits 4-7).
inline constexpr uint16_t fmCreate = 0xFFFF;
inline constexpr uint16_t fmOpenRead = 0x00;
inline constexpr uint16_t fmOpenWrite = 0x01;
inline constexpr uint16_t fmOpenReadWrite = 0x02;
inline constexpr uint16_t fmShareCompat = 0x00;
inline constexpr uint16_t fmShareExclusive = 0x10;
inline constexpr uint16_t fmShareDenyWrite = 0x20;
inline constexpr uint16_t fmShareDenyRead = 0x30;
inline constexpr uint16_t fmShareDenyNone = 0x40;

// Codes of WideFindFirst / WideFindNext when nothing is found.
inline constexpr int kErrorFileNotFound = 2;
inline constexpr int kErrorPathNotFound = 3;
inline constexpr int kErrorNoMoreFiles = 18;

// A time as the platform's find data gives it: 100-nanosecond steps since
// 1 January 1601 (UTC), in two halves.
struct FILETIME {
    uint32_t dwLowDateTime = 0;
    uint32_t dwHighDateTime = 0;
};

// One entry of a listing as the platform's find call gives it: the name as
// the directory holds it (UTF-8 there, at most 255 bytes, so it always fits
// here), no short name (names have no short form here), the creation time
// the file system's birth time where it keeps one, else the change time.
struct WIN32_FIND_DATAW {
    uint32_t dwFileAttributes = 0;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    uint32_t nFileSizeHigh = 0;
    uint32_t nFileSizeLow = 0;
    uint32_t dwReserved0 = 0;
    uint32_t dwReserved1 = 0;
    char16_t cFileName[260] = {};
    char16_t cAlternateFileName[14] = {};
};

// The state of one directory listing. Close it with WideFindClose.
struct TSearchRecW {
    int32_t Time = 0;
    int64_t Size = 0;
    int32_t Attr = 0;
    WideString Name;
    int32_t ExcludeAttr = 0;
    DIR* FindHandle = nullptr; // none when closed
    AnsiString FindFolder;     // operating-system folder, "" or ending in '/'
    WideString FindPattern;
    WIN32_FIND_DATAW FindData; // the entry in sr, as the platform gives it
};

// A new or emptied file open for reading and writing; -1 on failure.
int WideFileCreate(const WideString& name);
// An existing file open with the access of mode; -1 on failure. The sharing
// bits are kept by TUcFileStream, which alone knows the file's other users.
int WideFileOpen(const WideString& name, uint16_t mode);
// Closes a handle of WideFileCreate or WideFileOpen.
void WideFileClose(int handle);

// A name with '*' or '?' is true when any matching file exists.
bool WideFileExists(const WideString& name);
bool WideDirectoryExists(const WideString& name);
// Last write time of a file; -1 when missing or a directory. A time before
// 1980 gives 1 January 1980, one after 2107 the last time of 2107.
int32_t WideFileAge(const WideString& name);
int32_t WideFileGetAttr(const WideString& name); // -1 when unreadable
bool WideFileSetAttr(const WideString& name, int32_t attr);
bool WideFileIsReadOnly(const WideString& name); // true for a missing name
bool WideFileSetReadOnly(const WideString& name, bool readOnly);

bool WideDeleteFile(const WideString& name);
// Fails when the new name exists.
bool WideRenameFile(const WideString& oldName, const WideString& newName);
// Copies content, permissions and last write time; the destination is
// replaced whole or not at all.
bool WideCopyFile(const WideString& source, const WideString& dest, bool failIfExists);
bool WideCreateDir(const WideString& name);
bool WideRemoveDir(const WideString& name);
bool WideSetCurrentDir(const WideString& name);
// Creates dir and every missing parent; true when it exists at the end.
// Raises EUcGeneralError for an empty name.
bool WideForceDirectories(const WideString& dir);
// Names have no short form here: an existing name is its own short form;
// empty when the name does not exist.
WideString WideExtractShortPathName(const WideString& name);
// The name when it exists, else the first directory of the ';'-separated
// list holding it (directory + name); empty when none.
WideString WideFileSearch(const WideString& name, const WideString& dirList);

// Lists the entries matching path (a folder and a pattern of '*' and '?',
// matched without regard to case; "*.*" matches every name). Entries with a
// hidden, system, volume or directory bit not in attr are skipped. Returns 0
// with the entry in sr, or a non-zero code (the search is then closed).
int WideFindFirst(const WideString& path, int32_t attr, TSearchRecW& sr);
int WideFindNext(TSearchRecW& sr);
void WideFindClose(TSearchRecW& sr);
