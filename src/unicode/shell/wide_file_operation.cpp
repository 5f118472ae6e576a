// Uc_SHFileOperationW: copies, moves, renames and deletes through the file
// system calls, deletes that can be undone through the desktop's trash.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/rtl/trash.h"
#include "platform/rtl/utf.h"
#include "unicode/shell/wide_shell.h"

namespace fs = std::filesystem;

namespace {

// The names of a list of NUL-terminated names ended by an empty one. The
// walk stops after 65536 names or 16 Mi units, whichever comes first, so a
// list without its final NUL cannot run on for ever.
std::vector<fs::path> NamesOf(const char16_t* list) {
    std::vector<fs::path> names;
    if (!list) return names;
    constexpr size_t kMaxNames = 65536;
    constexpr size_t kMaxUnits = size_t{16} << 20;
    size_t units = 0;
    while (*list && names.size() < kMaxNames && units < kMaxUnits) {
        const WideString name(list);
        names.emplace_back(rtl::Utf16ToUtf8(name));
        units += name.size() + 1;
        list += name.size() + 1;
    }
    return names;
}

int ErrorOf(const std::error_code& error) {
    if (error == std::errc::no_such_file_or_directory) return DE_FILENOTFOUND;
    if (error == std::errc::file_exists) return DE_FILEEXISTS;
    return DE_ACCESSDENIED;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// Absolute, without "." and "..", without a final delimiter.
fs::path Normal(const fs::path& path) {
    fs::path normal = fs::absolute(path).lexically_normal();
    if (!normal.has_filename() && normal != normal.root_path()) normal = normal.parent_path();
    return normal;
}

// A name that deleting or overwriting must never touch: empty, a root, or
// one ending in "." or "..".
bool IsRefused(const fs::path& path) {
    if (path.empty()) return true;
    const fs::path normal = Normal(path);
    if (normal == normal.root_path()) return true;
    const fs::path last = path.filename();
    return last == "." || last == "..";
}

// The name a copy takes beside an existing one: "Copie de " and the name,
// then "Copie (2) de "... until a free one.
fs::path FreeNameBeside(const fs::path& target) {
    const fs::path folder = target.parent_path();
    const std::string name = target.filename().string();
    fs::path candidate = folder / ("Copie de " + name);
    for (int n = 2; Exists(candidate) && n < 10000; ++n)
        candidate = folder / ("Copie (" + std::to_string(n) + ") de " + name);
    return candidate;
}

// The target is the source or lies inside it: a copy would never end, a
// replacement would delete the source first.
bool IsWithin(const fs::path& target, const fs::path& source) {
    const fs::path t = Normal(target);
    const fs::path s = Normal(source);
    auto ti = t.begin();
    for (auto si = s.begin(); si != s.end(); ++si, ++ti)
        if (ti == t.end() || *ti != *si) return false;
    return true;
}

struct TShellOperation {
    uint32_t Function = 0;
    uint16_t Flags = 0;
    std::vector<fs::path> Sources;
    std::vector<fs::path> Targets;
    // Each source given another name on a collision, with that name.
    std::vector<std::pair<fs::path, fs::path>> Renames;
};

// The target of source i: an existing folder, or the folder of several
// sources, takes the source's name; otherwise the target is the new name.
fs::path TargetOf(const TShellOperation& op, size_t i, std::error_code& error) {
    if (op.Flags & FOF_MULTIDESTFILES) return i < op.Targets.size() ? op.Targets[i] : fs::path();
    if (op.Targets.empty()) return {};
    const fs::path& target = op.Targets[0];
    if (op.Function == FO_RENAME) return target;
    if (op.Sources.size() > 1 && !Exists(target)) fs::create_directories(target, error);
    if (fs::is_directory(target)) return target / op.Sources[i].filename();
    return target;
}

int Replace(TShellOperation& op, const fs::path& source, fs::path& target) {
    if (!Exists(target)) return 0;
    if (op.Flags & FOF_RENAMEONCOLLISION) {
        target = FreeNameBeside(target);
        op.Renames.emplace_back(Normal(source), Normal(target));
        return 0;
    }
    if (!(op.Flags & FOF_NOCONFIRMATION) || IsRefused(target)) return DE_FILEEXISTS;
    std::error_code error;
    fs::remove_all(target, error);
    return error ? ErrorOf(error) : 0;
}

int CopyOne(const fs::path& source, const fs::path& target) {
    std::error_code error;
    fs::copy(source, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
    return error ? ErrorOf(error) : 0;
}

int MoveOne(const fs::path& source, const fs::path& target) {
    std::error_code error;
    fs::rename(source, target, error);
    if (error != std::errc::cross_device_link) return error ? ErrorOf(error) : 0;
    if (const int failed = CopyOne(source, target)) return failed;
    fs::remove_all(source, error);
    return error ? ErrorOf(error) : 0;
}

int DeleteOne(const fs::path& source, bool undoable) {
    if (IsRefused(source)) return DE_INVALIDFILES;
    if (!Exists(source)) return DE_FILENOTFOUND;
    if (undoable) {
        const int failed = rtl::MoveToTrash(rtl::Utf8ToUtf16(source.string()));
        return failed ? ErrorOf(std::error_code(failed, std::generic_category())) : 0;
    }
    std::error_code error;
    fs::remove_all(source, error); // a link goes, not what it points at
    return error ? ErrorOf(error) : 0;
}

int DoOne(TShellOperation& op, size_t i) {
    const fs::path& source = op.Sources[i];
    if (op.Function == FO_DELETE) return DeleteOne(source, (op.Flags & FOF_ALLOWUNDO) != 0);
    if (IsRefused(source)) return DE_INVALIDFILES;
    if (!Exists(source)) return DE_FILENOTFOUND;
    std::error_code error;
    fs::path target = TargetOf(op, i, error);
    if (error) return ErrorOf(error);
    if (target.empty() || IsWithin(target, source)) return DE_INVALIDFILES;
    if (const int failed = Replace(op, source, target)) return failed;
    return op.Function == FO_COPY ? CopyOne(source, target) : MoveOne(source, target);
}

char16_t* NewText(const WideString& text) {
    auto* copy = new char16_t[text.size() + 1];
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    return copy;
}

HANDLETOMAPPINGS* NewMappings(const TShellOperation& op) {
    auto* table = new HANDLETOMAPPINGS;
    table->uNumberOfMappings = static_cast<uint32_t>(op.Renames.size());
    table->lpSHNameMapping = new SHNAMEMAPPINGW[op.Renames.size()];
    for (size_t i = 0; i < op.Renames.size(); ++i) {
        const WideString from = rtl::Utf8ToUtf16(op.Renames[i].first.string());
        const WideString to = rtl::Utf8ToUtf16(op.Renames[i].second.string());
        table->lpSHNameMapping[i] = {NewText(from), NewText(to), static_cast<int>(from.size()),
                                     static_cast<int>(to.size())};
    }
    return table;
}

} // namespace

int Uc_SHFileOperationW(SHFILEOPSTRUCTW* operation) {
    if (!operation) return DE_INVALIDFILES;
    operation->fAnyOperationsAborted = false;
    operation->hNameMappings = nullptr;
    TShellOperation op{operation->wFunc,
                       operation->fFlags,
                       NamesOf(operation->pFrom),
                       NamesOf(operation->pTo),
                       {}};
    const bool known = op.Function >= FO_MOVE && op.Function <= FO_RENAME;
    const bool oneSource = op.Function != FO_RENAME || op.Sources.size() == 1;
    int result = known && oneSource && !op.Sources.empty() ? 0 : DE_INVALIDFILES;
    for (size_t i = 0; result == 0 && i < op.Sources.size(); ++i)
        result = DoOne(op, i);
    operation->fAnyOperationsAborted = result != 0;
    if (operation->fFlags & FOF_WANTMAPPINGHANDLE) operation->hNameMappings = NewMappings(op);
    return result;
}

void Uc_SHFreeNameMappings(void* mappings) {
    auto* table = static_cast<HANDLETOMAPPINGS*>(mappings);
    if (!table) return;
    for (uint32_t i = 0; i < table->uNumberOfMappings; ++i) {
        delete[] table->lpSHNameMapping[i].pszOldPath;
        delete[] table->lpSHNameMapping[i].pszNewPath;
    }
    delete[] table->lpSHNameMapping;
    delete table;
}
