#pragma once
// TKVIniFile: an ini file held in memory as wide lines and written back whole,
// as UTF-16LE with the byte-order mark FF FE and CR LF after every line.
//
// Lines are section headers ("[name]", anything after the first "]" being
// ignored), key lines ("key=value", the key being everything before the
// first "=") and other lines, which reads skip and writes keep. Nothing is
// trimmed; keys and sections compare exactly, case included.
//
// Other programs may edit the file: outside an update batch every read and
// write first reloads the file when its stamp (last-write and change times to
// the nanosecond, size, inode) changed, and every write saves at once. Saves replace the file
// atomically. A batch reloads once when it begins and saves once at its end, when something
// changed; cancelling it reads the file again. Load and save failures are traced
// ("TKVIniFile Error (Load) : <why>") and go no further: the object keeps its
// lines and stays usable.
#include <array>
#include <cstdint>
#include <memory>

#include "foundation/kv_list.h"
#include "platform/rtl/string_types.h"

class TUcStringList;

// 8-bit values (the UTF-8 bytes of the race database's texts, its keys and
// section names) kept in an ini file one character per byte, through
// Windows-1252 whatever the system's 8-bit page: a model or a filter list
// reads the same on a board of any language, and after its language changes.
WideString IniTextOfBytes(const AnsiString& bytes);
AnsiString IniBytesOfText(const WideString& text);

class TKVIniFile {
public:
    // A name without a directory is taken in the start directory. A missing
    // file is created empty (its two byte-order-mark bytes).
    explicit TKVIniFile(const WideString& fileName);
    TKVIniFile(const TKVIniFile&) = delete;
    TKVIniFile& operator=(const TKVIniFile&) = delete;
    // The file is not saved.
    virtual ~TKVIniFile();

    bool IsOpen() const { return FOpen; }
    void Reload();
    void Save();

    void BeginUpdate();
    void EndUpdate();
    void CancelUpdate() noexcept;
    bool IsInUpdate() const { return FInUpdate; }

    WideString ReadString(const WideString& section, const WideString& key,
                          const WideString& defaultValue);
    // Only the first line of a value, a key and a section name is kept, with
    // a warning trace, so that the file reloads to what the object holds. A
    // key holding "=" or starting with "[", or a section name holding "]",
    // would read back as another line: it is refused with an error trace.
    void WriteString(const WideString& section, const WideString& key, const WideString& value);
    void EraseSection(const WideString& section);
    void ReadSections(TKVList2<WideString>& list);
    void ReadSection(const WideString& section, TKVList2<WideString>& list);
    // The key lines of that section in one pass, in file order: each key
    // (empty ones skipped) and its value, a key met again keeping the value
    // ReadString gives, its first.
    void ReadSectionValues(const WideString& section, TKVList2<WideString>& keys,
                           TKVList2<WideString>& values);

    // The index of the first header of that name, -1 when none; no reload.
    int FindSection(const WideString& section) const;
    // The name of a header line, the key of a key line, the text after the
    // first "=" of any line; "" when the line has none.
    WideString GetSectionOfLine(int index) const;
    WideString GetKeyOfLine(int index) const;
    WideString GetValueOfLine(int index) const;

private:
    bool LoadLines();
    void ReloadOutsideBatch();
    void SaveOutsideBatch();
    int EndOfSection(int header) const;
    WideString Line(int index) const;

    WideString FFileName;
    std::unique_ptr<TUcStringList> FLines;
    bool FOpen = true;
    // The file's stamp at the last load or save; all -1 when it was missing.
    std::array<int64_t, 6> FFileStamp{};
    bool FInUpdate = false;
    bool FModified = false;
};
