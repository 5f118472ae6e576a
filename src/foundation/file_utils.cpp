/*
 * Finds the program's start directory and wraps the work on paths, files and text lists, with many
 * failures reported as false or an empty text instead of an exception. The path functions lean on
 * one another: ExtractName asks ExtractPath whether there is a directory and ExtractExtension how
 * much to cut. The start directory is remembered between calls, and an override goes before it.
 * The project's lists count from 1 and TUcStringList from 0, so loading and saving shift the
 * index. SaveListToFile and ConvertExcelFile both build all their bytes first and hand them to
 * WriteWholeFile.
 */
#include "foundation/file_utils.h"

#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "foundation/text_utils.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/folder_chooser.h"
#include "platform/rtl/utf.h"
#include "platform/sheets/spreadsheet_reader.h"
#include "unicode/text/uc_string_list.h"
#include "unicode/text/wide_conversions.h"
#include "unicode/text/wide_file_utils.h"

namespace {

// Filled by the first successful GetStartDirectory without an override, so a later change of the
// working directory does not move it.
WideString StartDirectory;
WideString StartDirectoryOverride;

// A text whose first blank comes before its first separator is a name or a
// phrase, not a path.
bool IsPhrase(const WideString& path) {
    // "Heat 1/2" is a phrase, as its blank comes first; "C:\My Files\a.txt" is a path, as its
    // first separator does. A text without either mark is no phrase.
    const auto blank = path.find(u' ');
    const auto separator = path.find_first_of(u"\\/");
    return blank != WideString::npos && separator != WideString::npos && blank < separator;
}

// Only the pair CR LF ends a line; a lone LF stays in the text. A break at the end gives one more,
// empty item, so "a", CR LF gives "a" and "", while an empty text gives no item.
template <typename Text> void SplitAtLineBreaks(TKVList2<Text>& list, const Text& text) {
    list.Clear();
    if (text.empty()) return;
    const Text lineBreak{'\r', '\n'};
    typename Text::size_type start = 0;
    for (auto end = text.find(lineBreak); end != Text::npos; end = text.find(lineBreak, start)) {
        list.Add(text.substr(start, end - start));
        start = end + lineBreak.size();
    }
    list.Add(text.substr(start));
}

} // namespace

WideString GetStartDirectory() {
    if (!StartDirectoryOverride.empty()) return StartDirectoryOverride;
    if (!StartDirectory.empty()) return StartDirectory;
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    // On an error the variable stays empty, so this call returns an empty text and the next one
    // tries again.
    if (!error) StartDirectory = IncludeTrailingSeparator(rtl::Utf8ToUtf16(current.string()));
    return StartDirectory;
}

// Returns the override that was set before, so that a caller can put it back; an empty directory
// ends the override. The text is used as given, and callers append file names straight to it, so
// it must end in a separator.
WideString SetStartDirectoryOverride(WideString directory) {
    std::swap(directory, StartDirectoryOverride);
    return directory;
}

WideString GetTempDirectory() {
    std::error_code error;
    const auto temp = std::filesystem::temp_directory_path(error);
    if (error) return {};
    return IncludeTrailingSeparator(rtl::Utf8ToUtf16(temp.string()));
}

WideString SelectDirectory(const WideString& startDirectory) {
    // The platform's folder chooser; without one the user has cancelled.
    WideString directory = startDirectory;
    rtl::ChooseDirectory(u"", directory);
    return IncludeTrailingSeparator(directory);
}

WideString ExtractPath(const WideString& path) {
    if (path.empty() || IsPhrase(path)) return {};
    return IncludeTrailingSeparator(WideExtractFilePath(path));
}

WideString ExtractName(const WideString& path, bool keepExtension) {
    if (path.empty()) return {};
    // A phrase or a bare name has no path and is kept whole, so a "/" inside a phrase does not cut
    // it.
    WideString name = ExtractPath(path).empty() ? path : WideExtractFileName(path);
    if (keepExtension) return name;
    // The extension comes without its dot, hence the 1 more to cut: "list.csv" has 8 characters,
    // less 3 and 1 leaves "list".
    const auto extension = ExtractExtension(path);
    if (extension.empty()) return name;
    // The dot may stand in a directory ("a.b\c"): then nothing of the name is left.
    name.resize(name.size() > extension.size() ? name.size() - extension.size() - 1 : 0);
    return name;
}

WideString ExtractExtension(const WideString& path) {
    const int dot = LastPosition(path, u".");
    const int length = static_cast<int>(path.size());
    // The position counts from 1, with 0 for no dot, so it is also the index of the character
    // after the dot. At most four characters count as an extension: "a.html" has its dot at 2 and
    // 6 - 4 is 2, which gives "html"; in "a.xhtml" 2 is below 3, which gives none.
    if (dot == 0 || dot < length - 4) return {};
    return LowerWideText(path.substr(static_cast<std::size_t>(dot)));
}

// An empty path stays empty: a separator alone would turn no directory into the root.
WideString IncludeTrailingSeparator(const WideString& path) {
    return path.empty() ? path : WideIncludeTrailingPathDelimiter(path);
}

bool IsExistingFile(const WideString& name) { return !name.empty() && WideFileExists(name); }

bool IsExistingDirectory(const WideString& name) {
    return !name.empty() && WideDirectoryExists(name);
}

bool CopyFileSafe(const WideString& source, const WideString& destination, bool overwrite) {
    try {
        // The last argument means to fail when the destination exists, the reverse of overwrite.
        return WideCopyFile(source, destination, !overwrite);
    } catch (...) {
        return false;
    }
}

bool DeleteFileSafe(const WideString& name) {
    try {
        return WideDeleteFile(name);
    } catch (...) {
        return false;
    }
}

bool MakeDirectory(const WideString& name) { return WideCreateDir(name); }

// Gives names without their folder. The list is emptied first, so a directory that is empty or not
// there leaves no names of an earlier call.
void ListFiles(TKVWideStringList& list, const WideString& directory) {
    list.Clear();
    if (directory.empty()) return;
    const WideString folder = IncludeTrailingSeparator(directory);
    if (!IsExistingDirectory(folder)) return;
    TSearchRecW entry;
    for (int found = WideFindFirst(folder + u"*", faAnyFile, entry); found == 0;
         found = WideFindNext(entry)) {
        // The search also finds directories, which IsExistingFile filters out.
        if (entry.Name != u"." && entry.Name != u".." && IsExistingFile(folder + entry.Name))
            list.Add(entry.Name);
    }
    WideFindClose(entry);
}

// Ignores case in the last part only; the directory must be spelt as it is on the disk. Without a
// match the path comes back unchanged, so the caller meets an ordinary missing file.
WideString FindFileIgnoringCase(const WideString& path) {
    if (IsExistingFile(path)) return path;
    const size_t cut = path.find_last_of(u"/\\");
    const WideString directory = cut == WideString::npos ? WideString() : path.substr(0, cut + 1);
    const WideString name = LowerWideText(path.substr(directory.size()));
    TKVWideStringList files;
    // A bare name is looked for in the working directory, but the result is built from the empty
    // directory and so stays a bare name.
    ListFiles(files, directory.empty() ? WideString(u".") : directory);
    for (int i = 1; i <= files.Count(); ++i) {
        if (LowerWideText(files.Get(i)) == name) return directory + files.Get(i);
    }
    return path;
}

void SplitWideLines(TKVWideStringList& list, const WideString& text) {
    SplitAtLineBreaks(list, text);
}

void SplitLines(TKVAnsiStringList& list, const AnsiString& text) { SplitAtLineBreaks(list, text); }

// The reverse of SplitWideLines, except that a list with one empty item gives an empty text, which
// splits into no items.
WideString JoinWideLines(const TKVWideStringList& list) {
    WideString text;
    for (int i = 1; i <= list.Count(); ++i) {
        if (i > 1) text += u"\r\n";
        text += list.Get(i);
    }
    return text;
}

bool LoadWideListFromFile(TKVWideStringList& list, const WideString& path) {
    list.Clear();
    try {
        TUcStringList lines;
        lines.LoadFromFile(path);
        for (int i = 0; i < lines.GetCount(); ++i)
            list.Add(lines.Get(i));
        return true;
    } catch (...) {
        // A failure part of the way leaves no partial list behind.
        list.Clear();
        return false;
    }
}

bool SaveWideListToFile(const TKVWideStringList& list, const WideString& path) {
    try {
        TUcStringList lines;
        for (int i = 1; i <= list.Count(); ++i)
            lines.Add(list.Get(i));
        lines.SaveToFile(path);
        return true;
    } catch (...) {
        return false;
    }
}

namespace {

// The destination replaced whole by the bytes (temporary file and rename).
bool WriteWholeFile(const WideString& path, const AnsiString& bytes) {
    try {
        rtl::TAtomicFile file(path);
        file.Write(bytes.data(), bytes.size());
        // Until this rename the old destination stands, so a write that throws leaves it as it
        // was.
        file.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

// Tab-separated text, CR LF after every line: 8-bit in the system code page,
// as a spreadsheet program saves it, unless a letter of the sheet has no
// place there; then UTF-16LE with its byte-order mark, so that no letter
// becomes '?'. The readers of text lists take both.
AnsiString TabSeparatedText(const std::vector<WideString>& lines) {
    WideString text;
    for (const WideString& line : lines)
        text += line + u"\r\n";
    AnsiString eightBit = ToDefaultCodePage(text);
    // The way there and back shows a loss: a letter the code page lacks returns as another
    // character, and the texts differ.
    if (FromDefaultCodePage(eightBit) == text) return eightBit;
    return "\xFF\xFE" + WideStringToUCS2(text);
}

} // namespace

bool SaveListToFile(const TKVAnsiStringList& list, const WideString& path) {
    try {
        AnsiString bytes;
        for (int i = 1; i <= list.Count(); ++i)
            bytes += list.Get(i) + "\r\n";
        return WriteWholeFile(path, bytes);
    } catch (...) {
        return false;
    }
}

bool ConvertExcelFile(const WideString& source, const WideString& destination) {
    if (!IsExistingFile(source)) return false;
    // A workbook named as its own destination would be deleted unread.
    std::error_code unknown;
    // Compares the files themselves, so another spelling or a link to the workbook is caught too.
    // A destination that does not exist yet gives false, and the conversion goes on.
    if (std::filesystem::equivalent(rtl::ToOsPath(source), rtl::ToOsPath(destination), unknown))
        return false;
    // Deleted before the reading, so that a workbook that cannot be read does not leave an older
    // text to be taken for its result.
    if (IsExistingFile(destination)) DeleteFileSafe(destination);
    try {
        std::vector<WideString> lines;
        WideString error;
        // The destination is written only once the whole workbook has been read.
        return sheets::ReadSpreadsheetLines(source, lines, error, &WindowsCodePageToWide) &&
               WriteWholeFile(destination, TabSeparatedText(lines));
    } catch (...) {
        return false;
    }
}
