#include "platform/sheets/xls_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sheets/biff_records.h"
#include "platform/sheets/compound_file.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"
#include "platform/sheets/xls_cells.h"
#include "platform/sheets/xls_workbook.h"

namespace sheets {

namespace {

constexpr uint16_t kChartSheet = 0x0020;

// The whole file, refused past the bound (it may have grown since it was
// looked at); its size is reserved at once, so a large file is not copied
// at each growth.
std::string ReadFileBytes(const std::string& utf8Path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(utf8Path.c_str(), "rb"), std::fclose);
    if (!file) throw TSheetError("the file cannot be opened");
    std::string bytes;
    struct stat info {};
    if (::fstat(::fileno(file.get()), &info) == 0 && info.st_size > 0)
        bytes.reserve(size_t(std::min<uint64_t>(uint64_t(info.st_size), kMaxXlsBytes)));
    char buffer[65536];
    for (size_t count; (count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) {
        if (bytes.size() + count > kMaxXlsBytes)
            throw TSheetError("the file is larger than " + std::to_string(kMaxXlsBytes >> 20) +
                              " MB: refused");
        bytes.append(buffer, count);
    }
    if (std::ferror(file.get())) throw TSheetError("the file cannot be read");
    return bytes;
}

// A number stored in 30 bits: an integer, or the high bits of a double,
// hundredths when the lowest bit says so.
double RkValue(uint32_t rk) {
    double value = 0;
    if (rk & 0x02) {
        value = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100 : value;
}

// The cells of one sheet's records: each cell's last value (TXlsCells).
class TXlsSheetReader {
public:
    TXlsSheetReader(const TXlsWorkbook& book, TXlsCells& cells) : FBook(book), FCells(cells) {}

    void Read(TBiffRecords& records) {
        TBiffRecord record;
        records.Seek(FBook.ActiveSheetOffset());
        if (!records.Next(record) || record.Type != biff::kBof)
            ThrowDamaged("a sheet does not start where the workbook says");
        // A chart sheet has no cells, only its chart's (the values it draws).
        TRecordBytes bof(record.Body);
        bof.U16();
        if (bof.U16() == kChartSheet) return;
        // A chart inside the sheet has records of its own, from BOF to EOF.
        for (int depth = 1; depth > 0 && records.Next(record);) {
            if (record.Type == biff::kBof)
                ++depth;
            else if (record.Type == biff::kEof)
                --depth;
            else if (depth == 1 && record.Type == biff::kString)
                FormulaText(records, record);
            else if (depth == 1)
                Cell(record);
        }
    }

private:
    struct TPlace {
        uint16_t Row = 0, Column = 0, Xf = 0;
    };

    static TPlace Place(TRecordBytes& bytes) {
        TPlace place;
        place.Row = bytes.U16(), place.Column = bytes.U16(), place.Xf = bytes.U16();
        return place;
    }

    static bool IsCell(uint16_t type) {
        for (uint16_t cell : {biff::kLabelSst, biff::kLabel, biff::kRichString, biff::kNumber,
                              biff::kRk, biff::kMulRk, biff::kBoolErr, biff::kFormula})
            if (type == cell) return true;
        return false;
    }

    void Cell(const TBiffRecord& record) {
        TRecordBytes bytes(record.Body);
        if (IsCell(record.Type)) FPendingText.reset(); // a text result follows its formula
        switch (record.Type) {
        case biff::kLabelSst: {
            const TPlace place = Place(bytes);
            const uint32_t index = bytes.U32();
            if (index >= FBook.Strings.size()) ThrowDamaged("a cell names a missing shared string");
            if (!FBook.Strings[index].empty()) FCells.SetShared(place.Row, place.Column, index);
            break;
        }
        case biff::kLabel:
        case biff::kRichString: {
            const TPlace place = Place(bytes);
            if (TXlsCells::Keeps(place.Column))
                FCells.SetText(place.Row, place.Column, FBook.Text(bytes));
            break;
        }
        case biff::kNumber: {
            const TPlace place = Place(bytes);
            FCells.SetNumber(place.Row, place.Column, place.Xf, bytes.Double());
            break;
        }
        case biff::kRk: {
            const TPlace place = Place(bytes);
            FCells.SetNumber(place.Row, place.Column, place.Xf, RkValue(bytes.U32()));
            break;
        }
        case biff::kMulRk:
            MultipleNumbers(bytes, record.Body.size());
            break;
        case biff::kBoolErr: {
            const TPlace place = Place(bytes);
            const uint8_t value = bytes.U8();
            if (bytes.U8())
                FCells.SetError(place.Row, place.Column, value);
            else
                FCells.SetBoolean(place.Row, place.Column, value != 0);
            break;
        }
        case biff::kFormula:
            FormulaResult(bytes);
            break;
        default:
            break;
        }
    }

    // Numbers of one row, from a first column on, each with its format; those
    // past the kept columns are not read.
    void MultipleNumbers(TRecordBytes& bytes, size_t size) {
        const uint16_t row = bytes.U16(), first = bytes.U16();
        const size_t count = size >= 6 ? (size - 6) / 6 : 0;
        for (size_t i = 0; i < count && TXlsCells::Keeps(first + i); ++i) {
            const uint16_t xf = bytes.U16();
            FCells.SetNumber(row, uint16_t(first + i), xf, RkValue(bytes.U32()));
        }
    }

    // The result the formula had when the workbook was saved: a number, or
    // (marked by FFFF in its last two bytes) a text that the next record
    // holds, a boolean, an error or an empty text.
    void FormulaResult(TRecordBytes& bytes) {
        const TPlace place = Place(bytes);
        const uint64_t result = bytes.U64();
        if (result >> 48 != 0xFFFF) {
            double value = 0;
            std::memcpy(&value, &result, sizeof value);
            FCells.SetNumber(place.Row, place.Column, place.Xf, value);
            return;
        }
        const uint8_t kind = uint8_t(result), value = uint8_t(result >> 16);
        switch (kind) {
        case 0:
            if (TXlsCells::Keeps(place.Column)) FPendingText = place;
            break;
        case 1:
            FCells.SetBoolean(place.Row, place.Column, value != 0);
            break;
        case 2:
            FCells.SetError(place.Row, place.Column, value);
            break;
        default:
            break; // an empty text
        }
    }

    // The text result of the formula just read, when its column is kept;
    // otherwise its CONTINUE records pass as records that are no cells.
    void FormulaText(TBiffRecords& records, const TBiffRecord& record) {
        if (!FPendingText) return;
        std::vector<std::string_view> pieces = records.TakeContinues();
        pieces.insert(pieces.begin(), record.Body);
        TRecordBytes bytes(std::move(pieces));
        FCells.SetText(FPendingText->Row, FPendingText->Column, FBook.Text(bytes));
        FPendingText.reset();
    }

    const TXlsWorkbook& FBook;
    TXlsCells& FCells;
    std::optional<TPlace> FPendingText;
};

} // namespace

void ReadXlsSheet(const std::string& utf8Path, TSheetLines& lines, TCodePageDecoder decoder) {
    TXlsWorkbook book;
    TXlsCells cells;
    {
        // The file's bytes go once the records are read, before the lines grow.
        const TCompoundFile file(ReadFileBytes(utf8Path));
        std::string storage;
        TBiffRecords records(XlsWorkbookStream(file, storage));
        book = ReadXlsWorkbook(records, decoder);
        TXlsSheetReader(book, cells).Read(records);
    }
    cells.MoveTo(book, lines);
}

} // namespace sheets
