// The .xlsx reader. The first byte chooses which part of a generated
// workbook the rest of the input replaces (the sheet, the shared strings, the
// styles, the workbook, its relationships), or that the rest is the whole
// file; the reader's properties are those of fuzz_sheets.h.
#include "fuzz_sheets.h"
#include "support/spreadsheet_files.h"

namespace {

const char* const kParts[] = {"xl/worksheets/first.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                              "xl/workbook.xml", "xl/_rels/workbook.xml.rels"};
constexpr uint8_t kWholeFile = 5;

std::string BaseSheet() {
    return "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>0.41763</v></c>"
           "<c r=\"C1\" s=\"2\"><v>0.5</v></c><c r=\"D1\" "
           "t=\"inlineStr\"><is><t>x</t></is></c></row>"
           "<row r=\"3\"><c r=\"A3\" s=\"3\"><v>46369</v></c><c r=\"B3\"><f>1+1</f></c>"
           "<c r=\"C3\" t=\"b\"><v>1</v></c></row>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = fuzz::WorkDirectory() + "/input.xlsx";
    uint8_t part = data[0] % (kWholeFile + 1);
    if (part == kWholeFile) {
        fuzz::WriteFileBytes(path, rest);
    } else {
        auto entries = testsupport::XlsxEntries(BaseSheet(),
                                                testsupport::XlsxSharedStrings({"Durand", "Léa"}));
        bool replaced = false;
        for (auto& [name, bytes] : entries)
            if (name == kParts[part]) bytes = rest, replaced = true;
        if (!replaced) entries.push_back({kParts[part], rest});
        testsupport::WriteZip(path, entries, true);
    }
    fuzz::CheckSpreadsheet(fuzz::WorkFile("input.xlsx"));
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    auto entries =
        testsupport::XlsxEntries(BaseSheet(), testsupport::XlsxSharedStrings({"Durand", "Léa"}));
    std::vector<std::string> seeds;
    for (uint8_t part = 0; part < kWholeFile; ++part)
        for (const auto& [name, bytes] : entries)
            if (name == kParts[part]) seeds.push_back(std::string(1, char(part)) + bytes);
    const std::string path = fuzz::WorkDirectory() + "/seed.xlsx";
    testsupport::WriteXlsx(path, testsupport::StartListRows());
    seeds.push_back(std::string(1, char(kWholeFile)) + fuzz::ReadFileBytes(path));
    seeds.push_back(std::string(1, '\0') +
                    "<worksheet><sheetData><row r=\"1048576\"><c r=\"XFD1\" "
                    "t=\"inlineStr\"><is><t>far</t></is></c></row></sheetData></worksheet>");
    // A cell nested to the bound of the markup (its <is> is 5 deep), and
    // shared strings that declare their number.
    seeds.push_back(std::string(1, '\0') +
                    "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>x</t>" +
                    testsupport::Nested("a", 251) + "</is></c></row></sheetData></worksheet>");
    seeds.push_back(std::string(1, '\1') +
                    "<sst count=\"2\" uniqueCount=\"1\"><si><t>Durand</t></si></sst>");
    return seeds;
}

std::vector<std::string> FuzzDictionary() {
    return {"<row r=\"",       "<c r=\"",     " t=\"s\"", " t=\"inlineStr\"",
            " s=\"",           "<v>",         "</v>",     "<is><t>",
            "</t></is>",       "</c>",        "</row>",   "<f>",
            "formatCode=\"",   "numFmtId=\"", "<si><t>",  "date1904=\"1\"",
            " uniqueCount=\"", " xmlns:p=\"", "<!--",     "<![CDATA["};
}
