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
// The code pages of Excel 5.0/95 that are another's name: US-ASCII and the
// early programs' Windows-1252.
constexpr unsigned kAscii = 367, kOldWindows1252 = 0x8001, kWindows1252 = 1252;

// Whether the workbook is an Excel 5.0/95 one (else Excel 97-2003).
bool CheckBof(const TBiffRecord& record, TCodePageDecoder decoder) {
    TRecordBytes bytes(record.Body);
    const uint16_t version = bytes.U16();
    if (version != kBiff8 && version != kBiff5)
        ThrowDamaged("the workbook stream does not start with an Excel workbook");
    if (bytes.U16() != kGlobals)
        ThrowDamaged("the workbook stream does not start with the workbook's records");
    if (version == kBiff5 && !decoder) throw TSheetError(kBiff5Refused);
    return version == kBiff5;
}

[[noreturn]] void RefuseCodePage(unsigned page) {
    throw TSheetError("the workbook's texts are in code page " + std::to_string(page) +
                      ", which is not supported");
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
    case biff::kCodePage:
        if (book.Excel95) {
            const uint16_t page = bytes.U16();
            book.CodePage = page == kAscii || page == kOldWindows1252 ? kWindows1252 : page;
        }
        break;
    case biff::kFormat: {
        const uint16_t id = bytes.U16();
        book.Formats.Define(id, rtl::Utf16ToUtf8(book.Text(bytes, book.Excel95 ? 1 : 2)));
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

WideString TXlsWorkbook::Text(TRecordBytes& bytes, int lengthBytes) const {
    if (!Excel95) return bytes.UnicodeString();
    const size_t length = lengthBytes == 1 ? bytes.U8() : bytes.U16();
    WideString text;
    if (!Decoder(bytes.Bytes(length), CodePage, text)) RefuseCodePage(CodePage);
    return text;
}

TNumberStyle TXlsWorkbook::StyleOf(uint16_t xf) const {
    return xf < CellFormats.size() ? Formats.StyleOf(CellFormats[xf]) : TNumberStyle{};
}

std::string_view XlsWorkbookStream(const TCompoundFile& file, std::string& storage) {
    if (file.Has(u"Workbook")) return file.Read(u"Workbook", storage);
    // Excel 5.0/95 names it so; its first record tells the version.
    if (file.Has(u"Book")) return file.Read(u"Book", storage);
    // An encrypted .xlsx is a compound file too, its package a stream of it.
    if (file.Has(u"EncryptedPackage")) throw TSheetError(kEncrypted);
    throw TSheetError("the file holds no Excel 97-2003 workbook");
}

TXlsWorkbook ReadXlsWorkbook(TBiffRecords& records, TCodePageDecoder decoder) {
    TBiffRecord record;
    if (!records.Next(record) || record.Type != biff::kBof)
        ThrowDamaged("the workbook stream does not start with an Excel workbook");
    TXlsWorkbook book;
    book.Excel95 = CheckBof(record, decoder);
    book.Decoder = decoder;
    while (records.Next(record) && record.Type != biff::kEof)
        ReadGlobalRecord(record, records, book);
    // A page the decoder does not know is refused even when no text uses it.
    WideString none;
    if (book.Excel95 && !decoder({}, book.CodePage, none)) RefuseCodePage(book.CodePage);
    return book;
}

} // namespace sheets
