#pragma once
// What an Excel 97-2003 (or 5.0/95) workbook's first records say about its sheets and
// cells: the shared strings, the number formats of the cell formats, the
// date system, where each sheet's records start and which sheet the
// workbook was saved on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/string_types.h"
#include "platform/sheets/cell_text.h"
#include "platform/sheets/spreadsheet_reader.h"

namespace sheets {

class TBiffRecords;
class TCompoundFile;
class TRecordBytes;

struct TXlsWorkbook {
    std::vector<WideString> Strings;
    TNumberFormats Formats;
    std::vector<uint16_t> CellFormats; // the number format of each cell format (XF)
    std::vector<uint32_t> SheetOffsets;
    std::optional<uint16_t> ActiveTab; // the selected tab of the first window
    bool Date1904 = false;
    // An Excel 5.0/95 workbook (BIFF5): its texts are bytes of the code page
    // its CODEPAGE record names (0, the system's, when none), read through
    // the decoder.
    bool Excel95 = false;
    unsigned CodePage = 0;
    TCodePageDecoder Decoder = nullptr;

    // Where the sheet the workbook was saved on starts: the selected tab's
    // sheet, the first sheet when the tab names none. Throws TSheetError when
    // the workbook has no sheet.
    uint32_t ActiveSheetOffset() const;
    TNumberStyle StyleOf(uint16_t xf) const;
    // A text as the workbook stores it: BIFF8's (UnicodeString), or a length
    // of `lengthBytes` (1 or 2) and that many bytes of the code page. Throws
    // TSheetError when the decoder does not know the page.
    WideString Text(TRecordBytes& bytes, int lengthBytes = 2) const;
};

// The workbook stream of the file, as TCompoundFile::Read gives it. Throws
// TSheetError when there is none, naming what is there instead (an Excel
// 5.0/95 workbook, an encrypted package).
std::string_view XlsWorkbookStream(const TCompoundFile& file, std::string& storage);
// Reads the workbook's records up to their end, where the sheets' records
// follow. Throws TSheetError on an encrypted or damaged workbook, and on an
// Excel 5.0/95 one without a decoder.
TXlsWorkbook ReadXlsWorkbook(TBiffRecords& records, TCodePageDecoder decoder);

} // namespace sheets
