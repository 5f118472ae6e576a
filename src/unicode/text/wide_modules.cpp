/*
 * Carries the module and error calls of the wide layer over to the dynamic linker and the C
 * library. Paths come from the linker's map or /proc/self/exe, loading goes through dlopen, and
 * failures take their text from dlerror or the system's error table. The WinCheck functions read
 * errno when they throw, so they must directly follow the call whose result they test.
 */
#include "unicode/text/wide_modules.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"

namespace {

// The platform version the layer offers its callers: every feature they test
// for is there.
constexpr int kPlatformMajor = 6;
constexpr int kPlatformMinor = 1;

WideString Trimmed(const WideString& text) {
    const size_t first = text.find_first_not_of(u" \t\r\n");
    if (first == WideString::npos) return {};
    // For "  ab " first is 2 and the last kept unit 3, so the length is 2. A text of blanks alone
    // has already returned above.
    return text.substr(first, text.find_last_not_of(u" \t\r\n") - first + 1);
}

WideString Number(int value) {
    const std::string digits = std::to_string(value);
    return WideString(digits.begin(), digits.end());
}

AnsiString ProgramPath() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) throw EOSError::FromErrno(errno);
        // readlink cuts a long path without an error and adds no terminator. A completely filled
        // buffer may thus hold a cut path, and the call is repeated with twice the room.
        if (static_cast<size_t>(n) < buffer.size())
            return AnsiString(buffer.data(), static_cast<size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

WideString WideGetModuleFileName(HMODULE module) {
    if (module == nullptr) return rtl::Utf8ToUtf16(ProgramPath());
    link_map* map = nullptr;
    // dlinfo reports through dlerror and not errno, hence the fixed ENOENT.
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
        throw EOSError::FromErrno(ENOENT);
    // The linker lists the main program under an empty name.
    if (map->l_name == nullptr || map->l_name[0] == '\0') return rtl::Utf8ToUtf16(ProgramPath());
    return rtl::Utf8ToUtf16(map->l_name);
}

HMODULE WideSafeLoadLibrary(const WideString& fileName, uint32_t) {
    // dlopen would take an empty name for the main program and return a handle instead of a
    // failure.
    if (fileName.empty()) return nullptr;
    // RTLD_NOW makes unresolved functions fail here rather than at their first call; RTLD_LOCAL
    // keeps the library's symbols from serving libraries loaded later.
    return ::dlopen(rtl::ToOsPath(fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
}

HMODULE WideLoadPackage(const WideString& name) {
    HMODULE module = WideSafeLoadLibrary(name);
    if (module != nullptr) return module;
    // Has to be read before another dl call replaces it. It can be null, for instance when an
    // empty name never reached dlopen.
    const char* reason = ::dlerror();
    throw EPackageError(u"Impossible de charger le paquet " + name + u".\r\n" +
                        rtl::Utf8ToUtf16(reason != nullptr ? reason : ""));
}

WideString WideSysErrorMessage(int errorCode) {
    return WideLibraryErrorMessage(u"system", nullptr, errorCode);
}

// Shared libraries carry no message tables: the system's text serves them,
// in the language of the process's locale. A code the C library does not know
// is told by the library itself: its text would say so in any language.
WideString WideLibraryErrorMessage(const WideString& libName, HMODULE, int errorCode) {
    WideString text = Trimmed(rtl::SysErrorMessage(errorCode));
    if (!text.empty() && ::strerrordesc_np(errorCode) != nullptr) return text;
    return u"Unspecified error (" + Number(errorCode) + u") from " + libName + u".";
}

bool CheckWin32Version(int major, int minor) {
    // The minor number counts only when the majors are equal: with 6.1 offered, 5.9 and 6.1 pass
    // while 6.2 and 7.0 do not.
    return kPlatformMajor > major || (kPlatformMajor == major && kPlatformMinor >= minor);
}

uint32_t WinCheckH(uint32_t value) {
    if (value == 0) throw EOSError::FromErrno(errno);
    return value;
}

int WinCheckFileH(int handle) {
    // Only -1 marks a failure here, as 0 is a valid file descriptor.
    if (handle == -1) throw EOSError::FromErrno(errno);
    return handle;
}

void* WinCheckP(void* pointer) {
    if (pointer == nullptr) throw EOSError::FromErrno(errno);
    return pointer;
}
