#pragma once
// The active table of an OpenDocument spreadsheet (.ods), the one it was
// saved on (settings.xml; the first table when it names none): the data
// styles of the cell styles (styles.xml and content.xml), then the table's
// rows and cells, repeated rows and columns counted, never expanded past the text.
namespace sheets {

class TSheetLines;
class TZipArchive;

// Throws TSheetError when the package is not a readable spreadsheet.
void ReadOdsSheet(const TZipArchive& package, TSheetLines& lines);

} // namespace sheets
