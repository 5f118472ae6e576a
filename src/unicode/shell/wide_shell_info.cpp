// What the desktop says of a file: its type from the shared MIME database
// (globs2 and the type's description), its icon from the icon themes, both
// found in the XDG data folders; its icon's picture and whether it is a
// program (wide_shell_icons.cpp).
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/file_io.h"
#include "platform/rtl/utf.h"
#include "unicode/shell/wide_shell.h"
#include "unicode/shell/wide_shell_icons.h"
#include "unicode/text/wide_file_utils.h"
#include "unicode/text/wide_paths.h"
#include "unicode/text/wide_pchar.h"

namespace fs = std::filesystem;

namespace {

// The database's files are small; a larger one is not read.
constexpr off_t kMaxDatabaseFile = 8 << 20;

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_DATA_HOME, then XDG_DATA_DIRS, with their defaults.
std::vector<fs::path> DataFolders() {
    std::vector<fs::path> folders;
    const std::string home = Environment("XDG_DATA_HOME");
    if (!home.empty())
        folders.emplace_back(home);
    else if (!Environment("HOME").empty())
        folders.push_back(fs::path(Environment("HOME")) / ".local/share");
    std::string dirs = Environment("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        if (end > start) folders.emplace_back(dirs.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// Only a regular file is read, up to the bound: the name is opened without
// waiting (a FIFO with no writer would hold the call for ever) and anything
// else (a FIFO, a device) is left aside as if missing.
bool ReadSmallFile(const fs::path& path, std::string& text) {
    const rtl::TFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > kMaxDatabaseFile)
        return false;
    text.clear();
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) return true;
        text.append(buffer.data(), static_cast<size_t>(count));
        // A file that grows while it is read stops at the bound too.
        if (static_cast<off_t>(text.size()) > kMaxDatabaseFile) return false;
    }
}

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The type of the name by the globs of every folder: the highest weight,
// then the longest pattern, then the first folder.
std::string TypeOfName(const std::string& name) {
    std::string best;
    int bestWeight = -1;
    size_t bestLength = 0;
    for (const fs::path& folder : DataFolders()) {
        std::string globs;
        if (!ReadSmallFile(folder / "mime/globs2", globs)) continue;
        for (size_t start = 0; start < globs.size();) {
            const size_t end = std::min(globs.find('\n', start), globs.size());
            const std::string line = globs.substr(start, end - start);
            start = end + 1;
            if (line.empty() || line[0] == '#') continue;
            const size_t first = line.find(':'), second = line.find(':', first + 1);
            if (first == std::string::npos || second == std::string::npos) continue;
            const size_t third = line.find(':', second + 1);
            const std::string pattern = line.substr(second + 1, third - second - 1);
            const bool caseSensitive =
                third != std::string::npos && line.find("cs", third) != std::string::npos;
            const int weight = std::atoi(line.substr(0, first).c_str());
            const bool matches = caseSensitive ? ::fnmatch(pattern.c_str(), name.c_str(), 0) == 0
                                               : ::fnmatch(AsciiLower(pattern).c_str(),
                                                           AsciiLower(name).c_str(), 0) == 0;
            if (!matches || weight < bestWeight ||
                (weight == bestWeight && pattern.size() <= bestLength))
                continue;
            best = line.substr(first + 1, second - first - 1);
            bestWeight = weight;
            bestLength = pattern.size();
        }
    }
    return best.empty() ? "application/octet-stream" : best;
}

// The environment's language, most precise first ("fr_FR", "fr").
std::vector<std::string> Languages() {
    std::string locale = Environment("LC_ALL");
    if (locale.empty()) locale = Environment("LC_MESSAGES");
    if (locale.empty()) locale = Environment("LANG");
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    std::vector<std::string> languages{locale};
    if (locale.find('_') != std::string::npos)
        languages.push_back(locale.substr(0, locale.find('_')));
    return languages;
}

std::string Unescaped(std::string text) {
    static const std::pair<const char*, char> kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    for (const auto& [entity, c] : kEntities)
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::char_traits<char>::length(entity), 1, c);
    return text;
}

// The value of attribute in the element starting at text[at], or "".
std::string Attribute(const std::string& text, size_t at, const std::string& attribute) {
    const size_t close = text.find('>', at);
    const size_t found = text.find(attribute + "=\"", at);
    if (found == std::string::npos || found > close) return {};
    const size_t start = found + attribute.size() + 2;
    return text.substr(start, text.find('"', start) - start);
}

// The icon of a type's whole family when no other is found: "text/csv"
// falls back on "text-x-generic".
std::string GenericIconName(const std::string& type) {
    return type.substr(0, type.find('/')) + "-x-generic";
}

struct TTypeDescription {
    std::string Comment;
    std::vector<std::string> IconNames;
};

// The type's description in the language (else the untranslated one) and
// its icon names, from the first folder that describes it.
TTypeDescription Describe(const std::string& type) {
    TTypeDescription description;
    std::string dashed = type;
    std::replace(dashed.begin(), dashed.end(), '/', '-');
    for (const fs::path& folder : DataFolders()) {
        std::string xml;
        if (!ReadSmallFile(folder / "mime" / (type + ".xml"), xml)) continue;
        const std::vector<std::string> languages = Languages();
        size_t rank = languages.size() + 1;
        for (size_t at = xml.find("<comment"); at != std::string::npos;
             at = xml.find("<comment", at + 1)) {
            const std::string language = Attribute(xml, at, "xml:lang");
            const auto found = std::find(languages.begin(), languages.end(), language);
            const size_t thisRank = language.empty()           ? languages.size()
                                    : found == languages.end() ? rank
                                                               : size_t(found - languages.begin());
            const size_t start = xml.find('>', at) + 1, end = xml.find("</comment>", at);
            if (thisRank >= rank || start == 0 || end == std::string::npos || end < start) continue;
            description.Comment = Unescaped(xml.substr(start, end - start));
            rank = thisRank;
        }
        const size_t icon = xml.find("<icon "), generic = xml.find("<generic-icon ");
        if (icon != std::string::npos)
            description.IconNames.push_back(Attribute(xml, icon, "name"));
        description.IconNames.push_back(dashed);
        if (generic != std::string::npos)
            description.IconNames.push_back(Attribute(xml, generic, "name"));
        description.IconNames.push_back(GenericIconName(type));
        return description;
    }
    description.IconNames.push_back(dashed);
    description.IconNames.push_back(GenericIconName(type));
    return description;
}

// The side of the icons in a theme's folder: "48x48", "48x48@2" or "48"
// give 48, "scalable" any size; 0 when the path does not say.
constexpr int32_t kScalable = 1 << 20;
int32_t SideOf(const fs::path& relative) {
    int32_t side = 0;
    for (const fs::path& part : relative) {
        const std::string text = part.string();
        if (text == "scalable") side = kScalable;
        const size_t digits = text.find_first_not_of("0123456789");
        if (digits == 0 || digits > 4) continue;
        if (digits == std::string::npos || text[digits] == 'x')
            side = std::atoi(text.substr(0, digits).c_str());
    }
    return side;
}

struct TIconCandidate {
    std::string File;
    int32_t Side = 0;
    bool Png = false;
};

// Better for a side of size: the same side, else the smallest larger one,
// else the largest; then PNG before SVG, then the first path.
bool BetterIcon(const TIconCandidate& a, const TIconCandidate& b, int32_t size) {
    auto rank = [size](const TIconCandidate& c) {
        return c.Side == size ? 0 : c.Side > size ? 1 : 2;
    };
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    if (a.Side != b.Side) return rank(a) == 1 ? a.Side < b.Side : a.Side > b.Side;
    if (a.Png != b.Png) return a.Png;
    return a.File < b.File;
}

// The icons of a theme folder by name, found in one walk and kept: themes do
// not change while the program runs, and a walk of a desktop's themes takes
// a tenth of a second. At most kMaxThemes themes are kept and kMaxThemeFiles
// files walked in each.
using TThemeIndex = std::map<std::string, std::vector<TIconCandidate>>;
constexpr size_t kMaxThemes = 64;
constexpr size_t kMaxThemeFiles = 200000;

const TThemeIndex& ThemeIndex(const fs::path& theme) {
    static std::map<std::string, TThemeIndex> indexes;
    const auto known = indexes.find(theme.string());
    if (known != indexes.end()) return known->second;
    if (indexes.size() >= kMaxThemes) indexes.clear();
    TThemeIndex& index = indexes[theme.string()];
    std::error_code error;
    fs::recursive_directory_iterator entries(theme, fs::directory_options::skip_permission_denied,
                                             error);
    for (size_t walked = 0;
         !error && entries != fs::recursive_directory_iterator() && walked < kMaxThemeFiles;
         entries.increment(error), ++walked) {
        const fs::path& path = entries->path();
        const bool png = path.extension() == ".png";
        if (!png && path.extension() != ".svg") continue;
        index[path.stem().string()].push_back(
            {path.string(), SideOf(path.lexically_relative(theme)), png});
    }
    return index;
}

// The icon file of the name in a theme folder nearest the size (PNG only
// when asked), or "".
std::string IconInTheme(const fs::path& theme, const std::string& name, int32_t size,
                        bool pngOnly) {
    const TThemeIndex& index = ThemeIndex(theme);
    const auto found = index.find(name);
    if (found == index.end()) return {};
    TIconCandidate best;
    for (const TIconCandidate& candidate : found->second)
        if ((candidate.Png || !pngOnly) && (best.File.empty() || BetterIcon(candidate, best, size)))
            best = candidate;
    return best.File;
}

// The first icon file of the names in the themes of the data folders
// ("hicolor", which every theme falls back on, first), or "".
std::string IconFile(const std::vector<std::string>& names, int32_t size, bool pngOnly) {
    for (const std::string& name : names) {
        if (name.empty()) continue;
        for (const fs::path& folder : DataFolders()) {
            std::vector<fs::path> themes{folder / "icons/hicolor"};
            std::error_code error;
            fs::directory_iterator entries(folder / "icons", error);
            for (; !error && entries != fs::directory_iterator(); entries.increment(error))
                if (entries->path().filename() != "hicolor") themes.push_back(entries->path());
            std::sort(themes.begin() + 1, themes.end());
            for (const fs::path& theme : themes) {
                std::string file = IconInTheme(theme, name, size, pngOnly);
                if (!file.empty()) return file;
            }
        }
    }
    return {};
}

// The type of a file or folder.
std::string TypeOf(const WideString& name, bool folder) {
    return folder ? "inode/directory" : TypeOfName(rtl::Utf16ToUtf8(WideExtractFileName(name)));
}

void CopyCut(const WideString& text, char16_t* buffer, size_t size) {
    const size_t units = std::min(text.size(), size - 1);
    std::copy_n(text.begin(), units, buffer);
    buffer[units] = 0;
}

uint32_t ShellAttributes(const WideString& path, bool folder) {
    uint32_t attributes = SFGAO_FILESYSTEM | (folder ? SFGAO_FOLDER : 0);
    const int32_t attr = WideFileGetAttr(path);
    if (attr >= 0 && (attr & faReadOnly) != 0) attributes |= SFGAO_READONLY;
    if (attr >= 0 && (attr & faHidden) != 0) attributes |= SFGAO_HIDDEN;
    struct stat info {};
    if (::lstat(rtl::ToOsPath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        attributes |= SFGAO_LINK;
    return attributes;
}

} // namespace

std::string TypeIconFile(const WideString& name, bool folder, int32_t size) {
    TTypeDescription description = Describe(TypeOf(name, folder));
    if (folder) description.IconNames.push_back("folder");
    return IconFile(description.IconNames, size, true);
}

namespace {

// SHGFI_ICON and SHGFI_SYSICONINDEX: the file's icon in the system image
// list, and a handle to it when asked; false when there is none.
bool GiveIcon(const WideString& name, bool folder, uint32_t flags, SHFILEINFOW& info) {
    const bool small = (flags & SHGFI_SMALLICON) != 0;
    const int32_t side = small ? 16 : 32;
    const std::string iconFile =
        !folder && IsIconFile(name) ? rtl::ToOsPath(name) : TypeIconFile(name, folder, side);
    const int index = iconFile.empty() ? -1 : SystemIconIndex(iconFile, small);
    if (index < 0) return false;
    info.iIcon = index;
    if ((flags & SHGFI_ICON) == 0) return true;
    info.hIcon = SystemIconHandle(index, small);
    return info.hIcon != nullptr;
}

} // namespace

uintptr_t Uc_SHGetFileInfoW(const char16_t* path, uint32_t fileAttributes, SHFILEINFOW* info,
                            uint32_t infoSize, uint32_t flags) {
    const WideString name =
        (flags & SHGFI_PIDL) != 0
            ? (path ? reinterpret_cast<const ITEMIDLIST*>(path)->Path : WideString())
            : WStrPas(path);
    if (name.empty() || (info && infoSize < sizeof(SHFILEINFOW))) return 0;
    if ((flags & SHGFI_EXETYPE) != 0) return ExecutableType(name);
    const bool given = (flags & SHGFI_USEFILEATTRIBUTES) != 0;
    const int32_t attr = given ? static_cast<int32_t>(fileAttributes) : WideFileGetAttr(name);
    if (attr < 0) return 0;
    const bool small = (flags & SHGFI_SMALLICON) != 0;
    const bool wantsList = (flags & SHGFI_SYSICONINDEX) != 0;
    const uintptr_t done = wantsList ? reinterpret_cast<uintptr_t>(SystemImageList(small)) : 1;
    if (!info) return done;
    *info = SHFILEINFOW{};
    const bool folder = (attr & faDirectory) != 0;
    TTypeDescription description;
    if ((flags & (SHGFI_TYPENAME | SHGFI_ICONLOCATION)) != 0)
        description = Describe(TypeOf(name, folder));
    if (folder) description.IconNames.push_back("folder");
    if ((flags & SHGFI_DISPLAYNAME) != 0)
        CopyCut(WideExtractFileName(name), info->szDisplayName, std::size(info->szDisplayName));
    if ((flags & SHGFI_TYPENAME) != 0)
        CopyCut(rtl::Utf8ToUtf16(description.Comment), info->szTypeName,
                std::size(info->szTypeName));
    if ((flags & SHGFI_ATTRIBUTES) != 0) info->dwAttributes = ShellAttributes(name, folder);
    if ((flags & SHGFI_ICONLOCATION) != 0)
        CopyCut(rtl::Utf8ToUtf16(IconFile(description.IconNames, 32, false)), info->szDisplayName,
                std::size(info->szDisplayName));
    if ((flags & (SHGFI_ICON | SHGFI_SYSICONINDEX)) != 0 && !GiveIcon(name, folder, flags, *info))
        return 0;
    return done;
}
