/*
 * Opens documents and addresses and starts programs by building an argument list for
 * rtl::StartProcess. Uc_ShellExecuteW first decides whether the name is an address, a program or
 * another file, and Uc_CreateProcessW takes its list straight from the command line. Both turn
 * wide text into UTF-8 and split parameters with SplitCommandLine.
 */
#include "unicode/shell/wide_shell.h"

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/process_start.h"
#include "platform/rtl/utf.h"

namespace fs = std::filesystem;

namespace {

constexpr uintptr_t kShellDone = 33;

// Null gives an empty string, so callers treat a missing text and an empty one alike.
std::string Utf8(const char16_t* text) {
    return text ? rtl::Utf16ToUtf8(WideString(text)) : std::string();
}

// The platform's result is a number carried in a pointer.
void* ShellResult(uintptr_t value) {
    return reinterpret_cast<void*>(value); // NOLINT(performance-no-int-to-ptr)
}

// An address names its scheme first: letters, then letters, digits, '+',
// '-' or '.', then ':' (and not a drive letter).
bool IsAddress(const std::string& text) {
    const size_t colon = text.find(':');
    // In "C:\x" the colon is at 1, so it counts as a path; in "mailto:a" it is at 6 and the
    // letters before it are checked.
    if (colon == std::string::npos || colon < 2) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
            return false;
    }
    return true;
}

// The name in the directory when relative, made absolute either way, so
// that no program takes it for an option.
fs::path PathIn(const std::string& name, const std::string& directory) {
    fs::path path(name);
    if (path.is_relative())
        path = (directory.empty() ? fs::current_path() : fs::path(directory)) / path;
    // Only the text is tidied ("/a/../b" becomes "/b"); links are not resolved.
    return path.lexically_normal();
}

bool IsExecutableFile(const fs::path& path) {
    struct stat info {};
    // A folder usually has execute permission as well, so without the regular file test it would
    // be taken for a program. stat follows links, so a link to a program counts as one.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// A command line split as the platform splits one: blanks between the
// arguments; double quotes around text with blanks; 2n backslashes before a
// quote give n and the quote counts, 2n + 1 give n and a literal quote.
std::vector<std::string> SplitCommandLine(const std::string& line) {
    std::vector<std::string> arguments;
    std::string current;
    // inArgument is kept apart from current so that a pair of quotes with nothing between them
    // still gives an empty argument.
    bool inArgument = false, quoted = false;
    for (size_t i = 0; i < line.size();) {
        const char c = line[i];
        if (!quoted && (c == ' ' || c == '\t')) {
            if (inArgument) arguments.push_back(current);
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (c == '\\') {
            size_t count = 0;
            while (i < line.size() && line[i] == '\\')
                ++count, ++i;
            if (i < line.size() && line[i] == '"') {
                // With two backslashes before a quote, one is kept and the quote is left for the
                // next pass, where it switches quoted. With three, one is kept and the quote is
                // added as text and skipped here.
                current.append(count / 2, '\\');
                if (count % 2) {
                    current += '"';
                    ++i;
                }
            } else {
                // Backslashes with no quote after them stay as they are, so C:\dir needs no
                // doubling.
                current.append(count, '\\');
            }
            continue;
        }
        if (c == '"') {
            // Quotes may open inside an argument: a"b c"d gives the single argument ab cd. One
            // left open runs to the end of the line.
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    if (inArgument) arguments.push_back(current);
    return arguments;
}

// Reads errno as the failed start left it, so call it before anything else that may change errno.
uintptr_t StartFailure() { return errno == ENOENT ? SE_ERR_NOASSOC : SE_ERR_SHARE; }

} // namespace

void* Uc_ShellExecuteW(void*, const char16_t* operation, const char16_t* file,
                       const char16_t* parameters, const char16_t* directory, int) {
    const std::string verb = Utf8(operation);
    if (!verb.empty() && verb != "open" && verb != "edit" && verb != "explore")
        return ShellResult(SE_ERR_NOASSOC);
    const std::string name = Utf8(file);
    if (name.empty()) return ShellResult(SE_ERR_FNF);
    const std::string folder = Utf8(directory);
    std::vector<std::string> arguments;
    if (IsAddress(name)) {
        arguments = {"xdg-open", name};
    } else {
        std::error_code error;
        const fs::path path = PathIn(name, folder);
        // Looks at the link itself, so a link whose target is gone still passes. With the error
        // argument, a lookup the system refuses ends as SE_ERR_FNF instead of an exception.
        if (!fs::exists(fs::symlink_status(path, error))) return ShellResult(SE_ERR_FNF);
        if (verb != "explore" && IsExecutableFile(path)) {
            arguments = SplitCommandLine(Utf8(parameters));
            // The parameters do not hold the program's name, so its path goes in front as the
            // first argument.
            arguments.insert(arguments.begin(), path.string());
        } else {
            arguments = {"xdg-open", path.string()};
        }
    }
    if (rtl::StartProcess(arguments, folder) < 0) return ShellResult(StartFailure());
    return ShellResult(kShellDone);
}

bool Uc_CreateProcessW(const char16_t* applicationName, char16_t* commandLine, void*, void*, bool,
                       uint32_t, void*, const char16_t* currentDirectory, STARTUPINFOW*,
                       PROCESS_INFORMATION* processInformation) {
    std::vector<std::string> arguments = SplitCommandLine(Utf8(commandLine));
    const std::string program = Utf8(applicationName);
    if (!program.empty()) {
        // The first word of the command line stands for the program, so the application name
        // replaces it: "/bin/ls" with "ls -l" gives "/bin/ls" and "-l". An empty command line gets
        // the name alone.
        if (arguments.empty())
            arguments.push_back(program);
        else
            arguments[0] = program;
    }
    const int pid = rtl::StartProcess(arguments, Utf8(currentDirectory));
    if (pid < 0) return false;
    if (processInformation) {
        *processInformation = PROCESS_INFORMATION{};
        processInformation->hProcess = ShellResult(static_cast<uintptr_t>(pid));
        processInformation->dwProcessId = static_cast<uint32_t>(pid);
    }
    return true;
}
