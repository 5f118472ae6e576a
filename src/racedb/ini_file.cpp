#include "racedb/ini_file.h"

#include <sys/stat.h>

#include <exception>
#include <unordered_set>

#include "foundation/file_utils.h"
#include "foundation/tracer.h"
#include "platform/rtl/file_io.h"
#include "unicode/text/uc_string_list.h"
#include "unicode/text/wide_conversions.h"

namespace {

constexpr char16_t kLineSeparator = u'\u2028';

// A header starts with "[" and holds a "]" further on; its name lies between.
bool IsHeader(const WideString& line, WideString* name = nullptr) {
    if (line.empty() || line[0] != u'[') return false;
    const size_t close = line.find(u']', 1);
    if (close == WideString::npos) return false;
    if (name) *name = line.substr(1, close - 1);
    return true;
}

// A key line does not start with "[" and holds "="; its key lies before.
bool IsKeyLine(const WideString& line, WideString* key = nullptr) {
    if (!line.empty() && line[0] == u'[') return false;
    const size_t equal = line.find(u'=');
    if (equal == WideString::npos) return false;
    if (key) *key = line.substr(0, equal);
    return true;
}

bool IsHeaderOf(const WideString& line, const WideString& section) {
    WideString name;
    return IsHeader(line, &name) && name == section;
}

bool IsKeyLineOf(const WideString& line, const WideString& key) {
    WideString lineKey;
    return IsKeyLine(line, &lineKey) && lineKey == key;
}

// The file keeps one value per line: a value is cut at its first line break
// of any kind the file's reader knows, or it would come back as several
// lines, some of them forged keys or headers. A U+0000 is cut too: reading
// the file stops there, so every line after it would be lost.
WideString FirstLineOf(const WideString& value) {
    const size_t lineBreak = value.find_first_of(WideString{u'\r', u'\n', kLineSeparator, u'\0'});
    if (lineBreak == WideString::npos) return value;
    WideString kept = value.substr(0, lineBreak);
    TraceText(u"TKVIniFile Warning : \r\n find in " + kept);
    return kept;
}

// A name that reads back as itself: a section name without "]", a key that
// neither holds "=" nor starts with "[" (it would be read as another key, or
// as a header).
bool IsWritableName(const WideString& section, const WideString& key) {
    return section.find(u']') == WideString::npos && key.find(u'=') == WideString::npos &&
           (key.empty() || key[0] != u'[');
}

// What tells one state of the file from the next. A last-write time in
// two-second steps would miss a second change made within the same step,
// and the file would stay stale until some later change: the times are
// taken to the nanosecond, with the size and the inode (a file replaced
// by renaming has a new one). All -1 when the file is missing.
std::array<int64_t, 6> FileStampOf(const WideString& name) {
    struct stat info {};
    if (::stat(rtl::ToOsPath(name).c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return {-1, -1, -1, -1, -1, -1};
    return {info.st_mtim.tv_sec,
            info.st_mtim.tv_nsec,
            info.st_ctim.tv_sec,
            info.st_ctim.tv_nsec,
            static_cast<int64_t>(info.st_size),
            static_cast<int64_t>(info.st_ino)};
}

} // namespace

WideString IniTextOfBytes(const AnsiString& bytes) {
    return StringToWideStringEx(bytes, CP_WINDOWS_1252);
}

AnsiString IniBytesOfText(const WideString& text) {
    return WideStringToStringEx(text, CP_WINDOWS_1252);
}

TKVIniFile::TKVIniFile(const WideString& fileName)
    : FFileName(ExtractPath(fileName).empty() ? GetStartDirectory() + fileName : fileName),
      FLines(std::make_unique<TUcStringList>()) {
    if (!IsExistingFile(FFileName)) {
        Save();
        FOpen = IsExistingFile(FFileName);
    }
    Reload();
}

TKVIniFile::~TKVIniFile() = default;

void TKVIniFile::Reload() {
    if (!FOpen) return;
    if (FileStampOf(FFileName) == FFileStamp) return;
    LoadLines();
}

// Reads the whole file into a fresh list, so that a failure keeps the lines.
bool TKVIniFile::LoadLines() {
    try {
        const auto stamp = FileStampOf(FFileName);
        auto lines = std::make_unique<TUcStringList>();
        lines->LoadFromFile(FFileName);
        FLines = std::move(lines);
        FFileStamp = stamp;
        return true;
    } catch (...) {
        TraceCaughtException(u"TKVIniFile", u"Load");
        return false;
    }
}

void TKVIniFile::Save() {
    if (!FOpen) return;
    try {
        FLines->SaveToFile(FFileName);
        FFileStamp = FileStampOf(FFileName);
    } catch (...) {
        TraceCaughtException(u"TKVIniFile", u"Save");
    }
}

void TKVIniFile::BeginUpdate() {
    if (FInUpdate) return;
    Reload();
    FInUpdate = true;
    FModified = false;
}

void TKVIniFile::EndUpdate() {
    if (!FInUpdate) return;
    FInUpdate = false;
    if (FModified) Save();
}

void TKVIniFile::CancelUpdate() noexcept {
    if (!FInUpdate) return;
    FInUpdate = false;
    if (FOpen) LoadLines();
}

void TKVIniFile::ReloadOutsideBatch() {
    if (!FInUpdate) Reload();
}

// Every change marks the batch modified; outside a batch it is saved at once.
void TKVIniFile::SaveOutsideBatch() {
    FModified = true;
    if (!FInUpdate) Save();
}

WideString TKVIniFile::ReadString(const WideString& section, const WideString& key,
                                  const WideString& defaultValue) {
    ReloadOutsideBatch();
    const int header = FindSection(section);
    if (header < 0) return defaultValue;
    const int end = EndOfSection(header);
    for (int i = header + 1; i < end; ++i)
        if (IsKeyLineOf(Line(i), key)) return GetValueOfLine(i);
    return defaultValue;
}

void TKVIniFile::WriteString(const WideString& section, const WideString& key,
                             const WideString& value) {
    ReloadOutsideBatch();
    // Names are cut like values: a line break in one would forge lines.
    const WideString keyName = FirstLineOf(key);
    const WideString sectionName = FirstLineOf(section);
    if (!IsWritableName(sectionName, keyName)) {
        TraceText(MakeTraceText(u"TKVIniFile", TTraceLevel::Error, u"WriteString",
                                u"name not writable - [" + sectionName + u"] " + keyName));
        return;
    }
    const WideString line = keyName + u"=" + FirstLineOf(value);
    const int header = FindSection(sectionName);
    if (header < 0) {
        FLines->Add(u"[" + sectionName + u"]");
        FLines->Add(line);
        return SaveOutsideBatch();
    }
    const int end = EndOfSection(header);
    for (int i = header + 1; i < end; ++i) {
        if (!IsKeyLineOf(Line(i), keyName)) continue;
        FLines->Put(i, line);
        return SaveOutsideBatch();
    }
    if (end == FLines->GetCount())
        FLines->Add(line);
    else // before the next header, keeping the blank line that parts the sections
        FLines->Insert(Line(end - 1).empty() ? end - 1 : end, line);
    SaveOutsideBatch();
}

void TKVIniFile::EraseSection(const WideString& section) {
    // Reloaded first like every other write, so that edits made meanwhile by
    // another program are not overwritten with the old lines.
    ReloadOutsideBatch();
    const int header = FindSection(section);
    if (header < 0) return;
    for (int count = EndOfSection(header) - header; count > 0; --count)
        FLines->Delete(header);
    SaveOutsideBatch();
}

void TKVIniFile::ReadSections(TKVList2<WideString>& list) {
    ReloadOutsideBatch();
    list.Clear();
    WideString name;
    for (int i = 0; i < FLines->GetCount(); ++i)
        if (IsHeader(Line(i), &name)) list.Add(name);
}

void TKVIniFile::ReadSection(const WideString& section, TKVList2<WideString>& list) {
    ReloadOutsideBatch();
    list.Clear();
    const int header = FindSection(section);
    if (header < 0) return;
    const int end = EndOfSection(header);
    WideString key;
    for (int i = header + 1; i < end; ++i)
        if (IsKeyLine(Line(i), &key) && !key.empty()) list.Add(key);
}

void TKVIniFile::ReadSectionValues(const WideString& section, TKVList2<WideString>& keys,
                                   TKVList2<WideString>& values) {
    ReloadOutsideBatch();
    keys.Clear();
    values.Clear();
    const int header = FindSection(section);
    if (header < 0) return;
    const int end = EndOfSection(header);
    std::unordered_set<WideString> seen;
    WideString key;
    for (int i = header + 1; i < end; ++i) {
        if (!IsKeyLine(Line(i), &key) || key.empty() || !seen.insert(key).second) continue;
        keys.Add(key);
        values.Add(GetValueOfLine(i));
    }
}

int TKVIniFile::FindSection(const WideString& section) const {
    for (int i = 0; i < FLines->GetCount(); ++i)
        if (IsHeaderOf(Line(i), section)) return i;
    return -1;
}

// The index of the next header after this one, or the line count.
int TKVIniFile::EndOfSection(int header) const {
    int i = header + 1;
    while (i < FLines->GetCount() && !IsHeader(Line(i)))
        ++i;
    return i;
}

WideString TKVIniFile::Line(int index) const {
    if (index < 0 || index >= FLines->GetCount()) return {};
    return FLines->Get(index);
}

WideString TKVIniFile::GetSectionOfLine(int index) const {
    WideString name;
    return IsHeader(Line(index), &name) ? name : WideString();
}

WideString TKVIniFile::GetKeyOfLine(int index) const {
    WideString key;
    return IsKeyLine(Line(index), &key) ? key : WideString();
}

WideString TKVIniFile::GetValueOfLine(int index) const {
    const WideString line = Line(index);
    const size_t equal = line.find(u'=');
    return equal == WideString::npos ? WideString() : line.substr(equal + 1);
}
