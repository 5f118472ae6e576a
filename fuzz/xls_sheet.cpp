// The .xls reader (the compound file, the workbook's records, the active
// sheet's cells). With bit 0 of the first byte clear the rest of the input
// is the workbook stream, put into a compound file (in the mini stream when
// bit 1 is set and the stream is short); set, the rest is the whole file.
// The reader's properties are those of fuzz_sheets.h.
#include "fuzz_sheets.h"
#include "support/spreadsheet_files.h"

namespace {

using testsupport::TXlsWriter;

std::string StartListStream() {
    TXlsWriter xls;
    xls.Text(0, 0, "Dossard");
    xls.Text(0, 1, "Nom");
    xls.Text(0, 2, "Départ");
    xls.Number(1, 0, 12);
    xls.Text(1, 1, "Durand Léa");
    xls.Number(1, 2, 36083.0 / 86400, TXlsWriter::Time);
    xls.Number(2, 0, 46369, TXlsWriter::Date);
    xls.Number(2, 1, 0.5, TXlsWriter::CustomTime);
    xls.Formula(2, 2, 2);
    return xls.Stream();
}

// Two sheets, the second selected, with cells of every kind: formulas and
// their results, numbers in 30 bits, booleans, errors, a chart on the sheet,
// texts going on in CONTINUE records; or the same in an Excel 5.0/95
// workbook, its texts in a code page (Central European).
std::string EveryCellStream(bool excel95 = false) {
    TXlsWriter xls;
    xls.LimitRecords(40);
    if (excel95) xls.Excel95(1250);
    xls.Text(0, 0, "first sheet");
    xls.NewSheet();
    xls.SelectTab(1);
    xls.Text(0, 0, "Жуков Łódź Ødegård Kari, a name longer than a record");
    xls.InlineText(0, 1, "Jörg");
    xls.Formula(1, 0, 36113.0 / 86400, TXlsWriter::Time);
    xls.TextFormula(1, 1, "Durand Léa, a result longer than a record");
    xls.BooleanFormula(1, 2, true);
    xls.ErrorFormula(1, 3, TXlsWriter::NotAvailable);
    xls.EmptyTextFormula(1, 4);
    xls.Rk(2, 0, 1234, true);
    xls.RkDouble(2, 1, 46369, TXlsWriter::Date);
    xls.Numbers(2, 2, {0.5, 2.25});
    xls.Number(2, 4, 36930.25 / 86400, TXlsWriter::Hundredths);
    xls.Boolean(3, 0, false);
    xls.Error(3, 1, TXlsWriter::DivByZero);
    xls.EmbeddedChart(3, 2, 7);
    return xls.Stream();
}

// Records naming cells again and past the kept columns: a row of 60
// numbers, a cell given three values, texts in column 200.
std::string RepeatedCellsStream() {
    TXlsWriter xls;
    xls.Numbers(0, 0, std::vector<double>(60, 1.5));
    xls.Text(1, 0, "first");
    xls.Number(1, 0, 2);
    xls.InlineText(1, 0, "last");
    xls.Text(1, 199, "far");
    xls.InlineText(2, 199, "far too");
    return xls.Stream();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string path = fuzz::WorkDirectory() + "/input.xls";
    const bool whole = data[0] & 1;
    fuzz::WriteFileBytes(path,
                         whole ? rest : testsupport::CompoundFile(rest, u"Workbook", data[0] & 2));
    fuzz::CheckSpreadsheet(fuzz::WorkFile("input.xls"));
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    return {std::string(1, '\0') + StartListStream(),
            std::string(1, '\0') + EveryCellStream(),
            std::string(1, '\2') + EveryCellStream(),
            std::string(1, '\1') + testsupport::XlsBytes(testsupport::StartListRows()),
            std::string(1, '\1') + testsupport::CompoundFile(EveryCellStream(), u"Workbook", true),
            std::string(1, '\0') + EveryCellStream(true),
            std::string(1, '\0') + RepeatedCellsStream(),
            std::string(1, '\1') + testsupport::CompoundFile(EveryCellStream(true), u"Book")};
}

std::vector<std::string> FuzzDictionary() {
    // Record heads (BOF, EOF, LABELSST, NUMBER, DIMENSIONS, SST, XF, FORMULA,
    // STRING, BOOLERR, RK, MULRK, WINDOW1, BOUNDSHEET, CONTINUE, FILEPASS,
    // CODEPAGE), Excel 5.0/95's version
    // and the compound file's chain ends.
    return {std::string("\x09\x08\x10\x00", 4), std::string("\x0A\x00\x00\x00", 4),
            std::string("\xFD\x00\x0A\x00", 4), std::string("\x03\x02\x0E\x00", 4),
            std::string("\x00\x02\x0E\x00", 4), std::string("\xFC\x00", 2),
            std::string("\xE0\x00\x14\x00", 4), std::string("\x06\x00", 2),
            std::string("\x07\x02", 2),         std::string("\x05\x02\x08\x00", 4),
            std::string("\x7E\x02\x0A\x00", 4), std::string("\xBD\x00", 2),
            std::string("\x3D\x00\x12\x00", 4), std::string("\x85\x00", 2),
            std::string("\x3C\x00", 2),         std::string("\x2F\x00", 2),
            std::string("\x42\x00\x02\x00", 4), std::string("\x00\x05", 2),
            std::string("\xFE\xFF\xFF\xFF", 4), std::string("\xFF\xFF\xFF\xFF", 4)};
}
