// String-list files in their four forms (UTF-16LE and UTF-16BE with their
// marks, UTF-8 with its mark, Windows-1252 without one). The first byte of
// the input picks how the rest is read: bit 0 detects the mark (else the
// bytes are UTF-16LE), bit 1 reads the bytes from a file as well, bit 2 also
// loads them into a sorted list (bit 3: case counts), bit 4 also reads them
// through the 8-bit view in the code page of bits 5 and 6.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz_target.h"
#include "list_items.h"
#include "platform/rtl/streams.h"
#include "unicode/text/uc_exceptions.h"
#include "unicode/text/uc_string_list.h"
#include "unicode/text/wide_conversions.h"

namespace {

void Load(TUcStringList& list, const std::string& bytes, bool withBOM) {
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    list.LoadFromStream_BOM(stream, withBOM);
}

std::string Save(TUcStringList& list, bool withBOM) {
    TMemoryStream stream;
    list.SaveToStream_BOM(stream, withBOM);
    return std::string(static_cast<const char*>(stream.Memory()),
                       static_cast<size_t>(stream.Size()));
}

TUcStreamCharSet MarkOf(const std::string& bytes) {
    if (bytes.starts_with("\xFF\xFE")) return csUnicode;
    if (bytes.starts_with("\xFE\xFF")) return csUnicodeSwapped;
    if (bytes.starts_with("\xEF\xBB\xBF")) return csUtf8;
    return csAnsi;
}

bool HoldsLineEnd(const WideString& line) {
    return line.find_first_of(WideString{u'\r', u'\n', u'\u2028', u'\0'}) != WideString::npos;
}

void CheckFile(const std::string& bytes, const std::vector<WideString>& lines) {
    const std::string path = fuzz::WorkDirectory() + "/list.txt";
    fuzz::WriteFileBytes(path, bytes);
    TUcStringList list;
    list.LoadFromFile(std::filesystem::path(path).u16string());
    FUZZ_CHECK(fuzz::ListItems(list) == lines);
    FUZZ_CHECK(list.LastFileCharSet() == MarkOf(bytes));

    list.SaveToFile(std::filesystem::path(path).u16string());
    TUcStringList reloaded;
    reloaded.LoadFromFile(std::filesystem::path(path).u16string());
    FUZZ_CHECK(fuzz::ListItems(reloaded) == lines);
    FUZZ_CHECK(reloaded.LastFileCharSet() == csUnicode);
    FUZZ_CHECK(fuzz::WorkFiles() == std::vector<std::string>{"list.txt"});
}

// A sorted list holds the same lines, in order, and finds each of them.
void CheckSorted(const std::string& bytes, bool withBOM, bool caseSensitive,
                 std::vector<WideString> lines) {
    TUcStringList list;
    list.SetCaseSensitive(caseSensitive);
    list.SetDuplicates(dupAccept);
    list.SetSorted(true);
    Load(list, bytes, withBOM);
    std::vector<WideString> sorted = fuzz::ListItems(list);
    for (size_t i = 0; i + 1 < sorted.size(); ++i)
        FUZZ_CHECK(list.CompareStrings(sorted[i], sorted[i + 1]) <= 0);
    for (const WideString& line : sorted) {
        int index = -1;
        FUZZ_CHECK(list.Find(line, index) && list.CompareStrings(list.Get(index), line) == 0);
    }
    std::sort(lines.begin(), lines.end());
    std::sort(sorted.begin(), sorted.end());
    FUZZ_CHECK(sorted == lines);
}

// The 8-bit view reads the bytes in any code page (malformed UTF-7 raises
// its error); what it writes in that page reads back the same.
void CheckCodePage(const std::string& bytes, unsigned codePage) {
    TUcStringList list;
    TMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    try {
        list.AnsiStrings().LoadFromStreamEx(stream, codePage);
    } catch (const EUcGeneralError&) {
        FUZZ_CHECK(codePage == CP_UTF7);
        return;
    }
    const std::vector<WideString> lines = fuzz::ListItems(list);
    for (const WideString& line : lines)
        FUZZ_CHECK(!HoldsLineEnd(line));
    TMemoryStream saved;
    list.AnsiStrings().SaveToStreamEx(saved, codePage);
    saved.SetPosition(0);
    TUcStringList again;
    again.AnsiStrings().LoadFromStreamEx(saved, codePage);
    FUZZ_CHECK(fuzz::ListItems(again) == lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const bool withBOM = mode & 1;

    TUcStringList list;
    Load(list, bytes, withBOM);
    const std::vector<WideString> lines = fuzz::ListItems(list);
    for (const WideString& line : lines)
        FUZZ_CHECK(!HoldsLineEnd(line));
    for (int i = 0; i < list.GetCount(); ++i)
        FUZZ_CHECK(list.AnsiStrings().Get(i) == WideStringToStringEx(lines[i], CP_ACP));

    // Written always as FF FE, UTF-16LE, CR LF after every line.
    WideString text;
    for (const WideString& line : lines)
        text += line + u"\r\n";
    const std::string saved = Save(list, true);
    FUZZ_CHECK(saved == "\xFF\xFE" + WideStringToUCS2(text));

    TUcStringList reloaded;
    Load(reloaded, saved, true);
    FUZZ_CHECK(fuzz::ListItems(reloaded) == lines);
    TUcStringList bare;
    Load(bare, Save(list, false), false);
    FUZZ_CHECK(fuzz::ListItems(bare) == lines);

    if (withBOM && (mode & 2)) CheckFile(bytes, lines);
    if (mode & 4) CheckSorted(bytes, withBOM, mode & 8, lines);
    const unsigned codePages[] = {CP_ACP, CP_WINDOWS_1252, CP_UTF7, CP_UTF8};
    if (mode & 16) CheckCodePage(bytes, codePages[(mode >> 5) & 3]);
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    const std::string lines = "[Display]\r\nTitle=Slalom\nLast line\r";
    const std::string both = "\x07";
    return {
        both + lines,
        both + "\xFF\xFE" + fuzz::WideToBytes(u"Z\u00FCrich\r\nLine \u2028 two\r\n"),
        both + "\xFE\xFF" + std::string("\0A\0\r\0\n\x20\x13", 8),
        both + "\xEF\xBB\xBF" + "Caf\xC3\xA9\r\nbad \xC3 byte\r\n",
        "\x71" + std::string("Caf\xC3\xA9\r\n\xE2\x80\xA8"), // UTF-8 through the 8-bit view
        "\x51" + std::string("Hi +AGEAYgBj-\r\n+ZeVnLIqe-"), // UTF-7 through the 8-bit view
        both + "Windows-1252 \x80\x9F\xE9\r\n\r\n",
        both + "\xFF\xFE" + "odd",
        std::string(1, '\0') + fuzz::WideToBytes(u"no mark\r\nsecond"),
        both + std::string("NUL\0ends", 8),
    };
}
