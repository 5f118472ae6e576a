/*
 * Reads whole .xls, .xlsx and .ods files through ReadSpreadsheetLines and compares the
 * tab-separated lines, or the reason for a refusal, with what is expected. Most tests build a
 * workbook from typed rows, raw XML parts or records, write it into a TempDir of their own and get
 * it back through Read, which also checks that success and error text agree. The first tests
 * compare the formats with one another, the next take each format by itself, and the last try the
 * bounds and damaged files. Some measure the open descriptors, children or peak memory of the
 * whole process, so they depend on nothing else running in it meanwhile.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/rtl/utf.h"
#include "platform/sheets/sheet_lines.h"
#include "platform/sheets/spreadsheet_reader.h"
#include "platform/sheets/xls_reader.h"
#include "platform/sheets/xml_bounds.h"
#include "platform/sheets/zip_archive.h"
#include "support/spreadsheet_files.h"
#include "support/temp_dir.h"
#include "unicode/text/wide_conversions.h"

namespace sheets {
namespace {

using testsupport::TempDir;

// What one reading gave: Lines is compared even after a refusal, as a refused file must leave no
// lines behind.
struct TRead {
    bool Ok = false;
    std::vector<WideString> Lines;
    std::string Error;
};

// Without a decoder an Excel 5.0/95 workbook is refused, so a test of such files must pass one.
TRead Read(const WideString& path, TCodePageDecoder decoder = nullptr) {
    TRead result;
    WideString error;
    result.Ok = ReadSpreadsheetLines(path, result.Lines, error, decoder);
    // Each 16-bit unit is narrowed to one char, which is enough for the plain ASCII reasons the
    // tests search for.
    result.Error = std::string(error.begin(), error.end());
    // Checked at each reading: an error text comes with a failure and with nothing else, so a test
    // that looks at Ok alone still notices a reason given beside a success.
    EXPECT_EQ(result.Ok, error.empty()) << result.Error;
    return result;
}

// The rows written as .xls, .xlsx and .ods each read back as those lines.
void ExpectTheLinesFromTheThreeFormats(const testsupport::TSheetRows& rows,
                                       const std::vector<WideString>& expected) {
    TempDir dir;
    testsupport::WriteXls(dir.Narrow("sheet.xls"), rows);
    testsupport::WriteXlsx(dir.Narrow("sheet.xlsx"), rows);
    testsupport::WriteOds(dir.Narrow("sheet.ods"), rows);
    for (const char* name : {"sheet.xls", "sheet.xlsx", "sheet.ods"}) {
        TRead read = Read(dir.Wide(name));
        // A fatal assertion in a helper leaves the helper alone: the formats after the failing one
        // are not tried, but the calling test goes on.
        ASSERT_TRUE(read.Ok) << name << ": " << read.Error;
        EXPECT_EQ(read.Lines, expected) << name;
    }
}

TEST(SpreadsheetReader, TheSameStartListComesOutOfXlsXlsxAndOds) {
    ExpectTheLinesFromTheThreeFormats(testsupport::StartListRows(), testsupport::StartListLines());
}

// Formula cells with their stored results (a computed start time, a joined
// name, a test, a lookup that found nothing), booleans, errors and times to
// the hundredth read alike whatever the format the sheet was saved in.
TEST(SpreadsheetReader, OneSheetOfEveryKindOfCellReadsTheSameInTheThreeFormats) {
    using namespace testsupport;
    // FormulaCell wraps the result a spreadsheet program stored with the formula; nothing is
    // computed here, so each wrapped cell must read as the bare cell would. The rows mix bare and
    // wrapped cells of one kind in a column to show it, as with the two times under Départ.
    const TSheetRows rows = {
        {TextCell("Dossard"), TextCell("Nom"), TextCell("Départ"), TextCell("Présent"),
         TextCell("Club"), TextCell("Temps")},
        {NumberCell(12), FormulaCell(TextCell("Durand Léa")), FormulaCell(TimeCell(10, 1, 53)),
         BooleanCell(true), FormulaCell(ErrorCell("#N/A")), HundredthsCell(10, 15, 30, 25)},
        {FormulaCell(NumberCell(13)), TextCell("Müller Jörg"), TimeCell(10, 2, 0),
         FormulaCell(BooleanCell(false)), ErrorCell("#DIV/0!"),
         FormulaCell(HundredthsCell(0, 59, 59, 99))},
    };
    // Booleans and errors come out in their English spelling whatever the language of the sheet,
    // and a time keeps the decimals of its format: 59 minutes 59 seconds and 99 hundredths give
    // 00:59:59.99.
    const std::vector<WideString> expected = {
        u"Dossard\tNom\tDépart\tPrésent\tClub\tTemps",
        u"12\tDurand Léa\t10:01:53\tTRUE\t#N/A\t10:15:30.25",
        u"13\tMüller Jörg\t10:02:00\tFALSE\t#DIV/0!\t00:59:59.99"};
    ExpectTheLinesFromTheThreeFormats(rows, expected);
}

// A free office suite saves a boolean formula's result into .xls and .xlsx
// as 1 or 0 in the format "TRUE";"TRUE";"FALSE", into .ods as a boolean: the
// three read as the spreadsheet shows them, the plain numbers beside them as
// numbers.
TEST(SpreadsheetReader, ABooleanFormulaSavedByAnotherProgramReadsTheSameInTheThreeFormats) {
    using namespace testsupport;
    // The plain 1 and 0 under Payé guard the other side: TRUE and FALSE must come from the cell's
    // format, not from the value being 1 or 0.
    const TSheetRows rows = {
        {TextCell("Dossard"), TextCell("Présent"), TextCell("Payé")},
        {NumberCell(12), SavedBooleanFormula(true), NumberCell(1)},
        {NumberCell(13), SavedBooleanFormula(false), FormulaCell(NumberCell(0))},
    };
    const std::vector<WideString> expected = {u"Dossard\tPrésent\tPayé", u"12\tTRUE\t1",
                                              u"13\tFALSE\t0"};
    ExpectTheLinesFromTheThreeFormats(rows, expected);
}

TEST(SpreadsheetReader, TheSheetTheWorkbookWasSavedOnIsRead) {
    // Each package holds a sheet "1" first and "second sheet" after it; an
    // active sheet that names none of them reads the first.
    const std::string xlsxData = "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>";
    const std::string odsTable = "<table:table-row><table:table-cell office:value-type=\"float\" "
                                 "office:value=\"1\"/></table:table-row>";
    const auto xlsx = testsupport::XlsxEntries(xlsxData, "");
    const auto ods = testsupport::OdsEntries(odsTable);
    // The cut below takes the last entry, so WithActiveTable must leave settings.xml at the end of
    // the package. A package whose settings cannot be read is still read, from its first sheet.
    auto damaged = testsupport::WithActiveTable(ods, "Autre");
    damaged.back().second.resize(200); // settings.xml cut short: only the choice is lost
    const std::vector<WideString> first = {u"1"}, second = {u"second sheet"};
    // The choice is passed as text, so that a tab of "x", which is no number, can be tried beside
    // the number 7, which is past the two sheets. Both end at the first sheet and neither is an
    // error.
    const struct {
        const char* Name;
        testsupport::TZipEntries Entries;
        std::vector<WideString> Lines;
    } cases[] = {
        {"second.xlsx", testsupport::WithActiveTab(xlsx, "1"), second},
        {"first.xlsx", testsupport::WithActiveTab(xlsx, "0"), first},
        {"beyond.xlsx", testsupport::WithActiveTab(xlsx, "7"), first},
        {"unreadable.xlsx", testsupport::WithActiveTab(xlsx, "x"), first},
        {"second.ods", testsupport::WithActiveTable(ods, "Autre"), second},
        {"nowhere.ods", testsupport::WithActiveTable(ods, "Nowhere"), first},
        {"damaged.ods", damaged, first},
    };
    TempDir dir;
    for (const auto& c : cases) {
        testsupport::WriteZip(dir.Narrow(c.Name), c.Entries);
        TRead read = Read(dir.Wide(c.Name));
        ASSERT_TRUE(read.Ok) << c.Name << ": " << read.Error;
        EXPECT_EQ(read.Lines, c.Lines) << c.Name;
    }
}

// The kind hangs on what follows the last dot of the last part of the path, with no blank trimmed.
TEST(SpreadsheetReader, FileKindIsTheExtensionInAnyCase) {
    for (const char16_t* name : {u"a.xls", u"B.XLSX", u"/d.x/c.Ods", u"c:\\x\\e.xLs"})
        EXPECT_TRUE(IsSpreadsheetFile(name));
    // A name that is just xls has no extension, the .xls of /d.xls/e belongs to a folder, and the
    // blank at the end of the last name makes another extension.
    for (const char16_t* name : {u"a.csv", u"b.txt", u"xls", u"/d.xls/e", u"a.xlsm", u"a.xls "})
        EXPECT_FALSE(IsSpreadsheetFile(name));
}

// One case per row: column A names the case, column B holds the cell.
struct TCellCase {
    // The text starts inside the opening tag: first any attributes, then the closing angle bracket
    // and the content. The test adds the start and the end tag around it. A lone slash stands for
    // a cell closed at once, with neither attributes nor content.
    std::string Xml; // the cell's attributes and content, in B
    std::u16string Expected;
};

// Row i gives the line "i+1", a tab and the expected text. Where nothing is expected the tab is
// missing too, because empty cells at the end of a row add no fields: case 17 of the .xlsx table,
// a formula without a stored result, gives just "17".
std::vector<WideString> ExpectedLines(const std::vector<TCellCase>& cases) {
    std::vector<WideString> lines;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string id = std::to_string(i + 1);
        lines.push_back(WideString(id.begin(), id.end()) +
                        (cases[i].Expected.empty() ? u"" : u"\t" + cases[i].Expected));
    }
    return lines;
}

TEST(XlsxReader, CellsOfEveryKind) {
    // The s attribute picks a cell style of the test package by its place; 99 is past them, and
    // the number then reads plain. Day fractions are seconds over 86400: 0.4176273148148148 is
    // 36083 seconds, or 10:01:23. Phonetic text beside the runs of a string is left out, and a tab
    // or line end inside a cell becomes a blank, as it would otherwise split the field or the
    // line.
    std::vector<TCellCase> cases = {
        {" t=\"s\"><v>0</v>", u"Durand"},
        {" t=\"s\"><v>1</v>", u"Léa Ødegård"},
        {" t=\"inlineStr\"><is><t>Jörg</t></is>", u"Jörg"},
        {" t=\"inlineStr\"><is><r><t>Ab</t></r><r><t xml:space=\"preserve\">c "
         "</t></r><rPh><t>x</t></rPh></is>",
         u"Abc "},
        {"><v>12</v>", u"12"},
        {"><v>1.2E-3</v>", u"0.0012"},
        {"><v>0.30000000000000004</v>", u"0.3"},
        {" s=\"6\"><v>3.5</v>", u"3.5"},
        {" s=\"1\"><v>0.4176273148148148</v>", u"10:01:23"},
        {" s=\"2\"><v>0.41763252314814814</v>", u"10:01:23.45"},
        {" s=\"3\"><v>46369</v>", u"13/12/2026"},
        {" s=\"4\"><v>46369.4176273148148148</v>", u"13/12/2026 10:01:23"},
        {" s=\"5\"><v>1.5</v>", u"36:00:00"},
        {" s=\"1\" t=\"d\"><v>2026-12-13T10:01:23</v>", u"10:01:23"},
        {"><f>A1+1</f><v>13</v>", u"13"},
        {" t=\"str\"><f>A1&amp;\"x\"</f><v>1x</v>", u"1x"},
        {"><f>A1+1</f>", u""},
        {" t=\"b\"><v>1</v>", u"TRUE"},
        {" t=\"e\"><v>#DIV/0!</v>", u"#DIV/0!"},
        {" t=\"inlineStr\"><is><t>a&#9;b&#10;c&#13;d</t></is>", u"a b c d"},
        {"/", u""},
        {" s=\"99\"><v>7</v>", u"7"},
    };
    std::string data;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string row = std::to_string(i + 1);
        std::string xml = cases[i].Xml;
        std::string cell =
            xml == "/" ? "<c r=\"B" + row + "\"/>" : "<c r=\"B" + row + "\"" + xml + "</c>";
        // Column A holds the row's number as a plain cell, so each case gives a line even when its
        // own cell is empty, and a failing line names its case.
        data +=
            "<row r=\"" + row + "\"><c r=\"A" + row + "\"><v>" + row + "</v></c>" + cell + "</row>";
    }
    TempDir dir;
    testsupport::WriteZip(
        dir.Narrow("cells.xlsx"),
        testsupport::XlsxEntries(data, testsupport::XlsxSharedStrings({"Durand", "Léa Ødegård"})));
    // One file holds the whole table, so a cell that is read wrongly must also leave the rows
    // after it in their places.
    TRead read = Read(dir.Wide("cells.xlsx"));
    ASSERT_TRUE(read.Ok) << read.Error;
    EXPECT_EQ(read.Lines, ExpectedLines(cases));
}

TEST(XlsxReader, GapsAndCellsWithoutReferencesKeepTheirPlaces) {
    // Row 2 is missing, row 3 has no number, its cells no reference, C1 skips B1;
    // an empty row 1048576 adds nothing.
    std::string data = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\"><v>3</v></c></row>"
                       "<row><c><v>4</v></c><c/><c><v>6</v></c></row>"
                       "<row r=\"5\"><c r=\"B5\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
                       "<row r=\"1048576\"><c r=\"XFD1048576\"/></row>";
    TempDir dir;
    testsupport::WriteZip(dir.Narrow("gaps.xlsx"), testsupport::XlsxEntries(data, ""));
    TRead read = Read(dir.Wide("gaps.xlsx"));
    ASSERT_TRUE(read.Ok) << read.Error;
    // The row without a number follows the last one and so is row 2, and its empty cell still
    // takes column B. Rows 3 and 4 are then the gap, two empty lines, before the x in B5. The last
    // row of all holds an empty cell, and without text it neither adds lines nor meets the bound
    // on rows.
    EXPECT_EQ(read.Lines, (std::vector<WideString>{u"1\t\t3", u"4\t\t6", u"", u"", u"\tx"}));
}

TEST(XlsxReader, WorkbookVariants) {
    // A date in the 1904 system; a package without relationship parts, whose
    // sheet, shared strings and styles have their usual names.
    std::string data =
        "<row r=\"1\"><c r=\"A1\" s=\"3\"><v>44907</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>";
    // The date cell is the same in both packages, 44907, so the two expected dates differ by the
    // date system alone: 13/12/2026 counted from 1904, and 12/12/2022, 1462 days earlier, counted
    // from 1900.
    auto entries = testsupport::XlsxEntries(data, testsupport::XlsxSharedStrings({"Durand"}));
    TempDir dir;
    auto date1904 = entries;
    // The 13 is the length of the empty workbookPr element being replaced. Should the package no
    // longer hold that element, replace throws on the position not found, so the case cannot pass
    // unpatched.
    for (auto& [name, bytes] : date1904)
        if (name == "xl/workbook.xml")
            bytes.replace(bytes.find("<workbookPr/>"), 13, "<workbookPr date1904=\"1\"/>");
    testsupport::WriteZip(dir.Narrow("1904.xlsx"), date1904);
    TRead read = Read(dir.Wide("1904.xlsx"));
    ASSERT_TRUE(read.Ok) << read.Error;
    EXPECT_EQ(read.Lines, (std::vector<WideString>{u"13/12/2026\tDurand"}));

    // Made from the unpatched entries, so its dates count from 1900. The package's own sheet1.xml
    // must be dropped before first.xml takes its name, or two entries would share it and the wrong
    // sheet might be read.
    testsupport::TZipEntries bare;
    for (const auto& [name, bytes] : entries) {
        if (name.find("_rels") != std::string::npos || name == "xl/worksheets/sheet1.xml") continue;
        bare.push_back(
            {name == "xl/worksheets/first.xml" ? "xl/worksheets/sheet1.xml" : name, bytes});
    }
    testsupport::WriteZip(dir.Narrow("bare.xlsx"), bare);
    read = Read(dir.Wide("bare.xlsx"));
    ASSERT_TRUE(read.Ok) << read.Error;
    EXPECT_EQ(read.Lines, (std::vector<WideString>{u"12/12/2022\tDurand"}));
}

TEST(OdsReader, CellsOfEveryKind) {
    // A typed cell is read from its value attribute, not from the paragraph a program wrote for
    // show: a float of 12 with the paragraph "12,00" gives 12. Text comes from the paragraphs,
    // joined by a blank, without the notes attached to the cell. Times follow the decimals of
    // their style, so 23.4 seconds give 23.40 under ceHundredths and 23.6 round to 24 under
    // ceChild; with no style they keep the decimals stored. Under ceTrueFalse a -2 falls to the
    // section for negatives, which says TRUE.
    std::vector<TCellCase> cases = {
        {" office:value-type=\"string\"><text:p>Durand</text:p>", u"Durand"},
        {" office:value-type=\"string\"><text:p>a<text:s "
         "text:c=\"3\"/>b<text:tab/>c<text:line-break/>d</text:p>",
         u"a   b c d"},
        {"><text:p>one</text:p><text:p><text:span>two</text:span></text:p>", u"one two"},
        {" office:value-type=\"string\"><office:annotation><text:p>note</text:p></"
         "office:annotation>"
         "<text:p>shown</text:p>",
         u"shown"},
        {" office:value-type=\"float\" office:value=\"12\"><text:p>12,00</text:p>", u"12"},
        {" office:value-type=\"float\" office:value=\"0.30000000000000004\"><text:p>0,3</text:p>",
         u"0.3"},
        {" office:value-type=\"percentage\" office:value=\"0.5\"><text:p>50%</text:p>", u"0.5"},
        {" table:style-name=\"ceTime\" office:value-type=\"time\" "
         "office:time-value=\"PT10H01M23S\">"
         "<text:p>10:01:23</text:p>",
         u"10:01:23"},
        {" table:style-name=\"ceHundredths\" office:value-type=\"time\" "
         "office:time-value=\"PT10H01M23.4S\">",
         u"10:01:23.40"},
        {" table:style-name=\"ceChild\" office:value-type=\"time\" "
         "office:time-value=\"PT10H01M23.6S\">",
         u"10:01:24"},
        {" office:value-type=\"time\" office:time-value=\"PT10H01M23.5S\">", u"10:01:23.5"},
        {" table:style-name=\"ceDate\" office:value-type=\"date\" "
         "office:date-value=\"2026-12-13\">",
         u"13/12/2026"},
        {" table:style-name=\"ceStamp\" office:value-type=\"date\" "
         "office:date-value=\"2026-12-13T10:01:23\">",
         u"13/12/2026 10:01:23"},
        {" office:value-type=\"boolean\" office:boolean-value=\"true\"><text:p>VRAI</text:p>",
         u"TRUE"},
        // The number format "TRUE";"TRUE";"FALSE" as a free office suite saves
        // it: the text of the number's section; a number and " km" stays a number.
        {" table:style-name=\"ceTrueFalse\" office:value-type=\"float\" office:value=\"1\">"
         "<text:p>TRUE</text:p>",
         u"TRUE"},
        {" table:style-name=\"ceTrueFalse\" office:value-type=\"float\" office:value=\"0\">",
         u"FALSE"},
        {" table:style-name=\"ceTrueFalse\" office:value-type=\"float\" office:value=\"-2\">",
         u"TRUE"},
        {" table:style-name=\"ceKm\" office:value-type=\"float\" office:value=\"12\">"
         "<text:p>12 km</text:p>",
         u"12"},
        {" table:formula=\"of:=[.A1]+1\" office:value-type=\"float\" "
         "office:value=\"13\"><text:p>13</text:p>",
         u"13"},
        {" table:formula=\"of:=[.A1]+1\">", u""},
        {" office:value-type=\"string\"><text:p>a&#9;b</text:p>", u"a b"},
        {"/", u""},
    };
    std::string table;
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string row = std::to_string(i + 1);
        std::string xml = cases[i].Xml;
        std::string cell =
            xml == "/" ? "<table:table-cell/>" : "<table:table-cell" + xml + "</table:table-cell>";
        // As in the .xlsx test, the first cell carries the row's number, here a float, and the
        // row's place comes from its order alone, since these rows bear no number of their own.
        table += "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"" +
                 row + "\"/>" + cell + "</table:table-row>";
    }
    TempDir dir;
    testsupport::WriteZip(dir.Narrow("cells.ods"), testsupport::OdsEntries(table));
    TRead read = Read(dir.Wide("cells.ods"));
    ASSERT_TRUE(read.Ok) << read.Error;
    EXPECT_EQ(read.Lines, ExpectedLines(cases));
}

TEST(OdsReader, RepeatedRowsAndColumnsAndColumnStyles) {
    // Column B's default style is a time; a cell repeated 3 times; a row
    // repeated twice; an empty million rows and 16,384 columns add nothing.
    std::string table =
        "<table:table-column/><table:table-column table:default-cell-style-name=\"ceTime\"/>"
        "<table:table-row><table:table-cell office:value-type=\"string\" "
        "table:number-columns-repeated=\"3\">"
        "<text:p>x</text:p></table:table-cell><table:table-cell "
        "table:number-columns-repeated=\"16381\"/>"
        "</table:table-row>"
        "<table:table-row-group><table:table-row "
        "table:number-rows-repeated=\"2\"><table:table-cell/>"
        "<table:table-cell office:value-type=\"time\" "
        "office:time-value=\"PT10H01M23.25S\"/></table:table-row>"
        "</table:table-row-group>"
        "<table:table-row table:number-rows-repeated=\"1048573\"><table:table-cell "
        "table:number-columns-repeated=\"16384\"/></table:table-row>";
    TempDir dir;
    testsupport::WriteZip(dir.Narrow("repeat.ods"), testsupport::OdsEntries(table));
    TRead read = Read(dir.Wide("repeat.ods"));
    ASSERT_TRUE(read.Ok) << read.Error;
    // The stored time has a quarter of a second, which the column's time style leaves out; had the
    // default style of column B been missed, the lines would end in .25. The group around the
    // repeated row must be entered too. The rows add up to the full sheet, 1 + 2 + 1048573 =
    // 1048576, and the columns to 3 + 16381 = 16384, yet three lines come out.
    EXPECT_EQ(read.Lines, (std::vector<WideString>{u"x\tx\tx", u"\t10:01:23", u"\t10:01:23"}));
}

TEST(XlsReader, CellsFormulasAndTheClaimedDimensions) {
    testsupport::TXlsWriter xls;
    // The tab inside the text comes back as a blank, since a tab in a line parts two fields.
    xls.Text(0, 0, "Léa\tØdegård");
    xls.Number(0, 1, 0.5);
    xls.Number(0, 2, 36083.0 / 86400, testsupport::TXlsWriter::CustomTime);
    xls.Number(1, 0, 46369, testsupport::TXlsWriter::Date);
    xls.Formula(1, 1, 2);  // its stored result
    xls.Number(2, 59, 60); // column 60: past what the import reads
    // The dimensions a file claims are no measure of its content: 65536 rows by 256 columns are
    // claimed here and two lines come out. The third row has its one cell past the columns kept,
    // so it adds no line either.
    xls.ClaimDimensions(65536, 256);
    TempDir dir;
    testsupport::WriteBytes(dir.Path() / "cells.xls", testsupport::CompoundFile(xls.Stream()));
    TRead read = Read(dir.Wide("cells.xls"));
    ASSERT_TRUE(read.Ok) << read.Error;
    EXPECT_EQ(read.Lines,
              (std::vector<WideString>{u"Léa Ødegård\t0.5\t10:01:23", u"13/12/2026\t2"}));
}

// The descriptors this process has open.
size_t OpenDescriptors() {
    // The listing opens a descriptor of its own and counts it. That adds the same to each call, so
    // two counts may be compared with each other, but none is the exact number.
    return size_t(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                std::filesystem::directory_iterator()));
}

// Rows and columns count from 0 in the writer, so column 1 is B. A style decides what a number
// shows: 36930.996 seconds to the hundredth round up to 10:15:31.00, and the day number 46369.5 in
// a date style drops its half day. The flag after 1234 has the stored integer read as hundredths,
// hence 12.34.
TEST(XlsReader, CellsOfEveryKind) {
    using W = testsupport::TXlsWriter;
    // Each case writes its cell in column B of its row.
    const std::vector<std::pair<std::function<void(W&, uint16_t)>, std::u16string>> cases = {
        {[](W& w, uint16_t r) { w.Text(r, 1, "Durand"); }, u"Durand"},
        {[](W& w, uint16_t r) { w.Text(r, 1, "Łódź\tЖуков"); }, u"Łódź Жуков"},
        {[](W& w, uint16_t r) { w.InlineText(r, 1, "Jörg"); }, u"Jörg"},
        {[](W& w, uint16_t r) { w.Number(r, 1, 0.30000000000000004); }, u"0.3"},
        {[](W& w, uint16_t r) { w.Number(r, 1, -1.5E-3); }, u"-0.0015"},
        {[](W& w, uint16_t r) { w.Rk(r, 1, -12); }, u"-12"},
        {[](W& w, uint16_t r) { w.Rk(r, 1, 1234, true); }, u"12.34"},
        {[](W& w, uint16_t r) { w.RkDouble(r, 1, 2.5); }, u"2.5"},
        {[](W& w, uint16_t r) { w.RkDouble(r, 1, 46369, W::Date); }, u"13/12/2026"},
        {[](W& w, uint16_t r) { w.Numbers(r, 1, {0.75}); }, u"0.75"},
        {[](W& w, uint16_t r) { w.Number(r, 1, 36083.0 / 86400, W::Time); }, u"10:01:23"},
        {[](W& w, uint16_t r) { w.Number(r, 1, 36930.25 / 86400, W::Hundredths); }, u"10:15:30.25"},
        {[](W& w, uint16_t r) { w.Number(r, 1, 36930.996 / 86400, W::Hundredths); },
         u"10:15:31.00"},
        {[](W& w, uint16_t r) { w.Number(r, 1, 46369.5, W::Date); }, u"13/12/2026"},
        {[](W& w, uint16_t r) { w.Boolean(r, 1, true); }, u"TRUE"},
        {[](W& w, uint16_t r) { w.Error(r, 1, W::DivByZero); }, u"#DIV/0!"},
        // Formulas: a computed start time, a joined name, a test, a lookup
        // that found nothing, an empty text.
        {[](W& w, uint16_t r) { w.Formula(r, 1, 36113.0 / 86400, W::Time); }, u"10:01:53"},
        {[](W& w, uint16_t r) { w.Formula(r, 1, 13); }, u"13"},
        {[](W& w, uint16_t r) { w.TextFormula(r, 1, "Durand Léa"); }, u"Durand Léa"},
        {[](W& w, uint16_t r) { w.BooleanFormula(r, 1, false); }, u"FALSE"},
        {[](W& w, uint16_t r) { w.ErrorFormula(r, 1, W::NotAvailable); }, u"#N/A"},
        {[](W& w, uint16_t r) { w.ErrorFormula(r, 1, W::Value); }, u"#VALUE!"},
        {[](W& w, uint16_t r) { w.EmptyTextFormula(r, 1); }, u""},
        // A cell named again (writers name each once): the last value, but an
        // empty text leaves it as it is, as in the other formats.
        {[](W& w, uint16_t r) { w.Text(r, 1, "first"), w.Number(r, 1, 2); }, u"2"},
        {[](W& w, uint16_t r) { w.Text(r, 1, "first"), w.Text(r, 1, ""); }, u"first"},
        {[](W& w, uint16_t r) { w.Text(r, 1, "first"), w.InlineText(r, 1, ""); }, u"first"},
        {[](W& w, uint16_t r) { w.Text(r, 1, "first"), w.EmptyTextFormula(r, 1); }, u"first"},
        // A text result without its formula, and a number of a chart drawn on
        // the sheet, are no cells.
        {[](W& w, uint16_t) { w.Raw(0x0207, std::string("\x01\x00\x00x", 4)); }, u""},
        {[](W& w, uint16_t r) { w.EmbeddedChart(r, 1, 7); }, u""},
    };
    W xls;
    std::vector<WideString> expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        const uint16_t row = uint16_t(i);
        // Column A is written first, then the case writes its own records behind it. This places
        // the text result without a formula right after a plain number, where it must not be taken
        // for that number's text, and leaves a line for the cases that give no cell.
        xls.Rk(row, 0, int32_t(i + 1));
        cases[i].first(xls, row);
        const std::string id = std::to_string(i + 1);
        expected.push_back(WideString(id.begin(), id.end()) +
                           (cases[i].second.empty() ? u"" : u"\t" + cases[i].second));
    }
    TempDir dir;
    testsupport::WriteBytes(dir.Path() / "cells.xls", testsupport::CompoundFile(xls.Stream()));
    TRead read = Read(dir.Wide("cells.xls"));
    ASSERT_TRUE(read.Ok) << read.Error;
    EXPECT_EQ(read.Lines, expected);
}

// The sheet the workbook was saved on, and how its bytes may lie: in the
// mini stream, texts going on in CONTINUE records, the 1904 date system.
TEST(XlsReader, WorkbooksAsTheyWereSaved) {
    using W = testsupport::TXlsWriter;
    // The first sheet holds one text and the second the start list, so the lines tell which was
    // read. Without a tab no choice is written at all, which must lead to the first sheet just as
    // a tab past the end does.
    const auto twoSheets = [](std::optional<uint16_t> tab) {
        W xls;
        xls.Text(0, 0, "first sheet");
        xls.NewSheet();
        testsupport::WriteXlsRows(xls, testsupport::StartListRows());
        if (tab) xls.SelectTab(*tab);
        return testsupport::CompoundFile(xls.Stream());
    };
    // A chart sheet has no cells to give, so selecting it gives no lines and no error: neither its
    // 7 nor the text of the sheet before it may appear.
    const auto chartSelected = [] {
        W xls;
        xls.Text(0, 0, "first sheet");
        xls.NewChartSheet();
        xls.Number(0, 0, 7);
        xls.SelectTab(1);
        return testsupport::CompoundFile(xls.Stream());
    };
    // The change runs before the rows are written, so it can set up the writer for them. The mini
    // flag asks for the same stream stored in the mini stream.
    const auto startList = [](const std::function<void(W&)>& change, bool mini) {
        W xls;
        change(xls);
        testsupport::WriteXlsRows(xls, testsupport::StartListRows());
        return testsupport::CompoundFile(xls.Stream(), u"Workbook", mini);
    };
    const auto longTexts = [] {
        // Texts longer than the record limit, one byte a character and two.
        W xls;
        // With so low a limit even short texts go on in further records, and a break may fall
        // inside a text of one or of two bytes a character. The empty text in the second row must
        // not shift what follows it.
        xls.LimitRecords(7);
        xls.Text(0, 0, "Dossard Nom Départ");
        xls.Text(0, 1, "Жуков Łódź Ødegård Kari");
        xls.TextFormula(0, 2, "Ødegård Kari");
        xls.Text(1, 0, "");
        xls.Text(1, 1, "x");
        return testsupport::CompoundFile(xls.Stream());
    };
    // The day number is the one used for the .xlsx package in the 1904 system, and must give the
    // same date.
    const auto date1904 = [] {
        W xls;
        xls.Date1904();
        xls.Number(0, 0, 44907, W::Date);
        return testsupport::CompoundFile(xls.Stream());
    };
    // The stream's first two sectors swapped in the file, its chain through
    // them in order: read gathered, where a run of sectors is read in place.
    const auto scattered = [](std::string file) {
        // Numbers are copied in and out byte by byte, since a position in the string need not suit
        // a uint32_t. The file keeps them little-endian, so this holds on a machine that does the
        // same.
        const auto get32 = [&](size_t at) {
            uint32_t value = 0;
            std::memcpy(&value, &file[at], 4);
            return value;
        };
        const auto put32 = [&](size_t at, uint32_t value) { std::memcpy(&file[at], &value, 4); };
        // Sector n lies at 512 * (n + 1), as the header takes the first 512 bytes. An entry of the
        // directory is 128 bytes long and the stream's is the second.
        const size_t entry = 512 * (size_t(get32(48)) + 1) + 128, fat = 512 * (get32(76) + 1);
        // This takes the stream's first two sectors to lie side by side. Both old links are
        // fetched before anything is overwritten, because the link after the second sector is lost
        // once its table entry points back.
        const uint32_t first = get32(entry + 116), afterSecond = get32(fat + 4 * (first + 1));
        std::swap_ranges(file.begin() + 512 * (first + 1), file.begin() + 512 * (first + 2),
                         file.begin() + 512 * (first + 2));
        // With the stream starting at sector 2 and going on to 3 and 4, the contents of 2 and 3
        // have just changed places. The chain must now start at 3, go to 2 and then to 4, which
        // gives the same bytes in the same order as before.
        put32(entry + 116, first + 1);
        put32(fat + 4 * (first + 1), first);
        put32(fat + 4 * first, afterSecond);
        return file;
    };
    const std::vector<WideString> first = {u"first sheet"}, list = testsupport::StartListLines();
    const struct {
        const char* Name;
        std::string Bytes;
        std::vector<WideString> Lines;
    } cases[] = {
        {"second tab selected", twoSheets(1), list},
        {"first tab selected", twoSheets(0), first},
        {"a tab past the sheets", twoSheets(7), first},
        {"no window", twoSheets(std::nullopt), first},
        {"a chart sheet selected", chartSelected(), {}},
        {"in the mini stream", startList([](W&) {}, true), list},
        {"sectors out of order", scattered(startList([](W&) {}, false)), list},
        {"CONTINUE records",
         longTexts(),
         {u"Dossard Nom Départ\tЖуков Łódź Ødegård Kari\tØdegård Kari", u"\tx"}},
        {"1904 dates", date1904(), {u"13/12/2026"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        testsupport::WriteBytes(dir.Path() / "book.xls", c.Bytes);
        TRead read = Read(dir.Wide("book.xls"));
        // A chart sheet without lines still counts as read, so the empty list expected for it is
        // told apart from a refusal here.
        ASSERT_TRUE(read.Ok) << c.Name << ": " << read.Error;
        EXPECT_EQ(read.Lines, c.Lines) << c.Name;
    }
}

// An Excel 5.0/95 workbook keeps its texts in the code page its CODEPAGE
// record names (the system's when none), read through the caller's decoder.
TEST(XlsReader, Excel95WorkbooksReadThroughTheirCodePage) {
    using W = testsupport::TXlsWriter;
    // The text on the first sheet must not show, as the second is selected. Excel95 is called
    // before anything is written, so that the whole workbook is in the old form.
    const auto book = [](uint16_t codePage, const std::function<void(W&)>& cells) {
        W xls;
        xls.Excel95(codePage);
        xls.Text(0, 0, "first sheet");
        xls.NewSheet();
        xls.SelectTab(1);
        cells(xls);
        return testsupport::CompoundFile(xls.Stream(), u"Book");
    };
    const struct {
        const char* What;
        std::string Bytes;
        std::vector<WideString> Lines;
        const char* Reason;
    } cases[] = {
        {"Central European",
         book(1250,
              [](W& w) {
                  // The string is in two pieces because a hex escape takes in as many hex digits
                  // as follow it: the letter d after \xF3 would otherwise become part of the
                  // escape.
                  w.Text(0, 0,
                         "\xA3\xF3"
                         "d\x9F");
                  w.TextFormula(0, 1, "Wa\xB3\xEAsa");
                  // The numbers, times and dates beside the texts do not go through the decoder,
                  // and must read as they do in a newer workbook.
                  w.Number(1, 0, 36930.25 / 86400, W::Hundredths);
                  w.Formula(1, 1, 36113.0 / 86400, W::Time);
                  w.BooleanFormula(1, 2, true);
                  w.Number(2, 0, 46369, W::Date);
              }),
         {u"Łódź\tWałęsa", u"10:15:30.25\t10:01:53\tTRUE", u"13/12/2026"},
         ""},
        {"Cyrillic",
         book(1251, [](W& w) { w.Text(0, 0, "\xC6\xF3\xEA\xEE\xE2"); }),
         {u"Жуков"},
         ""},
        {"no code page: the system's",
         book(0, [](W& w) { w.Text(0, 0, "J\xF6rg \x80"); }),
         {u"Jörg €"},
         ""},
        {"a page the decoder does not know",
         book(32768, [](W& w) { w.Text(0, 0, "x"); }),
         {},
         "code page 32768"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        testsupport::WriteBytes(dir.Path() / "old.xls", c.Bytes);
        // The decoder turns bytes into text for the page the file names. For a page it does not
        // know the reading must fail and name that page, not guess at the characters.
        TRead read = Read(dir.Wide("old.xls"), &WindowsCodePageToWide);
        EXPECT_EQ(read.Lines, c.Lines) << c.What;
        EXPECT_NE(read.Error.find(c.Reason), std::string::npos) << c.What << ": " << read.Error;
    }
}

TEST(XlsReader, DamagedAndRefusedWorkbooksGiveAReason) {
    using W = testsupport::TXlsWriter;
    // The bytes come in by value and a changed copy goes out, so many cases can damage one good
    // file without touching each other's.
    const auto put32 = [](std::string bytes, size_t at, uint32_t value) {
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    // The change comes after the rows, so a raw record it adds lies behind good cells. The cells
    // read before the damage must not come out: a refused file gives no lines.
    const auto stream = [](const std::function<void(W&)>& change) {
        W xls;
        testsupport::WriteXlsRows(xls, testsupport::StartListRows());
        change(xls);
        return xls.Stream();
    };
    // Two starting points: whole is the finished compound file, for damage to its sectors, and
    // plain is the bare workbook stream, for damage to records, which is packed once it is done.
    const std::string whole = testsupport::XlsBytes(testsupport::StartListRows());
    const std::string plain = stream([](W&) {});
    // The sheet list's record (type 0085), its first field the sheet's place.
    const size_t sheetAt = plain.find(std::string("\x85\x00\x0E\x00", 4)) + 4;
    // The compound file: the allocation table at 512, the directory at
    // 1024, the stream from 1536 (sector 2) on.
    const size_t fat = 512, streamEntry = 1024 + 128;
    std::string ones(1024, '\0');
    // The first eight bytes come from a good file, so this one is still taken for a compound file
    // and the refusal must come from the fields filled with ones further on.
    std::memcpy(ones.data(), whole.data(), 8);
    ones[0x18] = '\x3E', ones[0x1A] = '\x03', ones[0x1C] = '\xFE', ones[0x1D] = '\xFF';
    ones[0x1E] = '\x09', ones[0x20] = '\x06';
    for (size_t i = 0x21; i <= 0x4B; ++i)
        ones[i] = '\xFF';
    // The stream's chain moved to sectors in order past the file's end (the
    // allocation table has room for them).
    const auto chainPastTheEnd = [&](std::string bytes, uint32_t first) {
        // The number of sectors is the size rounded up: 1025 bytes take 3. The stream's size is
        // left as it was, so that the chain is long enough and the missing sectors are the one
        // thing wrong.
        uint32_t size = 0;
        std::memcpy(&size, &bytes[streamEntry + 120], 4);
        const uint32_t sectors = (size + 511) / 512;
        // Each table entry names the next sector and the last holds the end mark. The table is one
        // sector of 128 entries with the directory right behind it, so a chain from entry 100 has
        // room for 28 sectors; a longer stream would overwrite the directory.
        for (uint32_t i = 0; i < sectors; ++i)
            bytes =
                put32(bytes, fat + 4 * (first + i), i + 1 < sectors ? first + i + 1 : 0xFFFFFFFE);
        return put32(bytes, streamEntry + 116, first);
    };
    // Changing the version in the first record makes this an older workbook by its records,
    // whereas the one below is older from the start and is stored under the name Book. Both must
    // give the same reason.
    std::string biff5 = plain;
    biff5[5] = '\x05';
    W excel95;
    excel95.Excel95(1252);
    excel95.Text(0, 0, "x");
    // Sector 1 is the directory and the stream runs from 2, so entry 3 set to 2 gives 2, 3, 2 and
    // so on, entry 1 set to 1 makes the directory follow itself, and the end mark in entry 3
    // leaves two sectors for a longer stream. A sheet placed at 2 points into the middle of the
    // first record. Turning type 0085 into 0086 hides the one sheet record while its length stays
    // good.
    const struct {
        const char* What;
        std::string Bytes;
        const char* Reason;
    } cases[] = {
        {"a header whose counts and sectors are all ones", ones, "damaged"},
        {"password", testsupport::CompoundFile(stream([](W& w) { w.Encrypt(); })), "encrypted"},
        {"Excel 5.0 stream, read without a code page decoder",
         testsupport::CompoundFile(excel95.Stream(), u"Book"), "Excel 5.0/95"},
        {"Excel 5.0 records", testsupport::CompoundFile(biff5), "Excel 5.0/95"},
        {"a chain that loops", put32(whole, fat + 4 * 3, 2), "a sector chain loops"},
        {"a chain out of the file", put32(whole, fat + 4 * 2, 1000), "leaves the file"},
        {"a directory that loops", put32(whole, fat + 4 * 1, 1), "a sector chain loops"},
        {"a chain cut short", put32(whole, fat + 4 * 3, 0xFFFFFFFE), "cut short"},
        {"a stream in sectors past the file's end", chainPastTheEnd(whole, 100),
         "a sector lies past the end of the file"},
        {"a file cut short inside its stream", whole.substr(0, whole.size() - 1024),
         "a sector lies past the end of the file"},
        {"a stream larger than the file", put32(whole, streamEntry + 120, 1u << 30),
         "larger than the file"},
        {"an allocation table larger than the file", put32(whole, 44, 1u << 20),
         "allocation table"},
        {"a sheet past the stream", testsupport::CompoundFile(put32(plain, sheetAt, 1u << 20)),
         "past the end"},
        {"a sheet that is not there", testsupport::CompoundFile(put32(plain, sheetAt, 2)),
         "does not start where"},
        {"no sheet", testsupport::CompoundFile(put32(plain, sheetAt - 4, 0x000E0086)), "no sheet"},
        {"a record past the stream's end",
         testsupport::CompoundFile(plain.substr(0, plain.size() - 4) +
                                       std::string("\x03\x02\xFF\x00", 4),
                                   u"Workbook", true),
         "runs past the end"},
        {"a number cut short",
         testsupport::CompoundFile(stream([](W& w) { w.Raw(0x0203, std::string(6, '\0')); })),
         "cut short"},
        {"a missing shared string", testsupport::CompoundFile(stream([](W& w) {
             // The length of 10 is passed because the bytes begin with zeros, at which a plain C
             // string would end. The record names string 0x63, or 99, far past what the start
             // list's table holds.
             w.Raw(0x00FD, std::string("\0\0\0\0\0\0\x63\0\0\0", 10));
         })),
         "missing shared string"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        testsupport::WriteBytes(dir.Path() / "bad.xls", c.Bytes);
        // No decoder is passed, which is what the two Excel 5.0/95 cases need to be refused.
        TRead read = Read(dir.Wide("bad.xls"));
        EXPECT_FALSE(read.Ok) << c.What;
        EXPECT_TRUE(read.Lines.empty()) << c.What;
        EXPECT_NE(read.Error.find(c.Reason), std::string::npos) << c.What << ": " << read.Error;
    }

    // A file past the bound is refused before it is read.
    testsupport::WriteBytes(dir.Path() / "huge.xls", whole);
    // The front of the file is still a good workbook and one byte past the bound is enough, so
    // nothing but the size can be the reason.
    std::filesystem::resize_file(dir.Path() / "huge.xls", kMaxXlsBytes + 1);
    TRead read = Read(dir.Wide("huge.xls"));
    EXPECT_FALSE(read.Ok);
    EXPECT_NE(read.Error.find("larger than 64 MB"), std::string::npos) << read.Error;
}

// Reading a sheet leaves nothing behind in the process, whether the file is
// read or given up half-way: no descriptor stays open and no child is left,
// in each format and on the paths that refuse a damaged or missing file.
TEST(SpreadsheetReader, ReadingLeavesNoDescriptorNorChildBehind) {
    TempDir dir;
    testsupport::WriteXls(dir.Narrow("start.xls"), testsupport::StartListRows());
    testsupport::WriteXlsx(dir.Narrow("start.xlsx"), testsupport::StartListRows());
    testsupport::WriteOds(dir.Narrow("start.ods"), testsupport::StartListRows());
    for (const std::string name : {"start.xls", "start.xlsx", "start.ods"}) {
        const std::string bytes = testsupport::ReadBytes(dir.Path() / name);
        // Half a file still begins with its format's signature, so the reader starts on it and has
        // to give up after it has opened the file.
        testsupport::WriteBytes(dir.Path() / ("cut-" + name), bytes.substr(0, bytes.size() / 2));
    }
    // The zip itself is good here and its sheet breaks off inside a tag, so the reading fails
    // later, in the XML.
    testsupport::WriteZip(dir.Narrow("not-xml.xlsx"),
                          testsupport::XlsxEntries("<row r=\"1\"><c", ""));
    const struct {
        const char* Name;
        bool Read;
    } cases[] = {
        {"start.xls", true},      {"start.xlsx", true},      {"start.ods", true},
        {"cut-start.xls", false}, {"cut-start.xlsx", false}, {"cut-start.ods", false},
        {"not-xml.xlsx", false},  {"missing.xls", false},
    };
    for (const auto& c : cases) {
        // Counted anew for each file, so that one that leaks is named and does not make the files
        // after it fail. Three readings make a descriptor lost at each one stand out.
        const size_t descriptors = OpenDescriptors();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Read(dir.Wide(c.Name)).Ok, c.Read) << c.Name;
        EXPECT_EQ(OpenDescriptors(), descriptors) << c.Name;
        // With WNOHANG waitpid gives 0 for a child still running and its number for one that has
        // ended unreaped; -1 with ECHILD is the answer when there is no child at all. The errno is
        // cleared first so that an older value cannot pass for it.
        errno = 0;
        EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << c.Name << ": a child left";
        EXPECT_EQ(errno, ECHILD) << c.Name;
    }
}

// ---- bounds and damaged files ----------------------------------------------

std::string InlineRow(uint64_t row, const std::string& text) {
    // The text goes in as it stands, with nothing escaped, so that the tests can pass broken UTF-8
    // through it; a text with markup would be read as markup.
    return "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) +
           "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>";
}

TEST(SpreadsheetReader, BoundsOnRowsColumnsAndCellText) {
    TempDir dir;
    // More than 50 columns: 50 fields are kept.
    std::string wide = "<row r=\"1\">";
    // The cells carry no references and so take their columns by order, and each holds the number
    // of its column.
    for (int c = 0; c < 60; ++c)
        wide += "<c t=\"inlineStr\"><is><t>" + std::to_string(c + 1) + "</t></is></c>";
    testsupport::WriteZip(dir.Narrow("wide.xlsx"), testsupport::XlsxEntries(wide + "</row>", ""));
    TRead read = Read(dir.Wide("wide.xlsx"));
    ASSERT_TRUE(read.Ok) << read.Error;
    ASSERT_EQ(read.Lines.size(), 1u);
    // Fifty fields have 49 tabs between them, and the last being "50" shows that the first columns
    // are kept and the later ones dropped.
    EXPECT_EQ(std::count(read.Lines[0].begin(), read.Lines[0].end(), u'\t'), 49);
    EXPECT_EQ(read.Lines[0].substr(read.Lines[0].rfind(u'\t') + 1), u"50");

    // A 100,000-character cell is cut to 65,536.
    testsupport::WriteZip(dir.Narrow("long.xlsx"),
                          testsupport::XlsxEntries(InlineRow(1, std::string(100000, 'x')), ""));
    read = Read(dir.Wide("long.xlsx"));
    ASSERT_TRUE(read.Ok) << read.Error;
    EXPECT_EQ(read.Lines, (std::vector<WideString>{WideString(kMaxCellUnits, u'x')}));

    // Text in the last of a million rows is refused; in row 65,536 it is read
    // (the last row of an .xls).
    testsupport::WriteZip(dir.Narrow("far.xlsx"),
                          testsupport::XlsxEntries(InlineRow(1048576, "x"), ""));
    read = Read(dir.Wide("far.xlsx"));
    EXPECT_FALSE(read.Ok);
    EXPECT_NE(read.Error.find("past row 65536"), std::string::npos) << read.Error;
    testsupport::WriteZip(dir.Narrow("last.xlsx"),
                          testsupport::XlsxEntries(InlineRow(kMaxRows, "x"), ""));
    read = Read(dir.Wide("last.xlsx"));
    ASSERT_TRUE(read.Ok) << read.Error;
    // The rows above the text come out as empty lines, so a single cell in row 65536 gives the
    // full count of lines. That is the most one sheet can give.
    EXPECT_EQ(read.Lines.size(), kMaxRows);
    testsupport::TXlsWriter xls;
    // The writer counts rows from 0, so the last is 65535, the largest a uint16_t holds.
    xls.Text(uint16_t(kMaxRows - 1), 0, "x");
    testsupport::WriteBytes(dir.Path() / "last.xls", testsupport::CompoundFile(xls.Stream()));
    read = Read(dir.Wide("last.xls"));
    ASSERT_TRUE(read.Ok) << read.Error;
    EXPECT_EQ(read.Lines.size(), kMaxRows);

    // A table of a million tiny shared strings is refused.
    std::string strings = "<sst>";
    // The loop runs to the bound and once more, 1048577 strings in all, one too many. They are
    // empty, so their number is refused and not the space their texts would take.
    for (int i = 0; i <= (1 << 20); ++i)
        strings += "<si/>";
    testsupport::WriteZip(dir.Narrow("strings.xlsx"),
                          testsupport::XlsxEntries(InlineRow(1, "x"), strings + "</sst>"));
    read = Read(dir.Wide("strings.xlsx"));
    EXPECT_FALSE(read.Ok);
    EXPECT_NE(read.Error.find("more than 1048576 shared strings"), std::string::npos) << read.Error;

    // A row of text repeated a million times is refused without making it.
    testsupport::WriteZip(
        dir.Narrow("rows.ods"),
        testsupport::OdsEntries("<table:table-row table:number-rows-repeated=\"1048576\">"
                                "<table:table-cell office:value-type=\"string\">"
                                "<text:p>x</text:p></table:table-cell></table:table-row>"));
    read = Read(dir.Wide("rows.ods"));
    EXPECT_FALSE(read.Ok);
    EXPECT_NE(read.Error.find("past row 65536"), std::string::npos) << read.Error;
}

TEST(SpreadsheetReader, ZipBombIsRefusedAtTheBound) {
    TempDir dir;
    // 65 MB of blanks inside the sheet deflate to some 64 KB.
    std::string blanks(size_t(kMaxEntryBytes + (1 << 20)), ' ');
    // Blanks after the last row are allowed in XML, so the sheet is well-formed and its size is
    // the one thing to refuse.
    testsupport::WriteZip(dir.Narrow("bomb.xlsx"),
                          testsupport::XlsxEntries(InlineRow(1, "x") + blanks, ""));
    // The file on disk stays under 1 MB, which makes sure the refusal comes from what is unpacked
    // and not from the size of the file.
    EXPECT_LT(std::filesystem::file_size(dir.Path() / "bomb.xlsx"), 1u << 20);
    TRead read = Read(dir.Wide("bomb.xlsx"));
    EXPECT_FALSE(read.Ok);
    EXPECT_NE(read.Error.find("unpacks to more than 64 MB"), std::string::npos) << read.Error;

    // The same bomb whose headers claim 1,000 bytes: stopped by the bytes counted.
    std::string bytes = testsupport::ReadBytes(dir.Path() / "bomb.xlsx");
    const std::string sheet = "xl/worksheets/first.xml";
    const uint32_t claimed = 1000;
    int patched = 0;
    // A zip names each part twice, in front of its data and in the directory at the end. The name
    // follows a header of 30 bytes in the first place and 46 in the second, with the unpacked size
    // 22 and 24 bytes into it. The tests on the position keep the unsigned subtraction from
    // wrapping when the name is found near the start.
    for (size_t at = bytes.find(sheet); at != std::string::npos; at = bytes.find(sheet, at + 1)) {
        if (at >= 30 && bytes.compare(at - 30, 4, "PK\x03\x04") == 0)
            std::memcpy(&bytes[at - 30 + 22], &claimed, 4), ++patched;
        else if (at >= 46 && bytes.compare(at - 46, 4, "PK\x01\x02") == 0)
            std::memcpy(&bytes[at - 46 + 24], &claimed, 4), ++patched;
    }
    // Both sizes must have been changed: with one left as it was, the reader could refuse the part
    // by its true size and the counting would go untried.
    ASSERT_EQ(patched, 2);
    testsupport::WriteBytes(dir.Path() / "liar.xlsx", bytes);
    read = Read(dir.Wide("liar.xlsx"));
    EXPECT_FALSE(read.Ok);
    EXPECT_NE(read.Error.find("unpacks to more than 64 MB"), std::string::npos) << read.Error;
}

// The peak of the process's resident memory, in MB.
long PeakResidentMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives the figure in kilobytes. A peak never falls, so a caller takes it before and
    // after the work and compares the growth.
    return usage.ru_maxrss / 1024;
}

// A table row of two numbers, 1 then 0, in the cell styles named.
std::string OneAndZeroRow(const std::string& oneStyle, const std::string& zeroStyle) {
    const auto cell = [](const std::string& style, const char* value) {
        return "<table:table-cell table:style-name=\"" + style +
               "\" office:value-type=\"float\" office:value=\"" + value + "\"/>";
    };
    // The two values take different ways through a format with conditions: 1 meets "above zero"
    // and 0 does not.
    return "<table:table-row>" + cell(oneStyle, "1") + cell(zeroStyle, "0") + "</table:table-row>";
}

// Number styles whose sections map to one style of 65,536 characters (as a
// free office suite saves a format made only of text) read that text from a
// file of a few kilobytes, a thousand of them in far less memory than a
// copy each would take (some 400 MB).
TEST(OdsReader, StylesMappedToOneLongTextTakeTheMemoryOfTheFile) {
    // The one long text, as long as a cell may be, is written once and the styles below name it.
    std::string styles = "<number:number-style style:name=\"long\"><number:text>" +
                         std::string(kMaxCellUnits, 'x') + "</number:text></number:number-style>";
    // Each of the 1024 styles maps three conditions to the long style. Copied for each of them, at
    // two bytes a character, that would be 1024 * 3 * 65536 * 2 bytes, the 400 MB spoken of above.
    for (int i = 0; i < 1024; ++i) {
        styles += "<number:number-style style:name=\"N" + std::to_string(i) +
                  "\"><number:text>zero</number:text>";
        for (const char* condition : {"value()&gt;0", "value()&lt;0", "value()=5"})
            styles += std::string("<style:map style:condition=\"") + condition +
                      "\" style:apply-style-name=\"long\"/>";
        styles += "</number:number-style><style:style style:name=\"ce" + std::to_string(i) +
                  "\" style:family=\"table-cell\" style:data-style-name=\"N" + std::to_string(i) +
                  "\"/>";
    }
    TempDir dir;
    testsupport::WriteZip(dir.Narrow("styles.ods"),
                          testsupport::OdsEntries(OneAndZeroRow("ce0", "ce1023"), styles));
    const long before = PeakResidentMb();
    TRead read = Read(dir.Wide("styles.ods"));
    ASSERT_TRUE(read.Ok) << read.Error;
    // The 1 meets the first condition and shows the long text; the 0 meets none of the three and
    // shows the style's own "zero". The cells use the first and the last style, so the formats at
    // both ends of the list must be right.
    EXPECT_EQ(read.Lines, (std::vector<WideString>{WideString(kMaxCellUnits, u'x') + u"\tzero"}));
    // The bound of 64 MB lies far above what the texts need when shared and far below the cost of
    // copies.
    EXPECT_LT(PeakResidentMb() - before, 64);
}

// A number style may map to a style of another styles element; the styles
// are made into formats once they are all read: 60,000 elements of one style
// each read at once (a pass over the styles after each element took minutes).
TEST(OdsReader, StylesSpreadOverManyElementsAreMadeIntoFormatsOnce) {
    const int count = 60000;
    // The first style maps to the last one written, T59999, in the last element. Its format
    // therefore cannot be finished when its own element ends, as the text it needs is not yet
    // known.
    std::string styles = "<number:number-style style:name=\"N\"><number:text>FALSE</number:text>"
                         "<style:map style:condition=\"value()&gt;0\" style:apply-style-name=\"T" +
                         std::to_string(count - 1) +
                         "\"/></number:number-style><style:style style:name=\"ce\" "
                         "style:family=\"table-cell\" style:data-style-name=\"N\"/>";
    // Each turn closes the styles element it stands in and opens another, so the text fits only
    // inside such an element: the package supplies the first start tag and the last end tag.
    for (int i = 0; i < count; ++i)
        styles += "</office:automatic-styles><office:automatic-styles><number:number-style "
                  "style:name=\"T" +
                  std::to_string(i) + "\"><number:text>TRUE</number:text></number:number-style>";
    TempDir dir;
    testsupport::WriteZip(dir.Narrow("spread.ods"),
                          testsupport::OdsEntries(OneAndZeroRow("ce", "ce"), styles));
    TRead read = Read(dir.Wide("spread.ods"));
    ASSERT_TRUE(read.Ok) << read.Error;
    // The 1 is above zero and takes the TRUE of T59999, and the 0 falls to the FALSE of the style
    // itself. A lost mapping would show FALSE twice.
    EXPECT_EQ(read.Lines, (std::vector<WideString>{u"TRUE\tFALSE"}));
}

using testsupport::Nested;
using testsupport::Repeated;

// Attributes or namespace declarations: ` x0="0" x1="1"...`.
std::string Attributes(const std::string& name, size_t count) {
    std::string attributes;
    // The number in the name keeps the names apart, as XML allows none twice in one element. Given
    // "xmlns:p" as the name, the same loop declares the prefixes p0, p1 and so on, each with a
    // value of its own.
    for (size_t i = 0; i < count; ++i)
        attributes += " " + name + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return attributes;
}

// A sheet's one cell "x" with `attributes` on its <is> and `inside` after its text.
std::string XlsxCell(const std::string& attributes, const std::string& inside = "") {
    // What is put inside stands after the text's own element, so it adds nothing to the cell: at
    // the bounds the line is still the bare x.
    return "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is" + attributes + "><t>x</t>" + inside +
           "</is></c></row>";
}

std::string OdsCell(const std::string& paragraph) {
    return "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" + paragraph +
           "</text:p></table:table-cell></table:table-row>";
}

std::string SharedStrings(const std::string& counts) {
    // The table holds one string whatever its attributes claim, so a refusal can come from the
    // declared count alone.
    return "<sst" + counts + "><si><t>a</t></si></sst>";
}

// Markup no spreadsheet program writes (nested past any use, an element of
// attributes past any use, namespaces past any use) and a shared-string
// table declaring more strings than the bound are refused with the reason;
// at the bounds they read. Depth: an .xlsx cell's <is> is 5 deep, an .ods
// cell's paragraph 7, a table's column 5 (passed over unread).
TEST(SpreadsheetReader, MarkupAndCountsPastTheBoundsAreRefused) {
    const std::vector<WideString> x = {u"x"}, a = {u"a"};
    const std::string deep = "nests elements more than 256 deep: refused";
    const std::string attributes = "has an element of more than 256 attributes: refused";
    const std::string namespaces = "declares more than 256 namespaces at once: refused";
    const std::string strings = "the workbook holds more than 1048576 shared strings";
    const std::string sharedCell = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>";
    const auto xlsx = [](const std::string& sheet, const std::string& sharedStrings = "") {
        return testsupport::XlsxEntries(sheet, sharedStrings);
    };
    // The counts in the cases follow from the depths above: the is element is the 5th level, so
    // 251 elements inside it reach 256 and 252 pass it. The root's own declaration leaves room for
    // 255 namespaces. Two halves of 128 in nested elements make 257 with the root's and are
    // refused, while three rows of 255 one after another are read, as the declarations of a closed
    // element no longer count.
    const size_t depth = kMaxXmlDepth, count = kMaxXmlAttributes, scope = kMaxXmlNamespaces;
    const struct {
        const char* Name;
        testsupport::TZipEntries Entries;
        std::vector<WideString> Lines;
        std::string Reason; // when refused
    } cases[] = {
        {"xlsx nested to the bound", xlsx(XlsxCell("", Nested("a", depth - 5))), x, ""},
        {"xlsx nested past it", xlsx(XlsxCell("", Nested("a", depth - 4))), {}, deep},
        {"ods spans to the bound",
         testsupport::OdsEntries(OdsCell(Nested("text:span", depth - 7, "x"))), x, ""},
        {"ods spans past it",
         testsupport::OdsEntries(OdsCell(Nested("text:span", depth - 6, "x"))),
         {},
         deep},
        {"ods nested in what is passed over",
         testsupport::OdsEntries("<table:table-column>" + Nested("a", depth - 4) +
                                 "</table:table-column>" + OdsCell("x")),
         {},
         deep},
        {"attributes to the bound", xlsx(XlsxCell(Attributes("a", count))), x, ""},
        {"attributes past it", xlsx(XlsxCell(Attributes("a", count + 1))), {}, attributes},
        // The root declares one namespace.
        {"namespaces to the bound", xlsx(XlsxCell(Attributes("xmlns:p", scope - 1))), x, ""},
        {"namespaces past it", xlsx(XlsxCell(Attributes("xmlns:p", scope))), {}, namespaces},
        {"namespaces past it in nested elements",
         xlsx(XlsxCell(Attributes("xmlns:p", scope / 2),
                       "<b" + Attributes("xmlns:q", scope / 2) + "/>")),
         {},
         namespaces},
        {"namespaces to the bound again and again",
         xlsx(Repeated(XlsxCell(Attributes("xmlns:p", scope - 1)), 3)), x, ""},
        {"shared strings declared past the bound",
         xlsx(sharedCell, SharedStrings(" count=\"3700000\" uniqueCount=\"3700000\"")),
         {},
         strings},
        {"shared strings declared at the bound",
         xlsx(sharedCell, SharedStrings(" uniqueCount=\"1048576\"")), a, ""},
        // count: the cells that name a string, however many.
        {"cells naming strings past the bound",
         xlsx(sharedCell, SharedStrings(" count=\"3700000\" uniqueCount=\"1\"")), a, ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        // One name serves .xlsx and .ods packages alike, with an extension that is neither, so the
        // format has to be found from the content.
        testsupport::WriteZip(dir.Narrow("bound.zip"), c.Entries);
        TRead read = Read(dir.Wide("bound.zip"));
        EXPECT_EQ(read.Lines, c.Lines) << c.Name;
        // A case without a reason must be read and one with a reason refused, so the table needs
        // no separate flag.
        EXPECT_EQ(read.Ok, c.Reason.empty()) << c.Name;
        EXPECT_NE(read.Error.find(c.Reason), std::string::npos) << c.Name << ": " << read.Error;
    }
}

// A part is given to the parser a chunk of 64 KB at a time: characters of
// two to four bytes, and UTF-16 units and pairs, cut between two chunks read
// whole. The cell's text starts 0 to 3 bytes further on, so that some
// character meets each chunk's end cut.
TEST(SpreadsheetReader, CharactersCutBetweenChunksReadWhole) {
    // The three characters take 4, 3 and 2 bytes, 9 together, so 8000 of them make 72000 bytes,
    // more than a chunk of 65536. In UTF-16 they are 4 units, 32000 in all, which stays under the
    // length at which a cell is cut.
    const std::string clef = "\xF0\x9D\x84\x9E", euro = "\xE2\x82\xAC";
    const std::string text = Repeated(clef + euro + "\xC3\xA9", 8000); // some 72 KB
    const auto utf16 = [](const std::string& utf8, bool littleEndian) {
        // The mark at the start tells the parser the byte order, as the sheet has no XML
        // declaration to name its encoding.
        std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t unit : rtl::Utf8ToUtf16(utf8)) {
            // Each unit is split by hand, so the bytes come out in the order asked for whatever
            // the machine's own order.
            const char low = char(unit & 0xFF), high = char(unit >> 8);
            bytes += littleEndian ? std::string{low, high} : std::string{high, low};
        }
        return bytes;
    };
    TempDir dir;
    // The longest character has four bytes, so the four shifts move the chunk's end across each
    // place within it.
    for (int shift = 0; shift < 4; ++shift) {
        const std::string cell = std::string(size_t(shift), 'x') + text;
        const std::string sheet = std::string("<worksheet xmlns=\"") + testsupport::kSpreadsheetNs +
                                  "\"><sheetData>" + InlineRow(1, cell) +
                                  "</sheetData></worksheet>";
        const struct {
            const char* Encoding;
            std::string Bytes;
        } parts[] = {{"UTF-8", sheet},
                     {"UTF-16 LE", utf16(sheet, true)},
                     {"UTF-16 BE", utf16(sheet, false)}};
        for (const auto& part : parts) {
            SCOPED_TRACE(std::string(part.Encoding) + ", shifted by " + std::to_string(shift));
            // The package is built with an empty sheet, whose bytes are then replaced whole: the
            // sheet in UTF-16 cannot be put inside a part written in UTF-8.
            auto entries = testsupport::XlsxEntries("", "");
            for (auto& [name, bytes] : entries)
                if (name == "xl/worksheets/first.xml") bytes = part.Bytes;
            testsupport::WriteZip(dir.Narrow("chunks.xlsx"), entries);
            TRead read = Read(dir.Wide("chunks.xlsx"));
            ASSERT_TRUE(read.Ok) << read.Error;
            EXPECT_EQ(read.Lines, (std::vector<WideString>{rtl::Utf8ToUtf16(cell)}));
        }
    }
}

// A million elements within one another, in a file of a few KB, are
// refused from the part's first bytes: the part is neither inflated whole
// nor parsed (its parser kept every open element, some 200 bytes each).
TEST(SpreadsheetReader, DeepNestsAreRefusedFromTheirFirstBytes) {
    // At some 200 bytes for each open element a million of them would take about 200 MB, which the
    // bound of 16 MB on the growth of the peak below would show.
    const size_t count = 1000000;
    TempDir dir;
    testsupport::WriteZip(dir.Narrow("deep.xlsx"),
                          testsupport::XlsxEntries(Nested("a", count), ""));
    testsupport::WriteZip(dir.Narrow("deep.ods"),
                          testsupport::OdsEntries(OdsCell(Nested("text:span", count, "x"))));
    for (const char* name : {"deep.xlsx", "deep.ods"}) {
        // Taken anew for each file, so the second is measured from the peak the first one left.
        const long before = PeakResidentMb();
        TRead read = Read(dir.Wide(name));
        EXPECT_FALSE(read.Ok) << name;
        EXPECT_NE(read.Error.find("nests elements more than 256 deep"), std::string::npos)
            << name << ": " << read.Error;
        EXPECT_LT(PeakResidentMb() - before, 16) << name;
    }
}

TEST(SpreadsheetReader, DamagedFilesGiveAReason) {
    TempDir dir;
    // Each call writes over f.xlsx and returns the same path, so the file must be read before the
    // next call.
    auto xlsx = [&](const std::string& sheetData) {
        testsupport::WriteZip(dir.Narrow("f.xlsx"), testsupport::XlsxEntries(sheetData, ""));
        return dir.Wide("f.xlsx");
    };
    testsupport::WriteXlsx(dir.Narrow("whole.xlsx"), testsupport::StartListRows());
    // The good file the truncated zip is cut from. A zip keeps its directory at the end, so the
    // first half has lost it.
    std::string whole = testsupport::ReadBytes(dir.Path() / "whole.xlsx");
    struct Case {
        const char* What;
        // Makes the file and returns its path. It is a function so that the file is made when the
        // case's turn comes, not while the table is built, where the cases that share f.xlsx would
        // overwrite one another.
        std::function<WideString()> Make;
        const char* Reason;
    } cases[] = {
        {"missing", [&] { return dir.Wide("none.xlsx"); }, "does not exist"},
        {"folder", [&] { return dir.Path().u16string(); }, "not a file"},
        {"empty",
         [&] {
             testsupport::WriteBytes(dir.Path() / "e.xls", "");
             return dir.Wide("e.xls");
         },
         "empty"},
        {"text",
         [&] {
             // The extension is right and the content is not: a text file named .ods is refused by
             // what it holds.
             testsupport::WriteBytes(dir.Path() / "t.ods", "Dossard;Nom\n12;Durand\n");
             return dir.Wide("t.ods");
         },
         "not an .xls, .xlsx or .ods"},
        {"zip signature then garbage",
         [&] {
             testsupport::WriteBytes(dir.Path() / "g.xlsx",
                                     std::string("PK\x03\x04", 4) + std::string(300, '\x7f'));
             return dir.Wide("g.xlsx");
         },
         "damaged"},
        {"truncated zip",
         [&] {
             testsupport::WriteBytes(dir.Path() / "cut.xlsx", whole.substr(0, whole.size() / 2));
             return dir.Wide("cut.xlsx");
         },
         "damaged"},
        {"zip without a workbook",
         [&] {
             testsupport::WriteZip(dir.Narrow("z.xlsx"), {{"readme.txt", "hello"}});
             return dir.Wide("z.xlsx");
         },
         "not an .xlsx or .ods"},
        {"malformed XML", [&] { return xlsx("<row><c><v>1</v></row>"); }, "not valid XML"},
        {"XML cut short", [&] { return xlsx("<row><c><v>1</v></c>"); }, "not valid XML"},
        {"invalid UTF-8", [&] { return xlsx(InlineRow(1, "\xC3\x28")); }, "not valid UTF-8"},
        {"overlong UTF-8", [&] { return xlsx(InlineRow(1, "\xC0\xAF")); }, "not valid UTF-8"},
        {"document type with entities",
         [&] {
             // The package then has two entries of one name, and the document type stands in the
             // added one, so the case needs the reader to take the later entry.
             auto entries = testsupport::XlsxEntries("", "");
             entries.push_back(
                 {"xl/worksheets/first.xml",
                  "<?xml version=\"1.0\"?><!DOCTYPE w [<!ENTITY a \"aaaaaaaa\">]><worksheet>"
                  "<sheetData>&a;</sheetData></worksheet>"});
             testsupport::WriteZip(dir.Narrow("dtd.xlsx"), entries);
             return dir.Wide("dtd.xlsx");
         },
         "document type"},
        {"missing shared string", [&] { return xlsx("<row><c t=\"s\"><v>4</v></c></row>"); },
         "shared string"},
        {"ods without a spreadsheet",
         [&] {
             auto entries = testsupport::OdsEntries("");
             // The entry is found by its place, so OdsEntries must keep content.xml second and,
             // for the case below, the manifest third. The new content is a well-formed document
             // of the same family whose body holds a text, not a spreadsheet.
             entries[1].second =
                 "<office:document-content xmlns:office=\"o\"><office:body><office:text/>"
                 "</office:body></office:document-content>";
             testsupport::WriteZip(dir.Narrow("text.ods"), entries);
             return dir.Wide("text.ods");
         },
         "not a spreadsheet"},
        {"encrypted ods",
         [&] {
             auto entries = testsupport::OdsEntries("");
             // The content itself stays readable here: the manifest's mark on content.xml is
             // enough for the refusal, so the manifest has to be looked at as well.
             entries[2].second =
                 "<manifest:manifest><manifest:file-entry manifest:full-path=\"content.xml\">"
                 "<manifest:encryption-data/></manifest:file-entry></manifest:manifest>";
             testsupport::WriteZip(dir.Narrow("secret.ods"), entries);
             return dir.Wide("secret.ods");
         },
         "encrypted"},
        {"compound file without a workbook (an encrypted .xlsx)",
         [&] {
             // A protected .xlsx is no zip but a compound file with its package inside. With no
             // workbook stream in it, the reason must speak of encryption and not of damage.
             testsupport::WriteBytes(
                 dir.Path() / "secret.xlsx",
                 testsupport::CompoundFile(std::string(5000, 'e'), u"EncryptedPackage"));
             return dir.Wide("secret.xlsx");
         },
         "encrypted"},
        {"compound file of garbage",
         [&] {
             // The container is good and the stream is found; its bytes are no records, so the
             // damage has to be noticed in the stream.
             testsupport::WriteBytes(dir.Path() / "bad.xls",
                                     testsupport::CompoundFile(std::string(5000, '\x55')));
             return dir.Wide("bad.xls");
         },
         "damaged"},
        {"compound file cut short",
         [&] {
             std::string bytes = testsupport::XlsBytes(testsupport::StartListRows());
             // The directory sector runs from 1024 to 1536, so a cut at 1500 falls inside it,
             // before any of the stream.
             testsupport::WriteBytes(dir.Path() / "cut.xls", bytes.substr(0, 1500));
             return dir.Wide("cut.xls");
         },
         ""},
    };
    for (const Case& c : cases) {
        // Made and read in one step, so that no later case has yet written over the file.
        TRead read = Read(c.Make());
        EXPECT_FALSE(read.Ok) << c.What;
        EXPECT_TRUE(read.Lines.empty()) << c.What;
        EXPECT_NE(read.Error.find(c.Reason), std::string::npos) << c.What << ": " << read.Error;
    }
}

} // namespace
} // namespace sheets
