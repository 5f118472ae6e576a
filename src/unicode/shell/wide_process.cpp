/*
 * Reads the program's arguments from /proc/self/cmdline, finds the text of resource strings and
 * records which update switches were installed. The arguments, the hook and the switch set live in
 * function statics, built on first use. A resource string goes to the hook first, then to the
 * string table or to the text at its address.
 */
#include "unicode/shell/wide_process.h"

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/rtl/utf.h"
#include "unicode/shell/wide_platform_files.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr int kResStringBufferSize = 4097;

// The arguments the program was started with, program name first.
const std::vector<WideString>& Arguments() {
    static const std::vector<WideString> arguments = [] {
        std::vector<WideString> result;
        std::ifstream file("/proc/self/cmdline", std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        size_t start = 0;
        while (start < bytes.size()) {
            // Each argument ends with a NUL, and an empty one is kept: the bytes a, NUL, NUL, b,
            // NUL give "a", "" and "b". The last NUL adds no further entry.
            const size_t end = bytes.find('\0', start);
            const size_t stop = end == std::string::npos ? bytes.size() : end;
            result.push_back(rtl::Utf8ToUtf16(bytes.substr(start, stop - start)));
            start = stop + 1;
        }
        return result;
    }();
    return arguments;
}

TWideCustomLoadResString& CustomLoadResString() {
    static TWideCustomLoadResString hook;
    return hook;
}

TUcSystemUpdateSet& Installed() {
    static TUcSystemUpdateSet installed = 0;
    return installed;
}

} // namespace

// Index 0 is the program, so counting starts at 1. With "prog", "a", "", "b" the count is 1, yet
// WideParamStr(3) still gives "b".
int WideParamCount() {
    const auto& arguments = Arguments();
    int count = 0;
    while (count + 1 < static_cast<int>(arguments.size()) && !arguments[count + 1].empty())
        ++count;
    return count;
}

WideString WideParamStr(int index) {
    if (index == 0) return WideGetModuleFileName();
    if (index < 0 || index >= static_cast<int>(Arguments().size())) return {};
    return Arguments()[index];
}

TWideCustomLoadResString SetWideCustomLoadResString(TWideCustomLoadResString hook) {
    return std::exchange(CustomLoadResString(), std::move(hook));
}

WideString WideLoadResString(const TResStringRec* rec) {
    WideString text;
    // The hook runs before the test for 0, so it may answer for such an identifier too. When it
    // returns false, anything it put in text is dropped.
    if (rec && CustomLoadResString() && CustomLoadResString()(*rec, text)) return text;
    if (!rec || rec->Identifier == 0) return {};
    if (rec->Identifier < 0x10000) {
        char16_t buffer[kResStringBufferSize];
        const int length = Uc_LoadStringW(rec->Module, static_cast<uint32_t>(rec->Identifier),
                                          buffer, kResStringBufferSize);
        return WideString(buffer, length > 0 ? length : 0);
    }
    // The identifier holds the text's address (NOLINT: that is its form).
    const AnsiString bytes(
        reinterpret_cast<const char*>(rec->Identifier)); // NOLINT(performance-no-int-to-ptr)
    if (bytes.size() > 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return UTF8ToWideString(bytes.substr(3));
    return StringToWideStringEx(bytes, DefaultSystemCodePage());
}

void InstallUcSystemUpdates(TUcSystemUpdateSet updates) {
    // Switches are only added, never cleared: installing tsWideResourceStrings (1) on an empty set
    // records 3.
    if (updates & tsWideResourceStrings) updates |= tsFixImplicitCodePage;
    Installed() |= updates;
}

TUcSystemUpdateSet InstalledUcSystemUpdates() { return Installed(); }
