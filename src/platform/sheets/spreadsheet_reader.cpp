/*
 * Tells a spreadsheet's format from its first bytes, and for a zip from the entries in it, then
 * hands it to the matching reader and returns the gathered lines. The extension plays no part in
 * the reading: IsSpreadsheetFile looks at the name alone and never opens the file. Readers report
 * failure by throwing, and ReadSpreadsheetLines turns that into the error text.
 */
#include "platform/sheets/spreadsheet_reader.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <new>

#include "platform/rtl/utf.h"
#include "platform/sheets/ods_reader.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"
#include "platform/sheets/xls_reader.h"
#include "platform/sheets/xlsx_reader.h"
#include "platform/sheets/zip_archive.h"

namespace sheets {

namespace {

enum class TFileKind { Zip, Compound };

// What the file's first bytes say it is; refuses what is no spreadsheet.
TFileKind KindOf(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) throw TSheetError("the file does not exist");
    // Asked before fopen, since opening a named pipe to read would wait until something writes to
    // it.
    if (!S_ISREG(info.st_mode)) throw TSheetError("the name is not a file");
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw TSheetError("the file cannot be opened");
    unsigned char head[8] = {};
    size_t count = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    static const unsigned char compound[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (count == 8 && std::memcmp(head, compound, 8) == 0) {
        // The size is bounded here for the compound kind only, which ReadXlsSheet loads whole into
        // memory; it checks the bound again as it reads.
        if (uint64_t(info.st_size) > kMaxXlsBytes)
            throw TSheetError("the file is larger than " + std::to_string(kMaxXlsBytes >> 20) +
                              " MB: refused");
        return TFileKind::Compound;
    }
    // A zip starts with a local entry header (PK, 3, 4) or, when it has no entries, with its end
    // record (PK, 5, 6). An empty archive thus passes here and is refused in ReadPackage.
    if (count >= 4 && head[0] == 'P' && head[1] == 'K' && (head[2] == 3 || head[2] == 5))
        return TFileKind::Zip;
    if (count == 0) throw TSheetError("the file is empty");
    throw TSheetError("the file is not an .xls, .xlsx or .ods spreadsheet");
}

void ReadPackage(const std::string& path, TSheetLines& lines) {
    TZipArchive package(path);
    // The .xlsx entries are asked for first, so a package that also has content.xml is still read
    // as .xlsx.
    if (package.Has("_rels/.rels") || package.Has("xl/workbook.xml")) {
        ReadXlsxSheet(package, lines);
    } else if (package.Has("content.xml")) {
        ReadOdsSheet(package, lines);
    } else {
        throw TSheetError("the zip package is not an .xlsx or .ods spreadsheet");
    }
}

void ReadSheet(const WideString& path, TSheetLines& lines, TCodePageDecoder decoder) {
    std::string file = rtl::Utf16ToUtf8(path);
    if (KindOf(file) == TFileKind::Compound)
        ReadXlsSheet(file, lines, decoder);
    else
        ReadPackage(file, lines);
}

} // namespace

bool ReadSpreadsheetLines(const WideString& path, std::vector<WideString>& lines, WideString& error,
                          TCodePageDecoder decoder) {
    lines.clear();
    error.clear();
    try {
        TSheetLines sheet;
        ReadSheet(path, sheet, decoder);
        // The caller's lines are filled only once the whole sheet is read, so a failure midway
        // leaves none of its rows there.
        lines = sheet.Lines();
        return true;
    } catch (const TSheetError& failure) {
        error = rtl::Utf8ToUtf16(failure.what());
    } catch (const std::bad_alloc&) {
        error = u"not enough memory to read the file";
    }
    lines.clear();
    return false;
}

bool IsSpreadsheetFile(const WideString& path) {
    size_t dot = path.find_last_of(u'.');
    size_t separator = path.find_last_of(u"/\\");
    // A dot before the last separator belongs to a folder: "lists.xls/start" has no extension.
    if (dot == WideString::npos || (separator != WideString::npos && dot < separator)) return false;
    WideString extension = path.substr(dot + 1);
    // Only A to Z are lowered, so the answer does not depend on the locale.
    for (char16_t& unit : extension)
        if (unit >= u'A' && unit <= u'Z') unit = char16_t(unit - u'A' + u'a');
    return extension == u"xls" || extension == u"xlsx" || extension == u"ods";
}

} // namespace sheets
