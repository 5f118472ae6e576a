#pragma once
// The platform's shell and process calls as the wide layer names them, done
// with the desktop's own means: documents and addresses open with the
// desktop's program for them (xdg-open), programs start from their argument
// list (never through a shell), and files and folders are copied, moved,
// renamed and deleted by the file system calls.
#include <cstdint>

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
    void* hNameMappings = nullptr; // always none here
    const char16_t* lpszProgressTitle = nullptr;
};

// Results of Uc_SHFileOperationW besides 0 (done).
inline constexpr int DE_FILENOTFOUND = 2;    // a source is not there
inline constexpr int DE_ACCESSDENIED = 5;    // the file system refused
inline constexpr int DE_FILEEXISTS = 0x50;   // a target exists and may not be replaced
inline constexpr int DE_INVALIDFILES = 0x7C; // no names, an empty or a refused name

// Copies, moves, renames or deletes the listed files and folders (folders
// with their contents; a link is handled as the link, never followed).
// The target of a copy or a move is a folder when it is one, or when there
// are several sources (made then); else the new name. An existing target is
// replaced only with FOF_NOCONFIRMATION (no one is asked here); with
// FOF_RENAMEONCOLLISION the copy takes "Copie de " and the name instead.
// A delete removes exactly the names listed, and refuses a root, "." and
// ".." (nothing is deleted then). Stops at the first failure, with
// fAnyOperationsAborted set, and returns its DE_ value; 0 when all is done.
int Uc_SHFileOperationW(SHFILEOPSTRUCTW* operation);
// Nothing to free: no name mappings are made.
void Uc_SHFreeNameMappings(void* mappings);
