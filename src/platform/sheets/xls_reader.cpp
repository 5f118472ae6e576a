#include "platform/sheets/xls_reader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sheets/biff_records.h"
#include "platform/sheets/cell_text.h"
#include "platform/sheets/compound_file.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"
#include "platform/sheets/xls_workbook.h"

namespace sheets {

namespace {

constexpr uint16_t kChartSheet = 0x0020;

// The whole file, refused past the bound (it may have grown since it was looked at).
std::string ReadFileBytes(const std::string& utf8Path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(utf8Path.c_str(), "rb"), std::fclose);
    if (!file) throw TSheetError("the file cannot be opened");
    std::string bytes;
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

WideString ErrorText(uint8_t code) {
    switch (code) {
    case 0x00:
        return u"#NULL!";
    case 0x07:
        return u"#DIV/0!";
    case 0x0F:
        return u"#VALUE!";
    case 0x17:
        return u"#REF!";
    case 0x1D:
        return u"#NAME?";
    case 0x24:
        return u"#NUM!";
    case 0x2B:
        return u"#GETTING_DATA";
    default:
        return u"#N/A";
    }
}

WideString BooleanText(uint8_t value) { return value ? u"TRUE" : u"FALSE"; }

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

// The cells of one sheet's records into the lines.
class TXlsSheetReader {
public:
    TXlsSheetReader(const TXlsWorkbook& book, TSheetLines& lines) : FBook(book), FLines(lines) {}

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

    void Set(const TPlace& place, WideString text) {
        FLines.SetCell(uint64_t(place.Row) + 1, uint64_t(place.Column) + 1, std::move(text));
    }

    void SetNumber(const TPlace& place, double value) {
        Set(place, ValueText(value, FBook.StyleOf(place.Xf), FBook.Date1904));
    }

    void Cell(const TBiffRecord& record) {
        TRecordBytes bytes(record.Body);
        if (IsCell(record.Type)) FPendingText.reset(); // a text result follows its formula
        switch (record.Type) {
        case biff::kLabelSst: {
            const TPlace place = Place(bytes);
            const uint32_t index = bytes.U32();
            if (index >= FBook.Strings.size()) ThrowDamaged("a cell names a missing shared string");
            Set(place, FBook.Strings[index]);
            break;
        }
        case biff::kLabel:
        case biff::kRichString: {
            const TPlace place = Place(bytes);
            Set(place, FBook.Text(bytes));
            break;
        }
        case biff::kNumber: {
            const TPlace place = Place(bytes);
            SetNumber(place, bytes.Double());
            break;
        }
        case biff::kRk: {
            const TPlace place = Place(bytes);
            SetNumber(place, RkValue(bytes.U32()));
            break;
        }
        case biff::kMulRk:
            MultipleNumbers(bytes, record.Body.size());
            break;
        case biff::kBoolErr: {
            const TPlace place = Place(bytes);
            const uint8_t value = bytes.U8();
            Set(place, bytes.U8() ? ErrorText(value) : BooleanText(value));
            break;
        }
        case biff::kFormula:
            FormulaResult(bytes);
            break;
        default:
            break;
        }
    }

    // Numbers of one row, from a first column on, each with its format.
    void MultipleNumbers(TRecordBytes& bytes, size_t size) {
        TPlace place;
        place.Row = bytes.U16(), place.Column = bytes.U16();
        const size_t count = size >= 6 ? (size - 6) / 6 : 0;
        for (size_t i = 0; i < count; ++i, ++place.Column) {
            place.Xf = bytes.U16();
            SetNumber(place, RkValue(bytes.U32()));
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
            SetNumber(place, value);
            return;
        }
        const uint8_t kind = uint8_t(result), value = uint8_t(result >> 16);
        switch (kind) {
        case 0:
            FPendingText = place;
            break;
        case 1:
            Set(place, BooleanText(value));
            break;
        case 2:
            Set(place, ErrorText(value));
            break;
        default:
            break; // an empty text
        }
    }

    void FormulaText(TBiffRecords& records, const TBiffRecord& record) {
        std::vector<std::string_view> pieces = records.TakeContinues();
        if (!FPendingText) return;
        pieces.insert(pieces.begin(), record.Body);
        TRecordBytes bytes(std::move(pieces));
        Set(*FPendingText, FBook.Text(bytes));
        FPendingText.reset();
    }

    const TXlsWorkbook& FBook;
    TSheetLines& FLines;
    std::optional<TPlace> FPendingText;
};

} // namespace

void ReadXlsSheet(const std::string& utf8Path, TSheetLines& lines, TCodePageDecoder decoder) {
    const TCompoundFile file(ReadFileBytes(utf8Path));
    const std::string stream = XlsWorkbookStream(file);
    TBiffRecords records(stream);
    const TXlsWorkbook book = ReadXlsWorkbook(records, decoder);
    TXlsSheetReader(book, lines).Read(records);
}

} // namespace sheets
