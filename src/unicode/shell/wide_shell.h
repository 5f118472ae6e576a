#pragma once
// The platform's shell and process calls as the wide layer names them, done
// with the desktop's own means: documents and addresses open with the
// desktop's program for them (xdg-open), programs start from their argument
// list (never through a shell), and files and folders are copied, moved,
// renamed and deleted by the file system calls.
#include <cstdint>

#include "platform/graphics/icon_handles.h"
#include "platform/rtl/string_types.h"

class TImageList;

// ShellExecute's results: above 32 on success.
inline constexpr uintptr_t SE_ERR_FNF = 2;      // the file is not there
inline constexpr uintptr_t SE_ERR_NOASSOC = 31; // nothing opens it (no xdg-open)
inline constexpr uintptr_t SE_ERR_SHARE = 26;   // the program could not start

// Opens the file or address with the desktop's program for it
// (operation empty, "open", "edit" or "explore"); an executable file is
// started itself, its parameters split as a command line is. A relative
// file name is taken in directory (the current one when empty). Returns
// 33 on success, else one of the SE_ERR_ values as a pointer; any other
// operation ("print"...) gives SE_ERR_NOASSOC.
void* Uc_ShellExecuteW(void* window, const char16_t* operation, const char16_t* file,
                       const char16_t* parameters, const char16_t* directory, int showCommand);

struct STARTUPINFOW {
    uint32_t cb = 0;
    const char16_t* lpReserved = nullptr;
    const char16_t* lpDesktop = nullptr;
    const char16_t* lpTitle = nullptr;
    uint32_t dwFlags = 0;
    uint16_t wShowWindow = 0;
};

struct PROCESS_INFORMATION {
    void* hProcess = nullptr; // the process id, as a handle
    void* hThread = nullptr;
    uint32_t dwProcessId = 0;
    uint32_t dwThreadId = 0;
};

// Starts the program: the command line is split into arguments by the
// platform's rules (blanks between them, double quotes around one with
// blanks, backslashes before a quote escaping it); the program is the
// application name when given, else the first argument, looked up on PATH.
// The process's attributes, inheritance, flags and environment are not
// used. False when it cannot start.
bool Uc_CreateProcessW(const char16_t* applicationName, char16_t* commandLine,
                       void* processAttributes, void* threadAttributes, bool inheritHandles,
                       uint32_t creationFlags, void* environment, const char16_t* currentDirectory,
                       STARTUPINFOW* startupInfo, PROCESS_INFORMATION* processInformation);

inline constexpr uint32_t FO_MOVE = 1;
inline constexpr uint32_t FO_COPY = 2;
inline constexpr uint32_t FO_DELETE = 3;
inline constexpr uint32_t FO_RENAME = 4;

inline constexpr uint16_t FOF_MULTIDESTFILES = 0x0001;
inline constexpr uint16_t FOF_SILENT = 0x0004;
inline constexpr uint16_t FOF_RENAMEONCOLLISION = 0x0008;
inline constexpr uint16_t FOF_NOCONFIRMATION = 0x0010;
inline constexpr uint16_t FOF_WANTMAPPINGHANDLE = 0x0020;
inline constexpr uint16_t FOF_ALLOWUNDO = 0x0040;
inline constexpr uint16_t FOF_NOCONFIRMMKDIR = 0x0200;

struct SHFILEOPSTRUCTW {
    void* hwnd = nullptr;
    uint32_t wFunc = 0;
    const char16_t* pFrom = nullptr; // names, each NUL-terminated, then a NUL
    const char16_t* pTo = nullptr;   // the same for FOF_MULTIDESTFILES, else one name
    uint16_t fFlags = 0;
    bool fAnyOperationsAborted = false;
    void* hNameMappings = nullptr; // with FOF_WANTMAPPINGHANDLE: a HANDLETOMAPPINGS
    const char16_t* lpszProgressTitle = nullptr;
};

// Results of Uc_SHFileOperationW besides 0 (done).
inline constexpr int DE_FILENOTFOUND = 2;    // a source is not there
inline constexpr int DE_ACCESSDENIED = 5;    // the file system refused
inline constexpr int DE_FILEEXISTS = 0x50;   // a target exists and may not be replaced
inline constexpr int DE_INVALIDFILES = 0x7C; // no names, an empty or a refused name

// A file that a copy, move or rename gave another name on a collision: its
// source and its new path, full paths (lengths in units, without the NUL).
struct SHNAMEMAPPINGW {
    char16_t* pszOldPath = nullptr;
    char16_t* pszNewPath = nullptr;
    int cchOldPath = 0;
    int cchNewPath = 0;
};
// The table FOF_WANTMAPPINGHANDLE asks for, freed by Uc_SHFreeNameMappings.
struct HANDLETOMAPPINGS {
    uint32_t uNumberOfMappings = 0;
    SHNAMEMAPPINGW* lpSHNameMapping = nullptr;
};

// Copies, moves, renames or deletes the listed files and folders (folders
// with their contents; a link is handled as the link, never followed).
// The target of a copy or a move is a folder when it is one, or when there
// are several sources (made then); else the new name. An existing target is
// replaced only with FOF_NOCONFIRMATION (no one is asked here); with
// FOF_RENAMEONCOLLISION the file takes "Copie de " and the name instead, and
// with FOF_WANTMAPPINGHANDLE each such rename is kept in a HANDLETOMAPPINGS
// table in hNameMappings (made whenever asked, even empty).
// A delete removes exactly the names listed, and refuses a root, "." and
// ".." (nothing is deleted then); with FOF_ALLOWUNDO it moves them to the
// desktop's trash instead (rtl::MoveToTrash), and a name that cannot go
// there stays. Stops at the first failure, with fAnyOperationsAborted set,
// and returns its DE_ value; 0 when all is done.
int Uc_SHFileOperationW(SHFILEOPSTRUCTW* operation);
// Frees a HANDLETOMAPPINGS table and its texts (nothing for null).
void Uc_SHFreeNameMappings(void* mappings);

// A folder of the file system as the shell names it: here its path.
struct ITEMIDLIST {
    WideString Path;
};
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
// The item list of an existing file or folder (null when there is none);
// ILFree frees one.
PIDLIST_ABSOLUTE ILCreateFromPathW(const char16_t* path);
void ILFree(PIDLIST_ABSOLUTE list);

using BFFCALLBACK = int (*)(void* window, uint32_t message, intptr_t lParam, intptr_t data);
struct BROWSEINFOW {
    void* hwndOwner = nullptr;
    PIDLIST_ABSOLUTE pidlRoot = nullptr;
    char16_t* pszDisplayName = nullptr; // 260 units
    const char16_t* lpszTitle = nullptr;
    uint32_t ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    intptr_t lParam = 0;
    int iImage = 0;
};

inline constexpr uint32_t BIF_RETURNONLYFSDIRS = 0x1;
inline constexpr uint32_t BIF_STATUSTEXT = 0x4;
inline constexpr uint32_t BIF_EDITBOX = 0x10;
inline constexpr uint32_t BIF_VALIDATE = 0x20;
inline constexpr uint32_t BIF_NEWDIALOGSTYLE = 0x40;
inline constexpr uint32_t BIF_USENEWUI = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
inline constexpr uint32_t BIF_NONEWFOLDERBUTTON = 0x200;

// What the browser tells its callback: shown (lParam 0), a new selection
// (lParam its item list, valid during the call), a typed name that is no
// folder of the tree (lParam the text as typed, valid during the call; the
// callback answers not 0 to keep the browser open, 0 to close it with
// nothing chosen).
inline constexpr uint32_t BFFM_INITIALIZED = 1;
inline constexpr uint32_t BFFM_SELCHANGED = 2;
inline constexpr uint32_t BFFM_VALIDATEFAILEDA = 3;
inline constexpr uint32_t BFFM_VALIDATEFAILEDW = 4;
// What the callback may send the browser's window (SendMessageW).
inline constexpr uint32_t BFFM_SETSTATUSTEXTA = 0x464;
inline constexpr uint32_t BFFM_ENABLEOK = 0x465;
inline constexpr uint32_t BFFM_SETSELECTIONA = 0x466;
inline constexpr uint32_t BFFM_SETSELECTIONW = 0x467;
inline constexpr uint32_t BFFM_SETSTATUSTEXTW = 0x468;

// The folder browser (rtl::BrowseForFolder: the windowing layer's browser,
// else the folder chooser) with the title, its tree topped by the root; a
// folder chosen outside the root counts as none. The callback, when given,
// hears BFFM_INITIALIZED once the browser shows, then BFFM_SELCHANGED for
// the first selection and each new one, with the browser's window and
// lParam; it may answer by sending that window the BFFM_ messages above. With
// BIF_STATUSTEXT the browser shows a status line. BIF_EDITBOX gives it a
// line under the tree that follows the selection, where a person may type a
// path or a name under the selected folder: OK chooses a typed folder of the
// tree, and refuses any other text, the browser staying open, with its own
// message, or, with BIF_VALIDATE and a callback, by BFFM_VALIDATEFAILEDW to
// the callback. BIF_NEWDIALOGSTYLE makes the window one that can be resized,
// with a button that makes a new folder (not with BIF_NONEWFOLDERBUTTON);
// every folder is a file system's (BIF_RETURNONLYFSDIRS changes nothing).
// The chosen folder's name goes to pszDisplayName, its icon's index in the
// small system image list to iImage (-1 when it has none). Null when
// cancelled.
PIDLIST_ABSOLUTE Uc_SHBrowseForFolderW(BROWSEINFOW* info);
// A message to a browser's window while it shows: BFFM_SETSELECTIONW (or A,
// 8-bit in the system's code page) selects a folder given by path (wParam
// true) or by item list and answers whether it could; BFFM_ENABLEOK enables
// the OK button when lParam is not 0; BFFM_SETSTATUSTEXTW (or A) sets the
// status line. 0 for any other message or window (a browser that closed).
intptr_t SendMessageW(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// The list's path into a buffer of 260 units; false when it does not fit.
bool Uc_SHGetPathFromIDListW(PIDLIST_ABSOLUTE list, char16_t* path);

struct SHFILEINFOW {
    HICON hIcon = nullptr;
    int iIcon = 0;
    uint32_t dwAttributes = 0;
    char16_t szDisplayName[260] = {};
    char16_t szTypeName[80] = {};
};

inline constexpr uint32_t SHGFI_LARGEICON = 0x0;
inline constexpr uint32_t SHGFI_SMALLICON = 0x1;
inline constexpr uint32_t SHGFI_PIDL = 0x8;
inline constexpr uint32_t SHGFI_USEFILEATTRIBUTES = 0x10;
inline constexpr uint32_t SHGFI_ICON = 0x100;
inline constexpr uint32_t SHGFI_DISPLAYNAME = 0x200;
inline constexpr uint32_t SHGFI_TYPENAME = 0x400;
inline constexpr uint32_t SHGFI_ATTRIBUTES = 0x800;
inline constexpr uint32_t SHGFI_ICONLOCATION = 0x1000;
inline constexpr uint32_t SHGFI_EXETYPE = 0x2000;
inline constexpr uint32_t SHGFI_SYSICONINDEX = 0x4000;
inline constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr uint32_t SFGAO_LINK = 0x10000;
inline constexpr uint32_t SFGAO_READONLY = 0x40000;
inline constexpr uint32_t SFGAO_HIDDEN = 0x80000;
inline constexpr uint32_t SFGAO_FOLDER = 0x20000000;
inline constexpr uint32_t SFGAO_FILESYSTEM = 0x40000000;

// The system image list: the icons of the file types the process has
// asked for, 32 x 32 (large) or 16 x 16 (small), each added once.
using HIMAGELIST = TImageList*;

// SHGFI_EXETYPE's answer: the header's mark in the low word ("MZ", "NE",
// "PE"; an ELF program's first two bytes, 7F 45), in the high word the
// Windows version a windowed program asks for (major in the high byte).
inline constexpr uint32_t kExeTypeMZ = 0x5A4D;
inline constexpr uint32_t kExeTypeNE = 0x454E;
inline constexpr uint32_t kExeTypePE = 0x4550;
inline constexpr uint32_t kExeTypeELF = 0x457F;

// What the desktop says of a file or folder (path, or an item list with
// SHGFI_PIDL; with SHGFI_USEFILEATTRIBUTES the file need not exist and
// fileAttributes says whether it is a folder): its name (SHGFI_DISPLAYNAME),
// its type's name from the shared MIME database in the environment's
// language (SHGFI_TYPENAME, cut to 79 units), its attributes (SFGAO_ bits)
// and its icon's file in the icon themes (SHGFI_ICONLOCATION, the file in
// szDisplayName, 0 in iIcon). 1 when done; 0 when the file is not there.
//
// Its icon (an ICO file's own picture, else its type's PNG icon in the
// themes, nearest the size): SHGFI_ICON gives a handle to it in hIcon, which
// the caller frees by DestroyIcon, SHGFI_SYSICONINDEX returns the system
// image list (SHGFI_SMALLICON: the small one); both put its index there in
// iIcon. 0 when the desktop has no icon for it, or the list is full
// (kMaxSystemIcons icons of each size).
//
// SHGFI_EXETYPE, alone, says whether the file is a program by its header
// (at most the headers are read; a damaged one gives 0): an MS-DOS program
// kExeTypeMZ (also a ".com" without a header), a Windows program kExeTypeNE
// or kExeTypePE with its Windows version when it opens windows, a console
// program (or a ".bat" or ".cmd" file) kExeTypePE alone, an ELF program (an
// executable, or a position-independent one naming its loader) kExeTypeELF;
// 0 for anything else.
inline constexpr int kMaxSystemIcons = 1024;
uintptr_t Uc_SHGetFileInfoW(const char16_t* path, uint32_t fileAttributes, SHFILEINFOW* info,
                            uint32_t infoSize, uint32_t flags);
