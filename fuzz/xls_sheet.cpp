// The .xls reader (FreeXL). With bit 0 of the first byte clear the rest of
// the input is the workbook stream, put into a compound file; set, the rest
// is the whole file. The reader's properties are those of fuzz_sheets.h.
#include "fuzz_sheets.h"
#include "support/spreadsheet_files.h"

namespace {

std::string StartListStream() {
    testsupport::TXlsWriter xls;
    xls.Text(0, 0, "Dossard");
    xls.Text(0, 1, "Nom");
    xls.Text(0, 2, "Départ");
    xls.Number(1, 0, 12);
    xls.Text(1, 1, "Durand Léa");
    xls.Number(1, 2, 36083.0 / 86400, testsupport::TXlsWriter::Time);
    xls.Number(2, 0, 46369, testsupport::TXlsWriter::Date);
    xls.Number(2, 1, 0.5, testsupport::TXlsWriter::CustomTime);
    xls.Formula(2, 2, 2);
    return xls.Stream();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = fuzz::WorkDirectory() + "/input.xls";
    // A stream too long for the one FAT sector of the generated file goes whole.
    bool whole = (data[0] & 1) || rest.size() > 60000;
    fuzz::WriteFileBytes(path, whole ? rest : testsupport::CompoundFile(rest));
    fuzz::CheckSpreadsheet(fuzz::WorkFile("input.xls"));
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    return {std::string(1, '\0') + StartListStream(),
            std::string(1, '\1') + testsupport::XlsBytes(testsupport::StartListRows())};
}

std::vector<std::string> FuzzDictionary() {
    return {std::string("\x09\x08\x10\x00", 4), std::string("\x0A\x00\x00\x00", 4),
            std::string("\xFD\x00\x0A\x00", 4), std::string("\x03\x02\x0E\x00", 4),
            std::string("\x00\x02\x0E\x00", 4), std::string("\xFC\x00", 2),
            std::string("\xE0\x00\x14\x00", 4)};
}
