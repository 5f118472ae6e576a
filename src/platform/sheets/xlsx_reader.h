#pragma once
// The active sheet of an Office Open XML workbook (.xlsx), the one it was
// saved on (the first when it names none): the workbook's sheet list, view
// and relationships, the shared strings, the number formats of
// the cell styles, then the sheet's cells.
namespace sheets {

class TSheetLines;
class TZipArchive;

// Throws TSheetError when the package is not a readable workbook.
void ReadXlsxSheet(const TZipArchive& package, TSheetLines& lines);

} // namespace sheets
