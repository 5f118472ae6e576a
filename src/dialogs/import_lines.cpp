#include "dialogs/import_lines.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "foundation/file_utils.h"
#include "foundation/text_utils.h"
#include "platform/rtl/plain_numbers.h"
#include "platform/rtl/strings.h"
#include "platform/sheets/spreadsheet_reader.h"
#include "racedb/translation_store.h"
#include "unicode/text/uc_streams.h"
#include "unicode/text/uc_string_list.h"
#include "unicode/text/wide_conversions.h"

namespace {

// The line breaks the list's text splitting counts: CR LF, CR, LF, U+2028.
int64_t CountLineBreaks(const WideString& text) {
    int64_t breaks = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\0') break;
        if (c == u'\n' || c == u'\x2028') ++breaks;
        if (c == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')) ++breaks;
    }
    return breaks;
}

// A wide list whose text is refused, before it is split, when it has more
// lines than a table may have: a file of a million lines costs one pass.
class TBoundedLines : public TUcStringList {
public:
    void SetTextStr(const WideString& text) override {
        FTooMany = CountLineBreaks(text) > kMaxImportLines;
        if (!FTooMany) TUcStringList::SetTextStr(text);
        FTooMany = FTooMany || GetCount() > kMaxImportLines;
        if (FTooMany) Clear();
    }
    bool TooMany() const { return FTooMany; }

private:
    bool FTooMany = false;
};

WideString TooManyLines() {
    return GetMessageText("KVDialogImport", "TooManyLines", u"le tableau a plus de %d lignes");
}

TImportRead Refused(const WideString& error) { return TImportRead{false, false, error}; }

// The active sheet of a spreadsheet, its cells joined by TAB.
TImportRead ReadSpreadsheet(const WideString& path, TKVWideStringList& lines) {
    std::vector<WideString> rows;
    WideString error;
    // An Excel 5.0/95 workbook's texts through the code page it names.
    if (!sheets::ReadSpreadsheetLines(path, rows, error, &WindowsCodePageToWide))
        return Refused(error);
    if (rows.size() >= static_cast<size_t>(kMaxImportLines))
        return Refused(KVreplace(TooManyLines(), u"%d", rtl::IntToWide(kMaxImportLines)));
    for (const WideString& row : rows)
        lines.Add(row);
    return TImportRead{true, true, {}};
}

// The lines of a file read as they stand, cut where the list cuts its text
// (a NUL ends it): line i is the bytes of the list's line i.
std::vector<AnsiString> LinesOfBytes(const WideString& path) {
    TUcFileStream stream(path, fmOpenRead | fmShareDenyWrite);
    std::vector<AnsiString> lines;
    rtl::ForEachTextLine(ReadStreamRest(stream),
                         [&](const AnsiString& line) { lines.push_back(line); });
    return lines;
}

TImportRead TakeLines(const TBoundedLines& source, TKVWideStringList& lines) {
    lines.Clear();
    if (source.TooMany())
        return Refused(KVreplace(TooManyLines(), u"%d", rtl::IntToWide(kMaxImportLines)));
    for (int i = 0; i < source.GetCount(); ++i)
        lines.Add(source.Get(i));
    return TImportRead{true, false, {}};
}

} // namespace

TImportRead ReadImportFile(const WideString& path, TKVWideStringList& lines) {
    lines.Clear();
    std::error_code failure;
    const auto size = std::filesystem::file_size(std::filesystem::path(path), failure);
    if (failure)
        return Refused(
            GetMessageText("KVDialogImport", "Unreadable", u"le fichier ne peut pas être lu"));
    if (size > static_cast<uintmax_t>(kMaxImportBytes))
        return Refused(
            KVreplace(GetMessageText("KVDialogImport", "TooLarge", u"le fichier dépasse %d Mo"),
                      u"%d", rtl::IntToWide(kMaxImportBytes >> 20)));
    if (sheets::IsSpreadsheetFile(path)) return ReadSpreadsheet(path, lines);
    TBoundedLines read;
    std::vector<AnsiString> bytes;
    try {
        read.LoadFromFile(path);
        if (read.LastFileCharSet() == csAnsi && !read.TooMany()) bytes = LinesOfBytes(path);
    } catch (...) {
        return Refused(
            GetMessageText("KVDialogImport", "Unreadable", u"le fichier ne peut pas être lu"));
    }
    TImportRead taken = TakeLines(read, lines);
    // The bytes only when they match the lines: the file may change between
    // the two readings.
    if (taken.Ok && static_cast<int>(bytes.size()) == lines.Count())
        taken.LineBytes = std::move(bytes);
    return taken;
}

TImportRead SplitImportText(const WideString& text, TKVWideStringList& lines) {
    TBoundedLines read;
    read.SetTextStr(text);
    return TakeLines(read, lines);
}

namespace {

// The pieces of a line between its separators, kImportColumns - 1 at most,
// the line cut at its first CR.
template <typename Text>
std::vector<Text> ImportPieces(const Text& line, typename Text::value_type separator) {
    const Text text = line.substr(0, line.find(typename Text::value_type('\r')));
    std::vector<Text> pieces;
    size_t start = 0;
    while (static_cast<int>(pieces.size()) < kImportColumns - 1) {
        const size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == Text::npos ? end : end - start));
        if (end == Text::npos) break;
        start = end + 1;
    }
    return pieces;
}

// One piece of 8-bit text: the delimiter dropped at its ends, decoded from
// UTF-8 or from the system's code page, the blanks at both ends removed.
WideString EightBitField(const AnsiString& piece, const AnsiString& sep, const AnsiString& quote,
                         int codage) {
    const AnsiString bytes = GetField(piece, 1, sep, quote);
    return codage == icUtf8 ? TrimLeftWideText(TrimRightWideText(Utf8ToWide(bytes)))
                            : FromDefaultCodePage(TrimLeftText(TrimRightText(bytes)));
}

} // namespace

std::vector<WideString> SplitImportFields(const WideString& line, char16_t separator,
                                          bool delimited, int codage, const AnsiString* bytes) {
    std::vector<WideString> fields;
    if (codage < icUnicode || codage > icAnsi) return fields;
    const WideString sep(1, separator);
    const WideString quote = delimited ? u"\"" : u"";
    if (codage == icUtf8 && bytes) {
        // The separators are ASCII: in UTF-8 such a byte is never part of a letter.
        for (const AnsiString& piece : ImportPieces(*bytes, static_cast<char>(separator)))
            fields.push_back(EightBitField(piece, WideToUtf8(sep), WideToUtf8(quote), codage));
        return fields;
    }
    for (const WideString& piece : ImportPieces(line, separator)) {
        if (codage == icUnicode)
            fields.push_back(
                TrimLeftWideText(TrimRightWideText(GetWideField(piece, 1, sep, quote))));
        else
            fields.push_back(EightBitField(ToDefaultCodePage(piece), ToDefaultCodePage(sep),
                                           ToDefaultCodePage(quote), codage));
    }
    return fields;
}
