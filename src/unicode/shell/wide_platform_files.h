#pragma once
// The platform's file, directory, module and system calls as the wide layer
// names them (Uc_ and the platform's wide name, the platform's arguments).
// Each calls this system's own layer; the calls that have nothing to reach
// here (Windows directories, version resources, windows) fail the way the
// platform call fails.
//
// Buffers follow the platform's wide rules: a text that fits is copied with
// its NUL and its length returned; otherwise the length needed (with the
// NUL) is returned and nothing is copied.
#include <cstdint>

#include "platform/graphics/icon_handles.h"
#include "platform/rtl/string_types.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_modules.h"

class TSurface;
struct TRect;

inline constexpr uint32_t INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
// The failure of the calls that give a handle (NOLINT: the platform's value).
inline void* const INVALID_HANDLE_VALUE =
    reinterpret_cast<void*>(intptr_t{-1}); // NOLINT(performance-no-int-to-ptr)

inline constexpr uint32_t GENERIC_READ = 0x80000000;
inline constexpr uint32_t GENERIC_WRITE = 0x40000000;
inline constexpr uint32_t CREATE_NEW = 1;
inline constexpr uint32_t CREATE_ALWAYS = 2;
inline constexpr uint32_t OPEN_EXISTING = 3;
inline constexpr uint32_t OPEN_ALWAYS = 4;
inline constexpr uint32_t TRUNCATE_EXISTING = 5;
inline constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x1;

// A file opened with the access asked (GENERIC_READ, GENERIC_WRITE or
// both) as the disposition says; the handle is the file's descriptor, closed
// by CloseHandle. A new file made with FILE_ATTRIBUTE_READONLY cannot be
// written afterwards. A directory, an unknown disposition or TRUNCATE_EXISTING
// without write access fail. The sharing mode is not kept here (the wide
// file stream keeps it between its own users); the security attributes and
// the template are not used. INVALID_HANDLE_VALUE on failure.
void* Uc_CreateFileW(const char16_t* fileName, uint32_t desiredAccess, uint32_t shareMode,
                     void* securityAttributes, uint32_t creationDisposition,
                     uint32_t flagsAndAttributes, void* templateFile);
bool CloseHandle(void* handle);

// A listing of the folder and pattern (as WideFindFirst takes them), every
// entry included, "." and ".." too, each in the find data; the handle, or
// INVALID_HANDLE_VALUE when nothing matches or the folder cannot be read.
// FindNextFileW gives the next entry, false at the end; FindClose ends it.
void* Uc_FindFirstFileW(const char16_t* fileName, WIN32_FIND_DATAW* findData);
bool Uc_FindNextFileW(void* findFile, WIN32_FIND_DATAW* findData);
bool FindClose(void* findFile);

bool Uc_DeleteFileW(const char16_t* fileName);
// Fails when newName exists.
bool Uc_MoveFileW(const char16_t* existingName, const char16_t* newName);
bool Uc_CopyFileW(const char16_t* existingName, const char16_t* newName, bool failIfExists);
// INVALID_FILE_ATTRIBUTES when the name cannot be read.
uint32_t Uc_GetFileAttributesW(const char16_t* fileName);
bool Uc_SetFileAttributesW(const char16_t* fileName, uint32_t attributes);
bool Uc_CreateDirectoryW(const char16_t* pathName, const void* securityAttributes = nullptr);
bool Uc_RemoveDirectoryW(const char16_t* pathName);
bool Uc_SetCurrentDirectoryW(const char16_t* pathName);
// Sizes of the file system holding rootPath (counts above 32 bits are cut
// to the largest 32-bit value).
bool Uc_GetDiskFreeSpaceW(const char16_t* rootPath, uint32_t* sectorsPerCluster,
                          uint32_t* bytesPerSector, uint32_t* freeClusters,
                          uint32_t* totalClusters);

// The absolute form of the name; filePart, when given, points at the file
// name in buffer (null when the path ends with a delimiter).
uint32_t Uc_GetFullPathNameW(const char16_t* fileName, uint32_t bufferLength, char16_t* buffer,
                             char16_t** filePart);
// Names have no short form here: the name itself, when it exists; else 0.
uint32_t Uc_GetShortPathNameW(const char16_t* longPath, char16_t* buffer, uint32_t bufferLength);
// The module's path, cut to size units (no NUL then) with size returned.
uint32_t Uc_GetModuleFileNameW(HMODULE module, char16_t* buffer, uint32_t size);
// $TMPDIR, or /tmp, with a final '/'.
uint32_t Uc_GetTempPathW(uint32_t bufferLength, char16_t* buffer);
// path + the first three units of prefix + the number in hexadecimal +
// ".tmp" into a buffer of 260 units. A number of 0 picks one for which no
// file exists and creates the file; returns the number, 0 on failure.
uint32_t Uc_GetTempFileNameW(const char16_t* pathName, const char16_t* prefix, uint32_t unique,
                             char16_t* tempFileName);
// No Windows directories here: 0.
uint32_t Uc_GetWindowsDirectoryW(char16_t* buffer, uint32_t size);
uint32_t Uc_GetSystemDirectoryW(char16_t* buffer, uint32_t size);
// The host or user name; when it does not fit, size is set to the length
// needed (with the NUL) and false returned; else size is the length copied.
bool Uc_GetComputerNameW(char16_t* buffer, uint32_t* size);
bool Uc_GetUserNameW(char16_t* buffer, uint32_t* size);

// Shared libraries through the dynamic linker; none on failure.
HMODULE Uc_LoadLibraryW(const char16_t* fileName);
HMODULE Uc_LoadLibraryExW(const char16_t* fileName, void* file, uint32_t flags);
// An entry of the string table: blocks of 16 counted texts, registered as
// resources of type "#6" named "#" + (identifier / 16 + 1). Copies at most
// size - 1 units and a NUL and returns the count; without a buffer or with
// a size of 0 returns the entry's length; 0 when there is no such block.
int Uc_LoadStringW(HMODULE module, uint32_t identifier, char16_t* buffer, int size);

// The text (count units, or up to its NUL when count is -1) laid out in the
// rectangle by the DT_ flags (platform/graphics/canvas.h) and drawn on the
// device context, a surface, with the font, colours, origin and clip of the
// canvas that handed it out (a surface no canvas handed out draws with a new
// canvas's defaults). DT_CALCRECT draws nothing and sets the rectangle's
// right and bottom to the text's bounds. Returns the text's height (with
// DT_VCENTER or DT_BOTTOM on a single line, from the rectangle's top to the
// text's bottom); an empty text has none: 0, and DT_CALCRECT makes the
// rectangle empty. 0 without a device context, text or rectangle.
int Uc_DrawTextW(TSurface* deviceContext, const char16_t* text, int count, TRect* rect,
                 uint32_t format);

// Icons (wide_shell_icons.cpp), as handles that DestroyIcon frees. An ICO
// file holds one icon in several sizes: with iconIndex -1 and no arrays the
// count, 1; with iconIndex 0 the icon 32 x 32 in largeIcons[0] and 16 x 16 in
// smallIcons[0] (the nearest picture, stretched), either array may be null,
// and 1 returned; 0 for any other file or index.
uint32_t Uc_ExtractIconExW(const char16_t* fileName, int iconIndex, HICON* largeIcons,
                           HICON* smallIcons, uint32_t iconCount);
// The icon of an ICO file (iconIndex 0), else of the file's type in the
// desktop's icon themes, 32 x 32; iconPath (260 units) and iconIndex then
// name the icon's file and 0. Null when the file is not there or its type
// has no icon.
HICON Uc_ExtractAssociatedIconW(void* instance, char16_t* iconPath, uint16_t* iconIndex);

// Nothing to reach on this system: each returns the platform's failure.
bool Uc_SetWindowTextW(void* window, const char16_t* text);
// Version resources: the programs of this system (ELF files) carry none.
uint32_t Uc_GetFileVersionInfoSizeW(const char16_t* fileName, uint32_t* handle);
bool Uc_GetFileVersionInfoW(const char16_t* fileName, uint32_t handle, uint32_t length, void* data);
bool Uc_VerQueryValueW(const void* block, const char16_t* subBlock, void** buffer,
                       uint32_t* length);

// The file system holding rootPath (any path in it): its label (from
// /dev/disk/by-label; empty when it has none), a serial number (the file
// system's id, cut to 32 bits), the longest name it takes, flags (case
// sensitive and preserved, Unicode names) and its type ("ext4", "tmpfs"...).
// Every pointer may be null; false when the path cannot be read or a text
// does not fit its buffer (size in units, with the NUL).
inline constexpr uint32_t FILE_CASE_SENSITIVE_SEARCH = 0x1;
inline constexpr uint32_t FILE_CASE_PRESERVED_NAMES = 0x2;
inline constexpr uint32_t FILE_UNICODE_ON_DISK = 0x4;
bool Uc_GetVolumeInformationW(const char16_t* rootPath, char16_t* volumeName,
                              uint32_t volumeNameSize, uint32_t* serialNumber,
                              uint32_t* maxComponentLength, uint32_t* flags,
                              char16_t* fileSystemName, uint32_t fileSystemNameSize);
