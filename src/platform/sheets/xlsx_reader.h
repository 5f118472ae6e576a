#pragma once
// The first sheet of an Office Open XML workbook (.xlsx): the workbook's
// sheet list and relationships, the shared strings, the number formats of
// the cell styles, then the sheet's cells.
namespace sheets {

class TSheetLines;
class TZipArchive;

// Throws TSheetError when the package is not a readable workbook.
void ReadXlsxSheet(const TZipArchive& package, TSheetLines& lines);

} // namespace sheets
