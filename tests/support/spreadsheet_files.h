#pragma once
// Spreadsheet files made by code for the tests and fuzz targets of the
// spreadsheet readers and the table import: .xlsx and .ods packages written
// with libzip from plain XML text, and .xls workbooks (BIFF8 records in a
// compound file) written byte by byte. One table of rows gives the same
// sheet in all three formats.
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/plain_numbers.h"

namespace testsupport {

// ---- zip packages ----------------------------------------------------------

using TZipEntries = std::vector<std::pair<std::string, std::string>>; // name, bytes

// Writes the entries as a zip package (deflated, or stored when `store`).
inline void WriteZip(const std::string& path, const TZipEntries& entries, bool store = false) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) throw std::runtime_error("zip_open failed");
    for (const auto& [name, bytes] : entries) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_int64_t index =
            source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) : -1;
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add failed");
        }
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("zip_close failed");
    }
}

inline std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

// ---- .xlsx -----------------------------------------------------------------

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kSpreadsheetNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelationNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The cell styles of XlsxStyles: s="1" h:mm:ss, "2" hh:mm:ss.00, "3" a date
// (built-in 14), "4" dd/mm/yyyy hh:mm, "5" [h]:mm:ss, "6" 0.00.
inline std::string XlsxStyles() {
    return std::string(kXmlHead) + "<styleSheet xmlns=\"" + kSpreadsheetNs +
           "\"><numFmts count=\"4\">"
           "<numFmt numFmtId=\"164\" formatCode=\"hh:mm:ss.00\"/>"
           "<numFmt numFmtId=\"165\" formatCode=\"dd/mm/yyyy\\ hh:mm\"/>"
           "<numFmt numFmtId=\"166\" formatCode=\"[h]:mm:ss\"/>"
           "<numFmt numFmtId=\"167\" formatCode=\"0.00\"/></numFmts>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"7\"><xf numFmtId=\"0\"/><xf numFmtId=\"21\" applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/>"
           "<xf numFmtId=\"167\"/></cellXfs></styleSheet>";
}

inline std::string XlsxSharedStrings(const std::vector<std::string>& strings) {
    std::string xml = std::string(kXmlHead) + "<sst xmlns=\"" + kSpreadsheetNs + "\" count=\"" +
                      std::to_string(strings.size()) + "\">";
    for (const std::string& text : strings)
        xml += "<si><t xml:space=\"preserve\">" + XmlEscape(text) + "</t></si>";
    return xml + "</sst>";
}

// A workbook package around the sheet's <sheetData> content (rows of <c>
// elements); the shared strings and styles parts when not empty.
inline TZipEntries XlsxEntries(const std::string& sheetData, const std::string& sharedStrings,
                               const std::string& styles = XlsxStyles()) {
    std::string types =
        std::string(kXmlHead) +
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    std::string rootRels =
        std::string(kXmlHead) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        kRelationNs + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    // The first sheet's part is not sheet1.xml: the relationships choose it.
    std::string workbook =
        std::string(kXmlHead) + "<workbook xmlns=\"" + kSpreadsheetNs + "\" xmlns:r=\"" +
        kRelationNs +
        "\"><workbookPr/><sheets><sheet name=\"Départs\" sheetId=\"1\" r:id=\"rId7\"/>"
        "<sheet name=\"Autre\" sheetId=\"2\" r:id=\"rId1\"/></sheets></workbook>";
    std::string workbookRels =
        std::string(kXmlHead) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        kRelationNs +
        "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
        "<Relationship Id=\"rId7\" Type=\"" +
        kRelationNs +
        "/worksheet\" Target=\"/xl/worksheets/first.xml\"/>"
        "<Relationship Id=\"rId8\" Type=\"" +
        kRelationNs +
        "/sharedStrings\" Target=\"sharedStrings.xml\"/>"
        "<Relationship Id=\"rId9\" Type=\"" +
        kRelationNs + "/styles\" Target=\"styles.xml\"/></Relationships>";
    std::string other = std::string(kXmlHead) + "<worksheet xmlns=\"" + kSpreadsheetNs +
                        "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>second "
                        "sheet</t></is></c></row>"
                        "</sheetData></worksheet>";
    std::string sheet = std::string(kXmlHead) + "<worksheet xmlns=\"" + kSpreadsheetNs +
                        "\"><sheetData>" + sheetData + "</sheetData></worksheet>";
    TZipEntries entries = {
        {"[Content_Types].xml", types},      {"_rels/.rels", rootRels},
        {"xl/workbook.xml", workbook},       {"xl/_rels/workbook.xml.rels", workbookRels},
        {"xl/worksheets/sheet1.xml", other}, {"xl/worksheets/first.xml", sheet}};
    if (!sharedStrings.empty()) entries.push_back({"xl/sharedStrings.xml", sharedStrings});
    if (!styles.empty()) entries.push_back({"xl/styles.xml", styles});
    return entries;
}

// The package with its workbook saved on the sheet at that position of the
// sheet list (XlsxEntries' second sheet is 1).
inline TZipEntries WithActiveTab(TZipEntries entries, const std::string& tab) {
    for (auto& [name, bytes] : entries)
        if (name == "xl/workbook.xml")
            bytes.replace(bytes.find("<sheets>"), 0,
                          "<bookViews><workbookView activeTab=\"" + tab + "\"/></bookViews>");
    return entries;
}

// ---- .ods ------------------------------------------------------------------

constexpr const char* kOdsNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " office:version=\"1.2\"";

// The cell styles of OdsAutomaticStyles: "ceTime" hh:mm:ss, "ceHundredths"
// hh:mm:ss.00, "ceDate" dd/mm/yyyy, "ceStamp" a date with hours and minutes;
// "ceChild" inherits "ceTime".
inline std::string OdsAutomaticStyles() {
    return "<number:time-style style:name=\"N1\"><number:hours "
           "number:style=\"long\"/><number:text>:</number:text>"
           "<number:minutes number:style=\"long\"/><number:text>:</number:text>"
           "<number:seconds number:style=\"long\"/></number:time-style>"
           "<number:time-style "
           "style:name=\"N2\"><number:hours/><number:text>:</number:text><number:minutes/>"
           "<number:text>:</number:text><number:seconds "
           "number:decimal-places=\"2\"/></number:time-style>"
           "<number:date-style "
           "style:name=\"N3\"><number:day/><number:text>/</number:text><number:month/>"
           "<number:text>/</number:text><number:year/></number:date-style>"
           "<number:date-style "
           "style:name=\"N4\"><number:day/><number:text>/</number:text><number:month/>"
           "<number:text>/</number:text><number:year/><number:text> </number:text><number:hours/>"
           "<number:text>:</number:text><number:minutes/></number:date-style>"
           "<style:style style:name=\"ceTime\" style:family=\"table-cell\" "
           "style:data-style-name=\"N1\"/>"
           "<style:style style:name=\"ceHundredths\" style:family=\"table-cell\" "
           "style:data-style-name=\"N2\"/>"
           "<style:style style:name=\"ceDate\" style:family=\"table-cell\" "
           "style:data-style-name=\"N3\"/>"
           "<style:style style:name=\"ceStamp\" style:family=\"table-cell\" "
           "style:data-style-name=\"N4\"/>"
           "<style:style style:name=\"ceChild\" style:family=\"table-cell\" "
           "style:parent-style-name=\"ceTime\"/>";
}

// A spreadsheet package around the first table's content (columns and rows);
// a second table follows it.
inline TZipEntries OdsEntries(const std::string& tableContent,
                              const std::string& automaticStyles = OdsAutomaticStyles()) {
    std::string content =
        std::string(kXmlHead) + "<office:document-content" + kOdsNamespaces +
        "><office:automatic-styles>" + automaticStyles +
        "</office:automatic-styles><office:body><office:spreadsheet>"
        "<table:table table:name=\"Départs\">" +
        tableContent +
        "</table:table><table:table table:name=\"Autre\"><table:table-row><table:table-cell "
        "office:value-type=\"string\"><text:p>second sheet</text:p></table:table-cell>"
        "</table:table-row></table:table></office:spreadsheet></office:body>"
        "</office:document-content>";
    std::string manifest =
        std::string(kXmlHead) +
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
        "<manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml", content},
            {"META-INF/manifest.xml", manifest}};
}

// The package with settings.xml naming its active table (OdsEntries' second
// table is "Autre"), as the first view's "ActiveTable".
inline TZipEntries WithActiveTable(TZipEntries entries, const std::string& table) {
    entries.push_back(
        {"settings.xml",
         std::string(kXmlHead) +
             "<office:document-settings"
             " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
             " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\""
             " office:version=\"1.2\"><office:settings>"
             "<config:config-item-set config:name=\"ooo:view-settings\">"
             "<config:config-item-map-indexed config:name=\"Views\"><config:config-item-map-entry>"
             "<config:config-item config:name=\"ViewId\" config:type=\"string\">view1"
             "</config:config-item><config:config-item-map-named config:name=\"Tables\">"
             "<config:config-item-map-entry config:name=\"Départs\"><config:config-item "
             "config:name=\"CursorPositionX\" config:type=\"int\">0</config:config-item>"
             "</config:config-item-map-entry></config:config-item-map-named>"
             "<config:config-item config:name=\"ActiveTable\" config:type=\"string\">" +
             XmlEscape(table) +
             "</config:config-item></config:config-item-map-entry>"
             "</config:config-item-map-indexed></config:config-item-set>"
             "</office:settings></office:document-settings>"});
    return entries;
}

// ---- .xls (BIFF8 in a compound file) ---------------------------------------

// The cell formats of XlsRecords' XF list: 0 general, 1 h:mm:ss (built-in
// 21), 2 a date (built-in 14), 3 hh:mm:ss (a FORMAT record of its own).
class TXlsWriter {
public:
    enum TXf : uint16_t { General = 0, Time = 1, Date = 2, CustomTime = 3 };

    void Text(uint16_t row, uint16_t column, const std::string& utf8) {
        auto found = FStringIndex.find(utf8);
        uint32_t index = found != FStringIndex.end() ? found->second : uint32_t(FStrings.size());
        if (found == FStringIndex.end()) FStrings.push_back(utf8), FStringIndex[utf8] = index;
        std::string body = Cell(row, column, General);
        Put32(body, index);
        Record(FCells, 0x00FD, body);
        Extend(row, column);
    }
    void Number(uint16_t row, uint16_t column, double value, uint16_t xf = General) {
        std::string body = Cell(row, column, xf);
        PutDouble(body, value);
        Record(FCells, 0x0203, body);
        Extend(row, column);
    }
    // A formula cell whose cached result is the number (the formula: =1+1).
    void Formula(uint16_t row, uint16_t column, double cached) {
        std::string body = Cell(row, column, General);
        PutDouble(body, cached);
        Put16(body, 0);
        Put32(body, 0);
        std::string tokens = {'\x1E', '\x01', '\x00', '\x1E', '\x01', '\x00', '\x03'};
        Put16(body, uint16_t(tokens.size()));
        body += tokens;
        Record(FCells, 0x0006, body);
        Extend(row, column);
    }
    // The last row (or column) the DIMENSIONS record claims, beyond the cells.
    void ClaimDimensions(uint32_t rows, uint16_t columns) { FRows = rows, FColumns = columns; }

    // The workbook stream: globals, then the one sheet.
    std::string Stream() const {
        std::string globals;
        Record(globals, 0x0809, Bof(0x0005));
        Record(globals, 0x0042, Bytes16(1200)); // CODEPAGE: UTF-16
        Record(globals, 0x0022, Bytes16(0));    // DATEMODE: 1900
        for (int i = 0; i < 5; ++i)
            Record(globals, 0x0031, Font());
        std::string format;
        Put16(format, 164);
        AppendUnicode(format, "hh:mm:ss");
        Record(globals, 0x041E, format);
        for (int i = 0; i < 15; ++i)
            Record(globals, 0x00E0, Xf(0, true));
        for (uint16_t id : {uint16_t(0), uint16_t(21), uint16_t(14), uint16_t(164)})
            Record(globals, 0x00E0, Xf(id, false));
        std::string sst;
        Put32(sst, uint32_t(FStrings.size()));
        Put32(sst, uint32_t(FStrings.size()));
        for (const std::string& text : FStrings)
            AppendUnicode(sst, text);
        Record(globals, 0x00FC, sst);
        size_t boundSheetAt = globals.size();
        std::string boundSheet(4, '\0');
        boundSheet += std::string("\x00\x00", 2);
        boundSheet += char(6), boundSheet += char(0), boundSheet += "Sheet1";
        Record(globals, 0x0085, boundSheet);
        Record(globals, 0x000A, "");
        uint32_t sheetAt = uint32_t(globals.size());
        std::memcpy(&globals[boundSheetAt + 4], &sheetAt, 4);
        std::string sheet;
        Record(sheet, 0x0809, Bof(0x0010));
        std::string dimensions;
        Put32(dimensions, 0), Put32(dimensions, FRows), Put16(dimensions, 0),
            Put16(dimensions, FColumns);
        Put16(dimensions, 0);
        Record(sheet, 0x0200, dimensions);
        sheet += FCells;
        Record(sheet, 0x000A, "");
        return globals + sheet;
    }

private:
    static void Put16(std::string& out, uint16_t value) {
        out += char(value & 0xFF), out += char(value >> 8);
    }
    static void Put32(std::string& out, uint32_t value) {
        Put16(out, uint16_t(value & 0xFFFF)), Put16(out, uint16_t(value >> 16));
    }
    static void PutDouble(std::string& out, double value) {
        char bytes[8];
        std::memcpy(bytes, &value, 8);
        out.append(bytes, 8);
    }
    static std::string Bytes16(uint16_t value) {
        std::string out;
        Put16(out, value);
        return out;
    }
    static void Record(std::string& out, uint16_t type, const std::string& body) {
        Put16(out, type), Put16(out, uint16_t(body.size()));
        out += body;
    }
    static std::string Bof(uint16_t kind) {
        std::string body;
        Put16(body, 0x0600), Put16(body, kind), Put16(body, 0x0DBB), Put16(body, 0x07CC);
        Put32(body, 0), Put32(body, 0x00000006);
        return body;
    }
    static std::string Font() {
        std::string body;
        Put16(body, 200), Put16(body, 0), Put16(body, 0x7FFF), Put16(body, 400), Put16(body, 0);
        body += char(0), body += char(0), body += char(0), body += char(0);
        body += char(5), body += char(0);
        body += "Arial";
        return body;
    }
    static std::string Xf(uint16_t format, bool style) {
        std::string body;
        Put16(body, 0), Put16(body, format), Put16(body, style ? 0xFFF5 : 0x0001);
        Put16(body, 0x0020), Put16(body, 0), Put32(body, 0), Put32(body, 0), Put16(body, 0x20C0);
        return body;
    }
    // Latin-1 text as 8-bit characters, anything else as UTF-16LE.
    static void AppendUnicode(std::string& out, const std::string& utf8) {
        std::u16string wide;
        for (size_t i = 0; i < utf8.size();) {
            unsigned char c = utf8[i];
            char32_t code = c;
            size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            if (length > 1) code = c & (0x7F >> length);
            for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
                code = (code << 6) | (utf8[i + k] & 0x3F);
            i += length;
            if (code >= 0x10000) {
                code -= 0x10000;
                wide += char16_t(0xD800 + (code >> 10)), wide += char16_t(0xDC00 + (code & 0x3FF));
            } else {
                wide += char16_t(code);
            }
        }
        bool high = false;
        for (char16_t unit : wide)
            high = high || unit > 0xFF;
        Put16(out, uint16_t(wide.size()));
        out += char(high ? 1 : 0);
        for (char16_t unit : wide) {
            if (high)
                Put16(out, unit);
            else
                out += char(unit);
        }
    }
    std::string Cell(uint16_t row, uint16_t column, uint16_t xf) const {
        std::string body;
        Put16(body, row), Put16(body, column), Put16(body, uint16_t(15 + xf));
        return body;
    }
    void Extend(uint16_t row, uint16_t column) {
        FRows = std::max<uint32_t>(FRows, uint32_t(row) + 1);
        FColumns = std::max<uint16_t>(FColumns, uint16_t(column + 1));
    }

    std::string FCells;
    std::vector<std::string> FStrings;
    std::map<std::string, uint32_t> FStringIndex;
    uint32_t FRows = 0;
    uint16_t FColumns = 0;
};

// A compound file (version 3, 512-byte sectors) holding one stream, named
// "Workbook" unless named otherwise; the stream is padded to 4,096 bytes so it lives in ordinary
// sectors, not in the mini stream.
inline std::string CompoundFile(std::string stream, const std::u16string& name = u"Workbook") {
    if (stream.size() < 4096) stream.resize(4096, '\0');
    stream.resize((stream.size() + 511) / 512 * 512, '\0');
    uint32_t sectors = uint32_t(stream.size() / 512);
    if (sectors > 126) throw std::runtime_error("workbook stream too large for one FAT sector");
    auto put32 = [](std::string& out, size_t at, uint32_t value) {
        std::memcpy(&out[at], &value, 4);
    };
    auto put16 = [](std::string& out, size_t at, uint16_t value) {
        std::memcpy(&out[at], &value, 2);
    };
    const uint32_t endOfChain = 0xFFFFFFFE, freeSector = 0xFFFFFFFF, noStream = 0xFFFFFFFF;
    std::string header(512, '\0');
    const unsigned char signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(&header[0], signature, 8);
    put16(header, 24, 0x003E), put16(header, 26, 0x0003), put16(header, 28, 0xFFFE);
    put16(header, 30, 9), put16(header, 32, 6);
    put32(header, 44, 1);          // one FAT sector
    put32(header, 48, 1);          // the directory in sector 1
    put32(header, 56, 4096);       // mini stream cutoff
    put32(header, 60, endOfChain); // no mini FAT
    put32(header, 68, endOfChain); // no DIFAT sector
    put32(header, 76, 0);          // the FAT in sector 0
    for (size_t i = 1; i < 109; ++i)
        put32(header, 76 + 4 * i, freeSector);
    std::string fat(512, '\0');
    for (size_t i = 0; i < 128; ++i)
        put32(fat, 4 * i, freeSector);
    put32(fat, 0, 0xFFFFFFFD);
    put32(fat, 4, endOfChain);
    for (uint32_t i = 0; i < sectors; ++i)
        put32(fat, 4 * (2 + i), i + 1 < sectors ? 3 + i : endOfChain);
    std::string directory(512, '\0');
    auto entry = [&](size_t slot, const std::u16string& entryName, uint8_t type, uint32_t child,
                     uint32_t start, uint32_t size) {
        size_t at = slot * 128;
        for (size_t i = 0; i < entryName.size(); ++i)
            put16(directory, at + 2 * i, uint16_t(entryName[i]));
        put16(directory, at + 64, uint16_t(entryName.empty() ? 0 : 2 * (entryName.size() + 1)));
        directory[at + 66] = char(type);
        directory[at + 67] = char(1);
        put32(directory, at + 68, noStream), put32(directory, at + 72, noStream);
        put32(directory, at + 76, child);
        put32(directory, at + 116, start), put32(directory, at + 120, size);
    };
    entry(0, u"Root Entry", 5, 1, endOfChain, 0);
    entry(1, name, 2, noStream, 2, uint32_t(stream.size()));
    entry(2, u"", 0, noStream, 0, 0);
    entry(3, u"", 0, noStream, 0, 0);
    return header + fat + directory + stream;
}

// ---- one table in all three formats ----------------------------------------

struct TSheetCell {
    enum TKind { Empty, String, Number, Time };
    TKind Kind = Empty;
    std::string Text; // String: UTF-8
    double Value = 0; // Number: the number; Time: seconds of the day
};
using TSheetRows = std::vector<std::vector<TSheetCell>>;

inline TSheetCell TextCell(std::string text) { return {TSheetCell::String, std::move(text), 0}; }
inline TSheetCell NumberCell(double value) { return {TSheetCell::Number, "", value}; }
inline TSheetCell TimeCell(int hours, int minutes, int seconds) {
    return {TSheetCell::Time, "", double(hours * 3600 + minutes * 60 + seconds)};
}

// A start list: a header line, then bibs, names and start times (hh:mm:ss);
// a gap row and a bib written as text. Read as TAB lines it gives
// StartListLines().
inline TSheetRows StartListRows() {
    return {{TextCell("Dossard"), TextCell("Nom"), TextCell("Départ")},
            {NumberCell(12), TextCell("Durand Léa"), TimeCell(10, 1, 23)},
            {NumberCell(7), TextCell("Müller Jörg"), TimeCell(10, 2, 0)},
            {},
            {TextCell("101"), TextCell("Ødegård Kari"), TimeCell(10, 2, 30)},
            {NumberCell(5), {}, TimeCell(9, 59, 59)}};
}

inline std::vector<std::u16string> StartListLines() {
    return {u"Dossard\tNom\tDépart",        u"12\tDurand Léa\t10:01:23",
            u"7\tMüller Jörg\t10:02:00",    u"",
            u"101\tØdegård Kari\t10:02:30", u"5\t\t09:59:59"};
}

// With a point, as the files store it, whatever the process's locale.
inline std::string NumberXml(double value) { return rtl::GeneralText(value, 17); }

// The rows as the first sheet of XlsxEntries.
inline TZipEntries XlsxEntriesOf(const TSheetRows& rows) {
    std::vector<std::string> strings;
    std::string data;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].empty()) continue;
        data += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const TSheetCell& cell = rows[r][c];
            std::string ref = std::string(1, char('A' + c)) + std::to_string(r + 1);
            if (cell.Kind == TSheetCell::String) {
                data += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(strings.size()) +
                        "</v></c>";
                strings.push_back(cell.Text);
            } else if (cell.Kind == TSheetCell::Number) {
                data += "<c r=\"" + ref + "\"><v>" + NumberXml(cell.Value) + "</v></c>";
            } else if (cell.Kind == TSheetCell::Time) {
                data +=
                    "<c r=\"" + ref + "\" s=\"1\"><v>" + NumberXml(cell.Value / 86400) + "</v></c>";
            }
        }
        data += "</row>";
    }
    return XlsxEntries(data, XlsxSharedStrings(strings));
}

inline void WriteXlsx(const std::string& path, const TSheetRows& rows) {
    WriteZip(path, XlsxEntriesOf(rows));
}

// The rows on the workbook's second sheet, the one it was saved on; its first
// sheet holds "second sheet".
inline void WriteXlsxSavedOnSecondSheet(const std::string& path, const TSheetRows& rows) {
    TZipEntries entries = WithActiveTab(XlsxEntriesOf(rows), "1");
    std::string* parts[2] = {};
    for (auto& [name, bytes] : entries) {
        if (name == "xl/worksheets/first.xml") parts[0] = &bytes;
        if (name == "xl/worksheets/sheet1.xml") parts[1] = &bytes;
    }
    std::swap(*parts[0], *parts[1]);
    WriteZip(path, entries);
}

inline void WriteOds(const std::string& path, const TSheetRows& rows) {
    std::string table = "<table:table-column table:number-columns-repeated=\"3\"/>";
    for (const auto& row : rows) {
        table += "<table:table-row>";
        for (const TSheetCell& cell : row) {
            if (cell.Kind == TSheetCell::String) {
                table += "<table:table-cell office:value-type=\"string\"><text:p>" +
                         XmlEscape(cell.Text) + "</text:p></table:table-cell>";
            } else if (cell.Kind == TSheetCell::Number) {
                table += "<table:table-cell office:value-type=\"float\" office:value=\"" +
                         NumberXml(cell.Value) + "\"><text:p>" + NumberXml(cell.Value) +
                         "</text:p></table:table-cell>";
            } else if (cell.Kind == TSheetCell::Time) {
                int seconds = int(cell.Value);
                char iso[40], shown[20];
                std::snprintf(iso, sizeof iso, "PT%02dH%02dM%02dS", seconds / 3600,
                              seconds / 60 % 60, seconds % 60);
                std::snprintf(shown, sizeof shown, "%02d:%02d:%02d", seconds / 3600,
                              seconds / 60 % 60, seconds % 60);
                table += "<table:table-cell table:style-name=\"ceTime\" office:value-type=\"time\" "
                         "office:time-value=\"" +
                         std::string(iso) + "\"><text:p>" + shown + "</text:p></table:table-cell>";
            } else {
                table += "<table:table-cell/>";
            }
        }
        table += "<table:table-cell table:number-columns-repeated=\"1021\"/></table:table-row>";
    }
    table += "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
             "table:number-columns-repeated=\"1024\"/></table:table-row>";
    WriteZip(path, OdsEntries(table));
}

inline std::string XlsBytes(const TSheetRows& rows) {
    TXlsWriter writer;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const TSheetCell& cell = rows[r][c];
            if (cell.Kind == TSheetCell::String)
                writer.Text(uint16_t(r), uint16_t(c), cell.Text);
            else if (cell.Kind == TSheetCell::Number)
                writer.Number(uint16_t(r), uint16_t(c), cell.Value);
            else if (cell.Kind == TSheetCell::Time)
                writer.Number(uint16_t(r), uint16_t(c), cell.Value / 86400, TXlsWriter::Time);
        }
    return CompoundFile(writer.Stream());
}

inline void WriteXls(const std::string& path, const TSheetRows& rows) {
    std::ofstream(path, std::ios::binary) << XlsBytes(rows);
}

} // namespace testsupport
