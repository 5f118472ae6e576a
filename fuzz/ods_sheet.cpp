// The .ods reader. The first byte chooses which part of a generated
// spreadsheet the rest of the input replaces (the content, the styles, the
// manifest), or that the rest is the whole file; the reader's properties are
// those of fuzz_sheets.h.
#include "fuzz_sheets.h"
#include "support/spreadsheet_files.h"

namespace {

// Indexed by the selector that starts every input; FuzzSeeds writes the same index back, so
// reordering the names changes what stored inputs mean.
const char* const kParts[] = {"content.xml", "styles.xml", "META-INF/manifest.xml"};
// Equals the number of names in kParts, the first selector that indexes none of them, so a name
// added there must raise it.
constexpr uint8_t kWholeFile = 3;

// Rows and cells that use the repeat attributes, with a time, a text, a number and a date; the
// styles ceTime and ceDate are only referred to here by name.
std::string BaseTable() {
    return "<table:table-column table:default-cell-style-name=\"ceTime\"/>"
           "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
           "office:value-type=\"time\" "
           "office:time-value=\"PT10H01M23.45S\"/><table:table-cell office:value-type=\"string\" "
           "table:number-columns-repeated=\"3\"><text:p>a<text:s "
           "text:c=\"2\"/>b</text:p></table:table-cell>"
           "</table:table-row><table:table-row><table:table-cell office:value-type=\"float\" "
           "office:value=\"12\"/>"
           "<table:table-cell table:style-name=\"ceDate\" office:value-type=\"date\" "
           "office:date-value=\"2026-12-13\"/></table:table-row>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = fuzz::WorkDirectory() + "/input.ods";
    // Four choices: a first byte of 4 selects content.xml again, and 7 selects the whole file.
    uint8_t part = data[0] % (kWholeFile + 1);
    if (part == kWholeFile) {
        fuzz::WriteFileBytes(path, rest);
    } else {
        auto entries = testsupport::OdsEntries(BaseTable());
        bool replaced = false;
        for (auto& [name, bytes] : entries)
            if (name == kParts[part]) bytes = rest, replaced = true;
        // When the base entries lack the chosen name the part is appended, so the input's bytes
        // reach the archive either way.
        if (!replaced) entries.push_back({kParts[part], rest});
        testsupport::WriteZip(path, entries, true);
    }
    fuzz::CheckSpreadsheet(fuzz::WorkFile("input.ods"));
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    auto entries = testsupport::OdsEntries(BaseTable());
    std::vector<std::string> seeds;
    // Selector plus the part's unchanged bytes: running such a seed rebuilds the base spreadsheet,
    // and mutations start from well-formed XML.
    for (const auto& [name, bytes] : entries)
        for (uint8_t part = 0; part < kWholeFile; ++part)
            if (name == kParts[part]) seeds.push_back(std::string(1, char(part)) + bytes);
    // Selector 1 is styles.xml; here the automatic styles stand inside office:styles.
    seeds.push_back(std::string(1, '\1') + "<office:document-styles" + testsupport::kOdsNamespaces +
                    "><office:styles>" + testsupport::OdsAutomaticStyles() +
                    "</office:styles></office:document-styles>");
    const std::string path = fuzz::WorkDirectory() + "/seed.ods";
    testsupport::WriteOds(path, testsupport::StartListRows());
    // The finished archive is read back from disk and put behind selector 3, so mutations of this
    // seed hit the zip container itself.
    seeds.push_back(std::string(1, char(kWholeFile)) + fuzz::ReadFileBytes(path));
    return seeds;
}

// Attribute entries begin with a space and stop inside the quotes, so they can be inserted into an
// open tag.
std::vector<std::string> FuzzDictionary() {
    return {"<table:table-row",
            "</table:table-row>",
            "<table:table-cell",
            "</table:table-cell>",
            " table:number-rows-repeated=\"",
            " table:number-columns-repeated=\"",
            " office:value-type=\"",
            " office:value=\"",
            " office:time-value=\"PT",
            " office:date-value=\"",
            " table:style-name=\"",
            "<text:p>",
            "</text:p>",
            "<text:s text:c=\"",
            "number:decimal-places=\""};
}
