#include "platform/sheets/xls_workbook.h"

#include "platform/rtl/utf.h"
#include "platform/sheets/biff_records.h"
#include "platform/sheets/compound_file.h"
#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"

namespace sheets {

namespace {

constexpr uint16_t kBiff8 = 0x0600;
constexpr uint16_t kBiff5 = 0x0500;
constexpr uint16_t kGlobals = 0x0005;

const char* const kEncrypted = "the workbook is encrypted (password protected): not supported";
const char* const kBiff5Refused =
    "the workbook is in the Excel 5.0/95 format: not supported (save it as Excel 97-2003)";

void CheckBof(const TBiffRecord& record) {
    TRecordBytes bytes(record.Body);
    const uint16_t version = bytes.U16();
    if (version == kBiff5) throw TSheetError(kBiff5Refused);
    if (version != kBiff8 || bytes.U16() != kGlobals)
        ThrowDamaged("the workbook stream does not start with an Excel 97-2003 workbook");
}

void ReadStringTable(TRecordBytes bytes, std::vector<WideString>& strings) {
    bytes.U32(); // the cells that use them, a string counted each time
    const uint32_t count = bytes.U32();
    while (strings.size() < count && !bytes.AtEnd()) {
        if (strings.size() == kMaxSharedStrings)
            throw TSheetError("the workbook holds more than " + std::to_string(kMaxSharedStrings) +
                              " shared strings");
        strings.push_back(bytes.UnicodeString());
    }
}

void ReadGlobalRecord(const TBiffRecord& record, TBiffRecords& records, TXlsWorkbook& book) {
    TRecordBytes bytes(record.Body);
    switch (record.Type) {
    case biff::kFilePass:
        throw TSheetError(kEncrypted);
    case biff::kDateMode:
        book.Date1904 = bytes.U16() == 1;
        break;
    case biff::kFormat: {
        const uint16_t id = bytes.U16();
        book.Formats.Define(id, rtl::Utf16ToUtf8(bytes.UnicodeString()));
        break;
    }
    case biff::kXf:
        bytes.U16(); // the font
        if (book.CellFormats.size() < kMaxCellStyles) book.CellFormats.push_back(bytes.U16());
        break;
    case biff::kSst: {
        std::vector<std::string_view> pieces = records.TakeContinues();
        pieces.insert(pieces.begin(), record.Body);
        ReadStringTable(TRecordBytes(std::move(pieces)), book.Strings);
        break;
    }
    case biff::kBoundSheet:
        if (book.SheetOffsets.size() < kMaxSheets) book.SheetOffsets.push_back(bytes.U32());
        break;
    case biff::kWindow1:
        if (!book.ActiveTab) {
            bytes.Skip(10); // the window's place, size and flags
            book.ActiveTab = bytes.U16();
        }
        break;
    default:
        break;
    }
}

} // namespace

uint32_t TXlsWorkbook::ActiveSheetOffset() const {
    if (SheetOffsets.empty()) throw TSheetError("the workbook has no sheet");
    const size_t tab = ActiveTab.value_or(0);
    return tab < SheetOffsets.size() ? SheetOffsets[tab] : SheetOffsets.front();
}

TNumberStyle TXlsWorkbook::StyleOf(uint16_t xf) const {
    return xf < CellFormats.size() ? Formats.StyleOf(CellFormats[xf]) : TNumberStyle{};
}

std::string XlsWorkbookStream(const TCompoundFile& file) {
    if (file.Has(u"Workbook")) return file.Read(u"Workbook");
    if (file.Has(u"Book")) throw TSheetError(kBiff5Refused);
    // An encrypted .xlsx is a compound file too, its package a stream of it.
    if (file.Has(u"EncryptedPackage")) throw TSheetError(kEncrypted);
    throw TSheetError("the file holds no Excel 97-2003 workbook");
}

TXlsWorkbook ReadXlsWorkbook(TBiffRecords& records) {
    TBiffRecord record;
    if (!records.Next(record) || record.Type != biff::kBof)
        ThrowDamaged("the workbook stream does not start with an Excel 97-2003 workbook");
    CheckBof(record);
    TXlsWorkbook book;
    while (records.Next(record) && record.Type != biff::kEof)
        ReadGlobalRecord(record, records, book);
    return book;
}

} // namespace sheets
