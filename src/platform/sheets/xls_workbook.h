#pragma once
// What an Excel 97-2003 workbook's first records say about its sheets and
// cells: the shared strings, the number formats of the cell formats, the
// date system, where each sheet's records start and which sheet the
// workbook was saved on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/string_types.h"
#include "platform/sheets/cell_text.h"

namespace sheets {

class TBiffRecords;
class TCompoundFile;

struct TXlsWorkbook {
    std::vector<WideString> Strings;
    TNumberFormats Formats;
    std::vector<uint16_t> CellFormats; // the number format of each cell format (XF)
    std::vector<uint32_t> SheetOffsets;
    std::optional<uint16_t> ActiveTab; // the selected tab of the first window
    bool Date1904 = false;

    // Where the sheet the workbook was saved on starts: the selected tab's
    // sheet, the first sheet when the tab names none. Throws TSheetError when
    // the workbook has no sheet.
    uint32_t ActiveSheetOffset() const;
    TNumberStyle StyleOf(uint16_t xf) const;
};

// The workbook stream of the file. Throws TSheetError when there is none,
// naming what is there instead (an Excel 5.0/95 workbook, an encrypted package).
std::string XlsWorkbookStream(const TCompoundFile& file);
// Reads the workbook's records up to their end, where the sheets' records
// follow. Throws TSheetError on an encrypted or damaged workbook.
TXlsWorkbook ReadXlsWorkbook(TBiffRecords& records);

} // namespace sheets
