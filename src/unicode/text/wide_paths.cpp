/*
 * Takes paths apart, compares them and puts them together as text. Most extracting functions start
 * from WideLastDelimiter, whose 1-based position, 0 for none, serves directly as the length of the
 * part before and as the offset of the part after. The relative form compares drives first and
 * then folders component by component. The expanded form resolves ".." on the text alone, so
 * symbolic links are not followed.
 */
#include "unicode/text/wide_paths.h"

#include <unistd.h>
#include <vector>

#include "platform/rtl/utf.h"
#include "unicode/text/wide_platform.h"

namespace {

const WideString kDelimiters = u"\\/";
const WideString kPathEnds = u"\\/:";

bool IsDelim(char16_t c) { return c == u'\\' || c == u'/'; }

// Compares without regard to case, unit by unit, so texts of different lengths never match.
bool SameTextUnits(const WideString& a, const WideString& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Uc_CharLowerW(a[i]) != Uc_CharLowerW(b[i])) return false;
    return true;
}

// The components of a folder path that ends in a delimiter: "/a/b/" gives
// "", "a", "b".
std::vector<WideString> SplitFolders(const WideString& folder) {
    std::vector<WideString> parts;
    size_t start = 0;
    // Each delimiter closes one component, so text after the last one is left out: "/a/b" gives ""
    // and "a".
    for (size_t i = 0; i < folder.size(); ++i) {
        if (!IsDelim(folder[i])) continue;
        parts.push_back(folder.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

WideString CurrentDirectory() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        // Any failure of getcwd, not just a short buffer, leads to another round with twice the
        // room. After a failed try with 2 MiB the root stands in for the directory.
        if (buffer.size() > (1u << 20)) return u"/";
        buffer.resize(buffer.size() * 2);
    }
    return rtl::Utf8ToUtf16(buffer.data());
}

} // namespace

// Positions outside the text, 0 included, answer false, so the result of a failed search can be
// passed in directly.
bool WideIsPathDelimiter(const WideString& text, int position) {
    return position >= 1 && position <= static_cast<int>(text.size()) &&
           IsDelim(text[position - 1]);
}

bool WideIsDelimiter(const WideString& delimiters, const WideString& text, int position) {
    return position >= 1 && position <= static_cast<int>(text.size()) &&
           delimiters.find(text[position - 1]) != WideString::npos;
}

int WideLastDelimiter(const WideString& delimiters, const WideString& text) {
    const size_t found = text.find_last_of(delimiters);
    return found == WideString::npos ? 0 : static_cast<int>(found) + 1;
}

WideString WideIncludeTrailingPathDelimiter(const WideString& path) {
    if (!path.empty() && IsDelim(path.back())) return path;
    return path + kWidePathDelim;
}

// Takes off a single delimiter: "a//" gives "a/" and "/" gives an empty text, unlike
// WideFolderPath.
WideString WideExcludeTrailingPathDelimiter(const WideString& path) {
    if (path.empty() || !IsDelim(path.back())) return path;
    return path.substr(0, path.size() - 1);
}

WideString WideFolderPath(const WideString& path) {
    WideString folder = path;
    while (folder.size() > 1 && IsDelim(folder.back()))
        folder.pop_back();
    return folder;
}

bool WidePathLiesIn(const WideString& path, const WideString& folder) {
    if (folder.empty() || path == folder) return true;
    // The added slash stops "/ab" from counting as part of "/a". The root already ends in one, and
    // doubling it would match nothing below it. The comparison is exact, case included.
    const WideString prefix = folder.back() == u'/' ? folder : folder + u"/";
    return path.compare(0, prefix.size(), prefix) == 0;
}

WideString WideExtractFilePath(const WideString& name) {
    // For "/a/b" the position is 3, which is also the length of "/a/".
    return name.substr(0, static_cast<size_t>(WideLastDelimiter(kPathEnds, name)));
}

WideString WideExtractFileDir(const WideString& name) {
    const int end = WideLastDelimiter(kPathEnds, name);
    const bool keepDelimiter =
        end <= 1 || !IsDelim(name[end - 1]) || name[end - 2] == u':' || IsDelim(name[end - 2]);
    return name.substr(0, static_cast<size_t>(keepDelimiter ? end : end - 1));
}

WideString WideExtractFileDrive(const WideString& name) {
    if (name.size() >= 2 && name[1] == u':') return name.substr(0, 2);
    if (name.size() < 2 || !IsDelim(name[0]) || !IsDelim(name[1])) return {};
    // The search starts after the two leading delimiters. In "\\srv\share\x" the server ends at
    // index 5 and the share at 11, giving "\\srv\share"; with either end absent the whole name is
    // the drive.
    const size_t serverEnd = name.find_first_of(kDelimiters, 2);
    if (serverEnd == WideString::npos) return name;
    const size_t shareEnd = name.find_first_of(kDelimiters, serverEnd + 1);
    return shareEnd == WideString::npos ? name : name.substr(0, shareEnd);
}

WideString WideExtractFileName(const WideString& name) {
    return name.substr(static_cast<size_t>(WideLastDelimiter(kPathEnds, name)));
}

WideString WideExtractFileExt(const WideString& name) {
    // Searching for the delimiters together with the dot keeps a folder's dot out: in "a.b/c" the
    // last hit is the slash, so there is no extension. "a.tar.gz" gives ".gz", and ".profile" is
    // all extension.
    const int dot = WideLastDelimiter(u".\\/:", name);
    if (dot == 0 || name[dot - 1] != u'.') return {};
    return name.substr(static_cast<size_t>(dot - 1));
}

WideString WideChangeFileExt(const WideString& name, const WideString& extension) {
    return name.substr(0, name.size() - WideExtractFileExt(name).size()) + extension;
}

// From "/a/b/x" to "/a/c/y" the components "" and "a" are shared, "b" costs one "../", then "c/"
// and "y" follow: "../c/y". A baseName meant as a folder must end in a delimiter, or its last
// component is taken for a file name.
WideString WideExtractRelativePath(const WideString& baseName, const WideString& destName) {
    const WideString baseDrive = WideExtractFileDrive(baseName);
    const WideString destDrive = WideExtractFileDrive(destName);
    // No relative path leads from one drive or share to another, so the destination is returned
    // unchanged.
    if (!SameTextUnits(baseDrive, destDrive)) return destName;
    const auto base = SplitFolders(WideExtractFilePath(baseName).substr(baseDrive.size()));
    const auto dest = SplitFolders(WideExtractFilePath(destName).substr(destDrive.size()));
    size_t same = 0;
    while (same < base.size() && same < dest.size() && SameTextUnits(base[same], dest[same]))
        ++same;
    WideString result;
    for (size_t i = same; i < base.size(); ++i)
        result += u"../";
    for (size_t i = same; i < dest.size(); ++i)
        result += dest[i] + kWidePathDelim;
    return result + WideExtractFileName(destName);
}

WideString WideExpandFileName(const WideString& name) {
    if (name.empty()) return {};
    const WideString full = IsDelim(name[0]) ? name : CurrentDirectory() + u"/" + name;
    std::vector<WideString> parts;
    size_t start = 0;
    // The loop runs one step past the last unit so that the end of the text closes the final
    // component like a delimiter.
    for (size_t i = 0; i <= full.size(); ++i) {
        if (i < full.size() && !IsDelim(full[i])) continue;
        const WideString part = full.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == u".") continue;
        // A ".." removes the component before it and is dropped at the root: "/a/../../b" gives
        // "/b".
        if (part != u"..")
            parts.push_back(part);
        else if (!parts.empty())
            parts.pop_back();
    }
    WideString result;
    for (const WideString& part : parts)
        result += u"/" + part;
    // An empty result stands for the root. The final delimiter is looked up in the name as given,
    // because the components no longer show it.
    if (result.empty() || IsDelim(name.back())) result += u"/";
    return result;
}
