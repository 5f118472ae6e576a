#pragma once
// Spreadsheet files made by code for the tests and fuzz targets of the
// spreadsheet readers and the table import: .xlsx and .ods packages written
// with libzip from plain XML text, and .xls workbooks (BIFF8 records in a
// compound file, xls_files.h) written byte by byte. One table of rows gives
// the same sheet in all three formats.
#include <zip.h>

#include <algorithm>
#include <cmath>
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
#include "support/xls_files.h"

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

// The text `count` times over.
inline std::string Repeated(const std::string& text, size_t count) {
    std::string repeated;
    repeated.reserve(text.size() * count);
    for (size_t i = 0; i < count; ++i)
        repeated += text;
    return repeated;
}

// `count` elements of that name, each within the one before, `inside` the last.
inline std::string Nested(const std::string& name, size_t count, const std::string& inside = "") {
    return Repeated("<" + name + ">", count) + inside + Repeated("</" + name + ">", count);
}

// ---- .xlsx -----------------------------------------------------------------

constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kSpreadsheetNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelationNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The cell styles of XlsxStyles: s="1" h:mm:ss, "2" hh:mm:ss.00, "3" a date
// (built-in 14), "4" dd/mm/yyyy hh:mm, "5" [h]:mm:ss, "6" 0.00, "7"
// "TRUE";"TRUE";"FALSE" (a free office suite's for a boolean result).
inline std::string XlsxStyles() {
    return std::string(kXmlHead) + "<styleSheet xmlns=\"" + kSpreadsheetNs +
           "\"><numFmts count=\"5\">"
           "<numFmt numFmtId=\"164\" formatCode=\"hh:mm:ss.00\"/>"
           "<numFmt numFmtId=\"165\" formatCode=\"dd/mm/yyyy\\ hh:mm\"/>"
           "<numFmt numFmtId=\"166\" formatCode=\"[h]:mm:ss\"/>"
           "<numFmt numFmtId=\"167\" formatCode=\"0.00\"/>"
           "<numFmt numFmtId=\"168\" "
           "formatCode=\"&quot;TRUE&quot;;&quot;TRUE&quot;;&quot;FALSE&quot;\"/></numFmts>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"8\"><xf numFmtId=\"0\"/><xf numFmtId=\"21\" applyNumberFormat=\"1\"/>"
           "<xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"/><xf numFmtId=\"166\"/>"
           "<xf numFmtId=\"167\"/><xf numFmtId=\"168\"/></cellXfs></styleSheet>";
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
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " office:version=\"1.2\"";

// The cell styles of OdsAutomaticStyles: "ceTime" hh:mm:ss, "ceHundredths"
// hh:mm:ss.00, "ceDate" dd/mm/yyyy, "ceStamp" a date with hours and minutes;
// "ceChild" inherits "ceTime"; "ceBoolean" a boolean; "ceTrueFalse" the
// number format "TRUE";"TRUE";"FALSE" as a free office suite saves it (a
// style for the zero section, mapping the positive and negative ones to
// styles of their own); "ceKm" a number and " km".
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
           "style:parent-style-name=\"ceTime\"/>"
           "<number:boolean-style style:name=\"N5\"><number:boolean/></number:boolean-style>"
           "<style:style style:name=\"ceBoolean\" style:family=\"table-cell\" "
           "style:data-style-name=\"N5\"/>"
           "<number:number-style style:name=\"N6P0\" style:volatile=\"true\">"
           "<number:text>TRUE</number:text></number:number-style>"
           "<number:number-style style:name=\"N6P1\" style:volatile=\"true\">"
           "<number:text>TRUE</number:text></number:number-style>"
           "<number:number-style style:name=\"N6\"><style:text-properties "
           "fo:color=\"#000000\"/><number:text>FALSE</number:text>"
           "<style:map style:condition=\"value()&gt;0\" style:apply-style-name=\"N6P0\"/>"
           "<style:map style:condition=\"value()&lt;0\" style:apply-style-name=\"N6P1\"/>"
           "</number:number-style>"
           "<style:style style:name=\"ceTrueFalse\" style:family=\"table-cell\" "
           "style:data-style-name=\"N6\"/>"
           "<number:number-style style:name=\"N7\"><number:number number:decimal-places=\"0\" "
           "number:min-integer-digits=\"1\"/><number:text> km</number:text></number:number-style>"
           "<style:style style:name=\"ceKm\" style:family=\"table-cell\" "
           "style:data-style-name=\"N7\"/>";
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

// ---- one table in all three formats ----------------------------------------

struct TSheetCell {
    enum TKind { Empty, String, Number, Time, Boolean, Error };
    TKind Kind = Empty;
    std::string Text;     // String: UTF-8; Error: as the cell shows it ("#N/A")
    double Value = 0;     // Number: the number; Time: seconds of the day; Boolean: 0 or 1
    bool Formula = false; // a formula cell, the value its stored result
    int Decimals = 0;     // Time: the decimals of the second its format shows (0 or 2)
    // Boolean: saved as a free office suite saves a boolean formula's result
    // (SavedBooleanFormula).
    bool AsNumber = false;
};
using TSheetRows = std::vector<std::vector<TSheetCell>>;

inline TSheetCell TextCell(std::string text) { return {TSheetCell::String, std::move(text), 0}; }
inline TSheetCell NumberCell(double value) { return {TSheetCell::Number, "", value}; }
inline TSheetCell TimeCell(int hours, int minutes, int seconds) {
    return {TSheetCell::Time, "", double(hours * 3600 + minutes * 60 + seconds)};
}
// A time shown to the hundredth (hh:mm:ss.00).
inline TSheetCell HundredthsCell(int hours, int minutes, int seconds, int hundredths) {
    TSheetCell cell = TimeCell(hours, minutes, seconds);
    cell.Value += hundredths / 100.0, cell.Decimals = 2;
    return cell;
}
inline TSheetCell BooleanCell(bool value) { return {TSheetCell::Boolean, "", value ? 1.0 : 0.0}; }
// "#N/A", "#DIV/0!" or "#VALUE!".
inline TSheetCell ErrorCell(std::string text) { return {TSheetCell::Error, std::move(text), 0}; }
// The cell as the stored result of a formula.
inline TSheetCell FormulaCell(TSheetCell result) {
    result.Formula = true;
    return result;
}
// A boolean formula's result as a free office suite saves it: into .xls and
// .xlsx the number 1 or 0 in the number format "TRUE";"TRUE";"FALSE"
// (TXlsWriter::TrueFalse, XlsxStyles' s="7"), into .ods a boolean with a
// boolean style ("ceBoolean").
inline TSheetCell SavedBooleanFormula(bool value) {
    TSheetCell cell = FormulaCell(BooleanCell(value));
    cell.AsNumber = true;
    return cell;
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

// The cell as XlsxEntries' sheet data, its text a shared string.
inline std::string XlsxCell(const TSheetCell& cell, const std::string& ref,
                            std::vector<std::string>& strings) {
    const std::string formula = cell.Formula ? "<f>A1</f>" : "";
    const std::string at = "<c r=\"" + ref + "\"";
    switch (cell.Kind) {
    case TSheetCell::String:
        if (cell.Formula)
            return at + " t=\"str\">" + formula + "<v>" + XmlEscape(cell.Text) + "</v></c>";
        strings.push_back(cell.Text);
        return at + " t=\"s\"><v>" + std::to_string(strings.size() - 1) + "</v></c>";
    case TSheetCell::Number:
        return at + ">" + formula + "<v>" + NumberXml(cell.Value) + "</v></c>";
    case TSheetCell::Time:
        return at + " s=\"" + (cell.Decimals ? "2" : "1") + "\">" + formula + "<v>" +
               NumberXml(cell.Value / 86400) + "</v></c>";
    case TSheetCell::Boolean:
        return at + (cell.AsNumber ? " s=\"7\">" : " t=\"b\">") + formula + "<v>" +
               (cell.Value ? "1" : "0") + "</v></c>";
    case TSheetCell::Error:
        return at + " t=\"e\">" + formula + "<v>" + XmlEscape(cell.Text) + "</v></c>";
    case TSheetCell::Empty:
        break;
    }
    return "";
}

// The rows as the first sheet of XlsxEntries.
inline TZipEntries XlsxEntriesOf(const TSheetRows& rows) {
    std::vector<std::string> strings;
    std::string data;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].empty()) continue;
        data += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (size_t c = 0; c < rows[r].size(); ++c)
            data += XlsxCell(rows[r][c], std::string(1, char('A' + c)) + std::to_string(r + 1),
                             strings);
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

// A time as an .ods cell stores it and shows it: "PT10H01M23S" and
// "10:01:23", "PT10H15M30.25S" and "10:15:30.25".
inline std::pair<std::string, std::string> OdsTime(const TSheetCell& cell) {
    const long long hundredths = std::llround(cell.Value * 100);
    const long long seconds = hundredths / 100;
    char iso[48], shown[48], fraction[8] = "";
    if (cell.Decimals) std::snprintf(fraction, sizeof fraction, ".%02lld", hundredths % 100);
    std::snprintf(iso, sizeof iso, "PT%02lldH%02lldM%02lld%sS", seconds / 3600, seconds / 60 % 60,
                  seconds % 60, fraction);
    std::snprintf(shown, sizeof shown, "%02lld:%02lld:%02lld%s", seconds / 3600, seconds / 60 % 60,
                  seconds % 60, fraction);
    return {iso, shown};
}

// The cell as a table cell of OdsEntries.
inline std::string OdsCell(const TSheetCell& cell) {
    std::string cellTag = "<table:table-cell";
    if (cell.Formula) cellTag += " table:formula=\"of:=[.A1]\"";
    const std::string end = "</text:p></table:table-cell>";
    switch (cell.Kind) {
    case TSheetCell::String:
        return cellTag + " office:value-type=\"string\"><text:p>" + XmlEscape(cell.Text) + end;
    case TSheetCell::Number:
        return cellTag + " office:value-type=\"float\" office:value=\"" + NumberXml(cell.Value) +
               "\"><text:p>" + NumberXml(cell.Value) + end;
    case TSheetCell::Time: {
        const auto [iso, shown] = OdsTime(cell);
        return cellTag + " table:style-name=\"" + (cell.Decimals ? "ceHundredths" : "ceTime") +
               "\" office:value-type=\"time\" office:time-value=\"" + iso + "\"><text:p>" + shown +
               end;
    }
    case TSheetCell::Boolean:
        if (cell.AsNumber) cellTag += " table:style-name=\"ceBoolean\"";
        return cellTag + " office:value-type=\"boolean\" office:boolean-value=\"" +
               (cell.Value ? "true\"><text:p>VRAI" : "false\"><text:p>FAUX") + end;
    case TSheetCell::Error:
        // The program stores an error as an empty text shown as the error.
        return cellTag + " office:value-type=\"string\" office:string-value=\"\"><text:p>" +
               XmlEscape(cell.Text) + end;
    case TSheetCell::Empty:
        break;
    }
    return "<table:table-cell/>";
}

inline void WriteOds(const std::string& path, const TSheetRows& rows) {
    std::string table = "<table:table-column table:number-columns-repeated=\"3\"/>";
    for (const auto& row : rows) {
        table += "<table:table-row>";
        for (const TSheetCell& cell : row)
            table += OdsCell(cell);
        table += "<table:table-cell table:number-columns-repeated=\"1021\"/></table:table-row>";
    }
    table += "<table:table-row table:number-rows-repeated=\"1048570\"><table:table-cell "
             "table:number-columns-repeated=\"1024\"/></table:table-row>";
    WriteZip(path, OdsEntries(table));
}

inline TXlsWriter::TError XlsErrorCode(const std::string& text) {
    return text == "#DIV/0!"   ? TXlsWriter::DivByZero
           : text == "#VALUE!" ? TXlsWriter::Value
                               : TXlsWriter::NotAvailable;
}

// The cell on the sheet being written.
inline void WriteXlsCell(TXlsWriter& writer, uint16_t row, uint16_t column,
                         const TSheetCell& cell) {
    switch (cell.Kind) {
    case TSheetCell::String:
        if (cell.Formula)
            writer.TextFormula(row, column, cell.Text);
        else
            writer.Text(row, column, cell.Text);
        break;
    case TSheetCell::Number:
        if (cell.Formula)
            writer.Formula(row, column, cell.Value);
        else
            writer.Number(row, column, cell.Value);
        break;
    case TSheetCell::Time: {
        const uint16_t xf = cell.Decimals ? TXlsWriter::Hundredths : TXlsWriter::Time;
        if (cell.Formula)
            writer.Formula(row, column, cell.Value / 86400, xf);
        else
            writer.Number(row, column, cell.Value / 86400, xf);
        break;
    }
    case TSheetCell::Boolean:
        if (cell.AsNumber)
            writer.Formula(row, column, cell.Value, TXlsWriter::TrueFalse);
        else if (cell.Formula)
            writer.BooleanFormula(row, column, cell.Value != 0);
        else
            writer.Boolean(row, column, cell.Value != 0);
        break;
    case TSheetCell::Error:
        if (cell.Formula)
            writer.ErrorFormula(row, column, XlsErrorCode(cell.Text));
        else
            writer.Error(row, column, XlsErrorCode(cell.Text));
        break;
    case TSheetCell::Empty:
        break;
    }
}

inline void WriteXlsRows(TXlsWriter& writer, const TSheetRows& rows) {
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            WriteXlsCell(writer, uint16_t(r), uint16_t(c), rows[r][c]);
}

inline std::string XlsBytes(const TSheetRows& rows) {
    TXlsWriter writer;
    WriteXlsRows(writer, rows);
    return CompoundFile(writer.Stream());
}

inline void WriteXls(const std::string& path, const TSheetRows& rows) {
    std::ofstream(path, std::ios::binary) << XlsBytes(rows);
}

// The rows on the workbook's second sheet, the one it was saved on; its first
// sheet holds "first sheet".
inline void WriteXlsSavedOnSecondSheet(const std::string& path, const TSheetRows& rows) {
    TXlsWriter writer;
    writer.Text(0, 0, "first sheet");
    writer.NewSheet();
    WriteXlsRows(writer, rows);
    writer.SelectTab(1);
    std::ofstream(path, std::ios::binary) << CompoundFile(writer.Stream());
}

} // namespace testsupport
