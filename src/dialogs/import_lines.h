#pragma once
// The lines of a table to import and the fields of one line. A table comes
// from a text file (UTF-16 or UTF-8 by its byte-order mark, the system's
// 8-bit code page without one), from a spreadsheet (the sheet it was saved on, the cells of a
// row joined by TAB) or from the clipboard's text. Whatever its line ends (CR LF,
// LF alone as spreadsheets on Linux put them, CR alone), each line is one
// row. Everything is read in memory: no temporary file is written.
//
// Bounds, so that a stray file holds the one thread for a moment only: a
// file of more than kMaxImportBytes or a table of more than kMaxImportLines
// lines is refused whole with a reason (no start list has a hundred thousand
// rows); a line is split once, in one pass, and only its first
// kImportColumns - 1 fields are read, however long it is.
//
// A text file without a byte-order mark keeps each line's own bytes beside
// its text: read as "UTF8", a line takes those bytes. Its text went through
// the system's code page, and a double-byte page (Chinese 936) does not give
// back every byte of UTF-8 (a lead byte before a separator or at the line's
// end is lost, and '|' may be taken as the second byte of a pair); a
// single-byte page gives back every byte.
#include <cstdint>
#include <vector>

#include "foundation/kv_list.h"
#include "platform/rtl/string_types.h"

// The columns a table import maps; the last one is never imported.
inline constexpr int kImportColumns = 50;
inline constexpr int64_t kMaxImportBytes = 32 << 20;
inline constexpr int kMaxImportLines = 100000;

// How a line's fields are read: 0 as wide text, 1 as 8-bit text decoded from
// UTF-8, 2 as 8-bit text of the system code page. Other values read nothing.
enum TImportCodage : int { icUnicode = 0, icUtf8 = 1, icAnsi = 2 };

// The result of reading a table.
struct TImportRead {
    bool Ok = false;
    // The file was a spreadsheet: its cells are separated by TAB and are
    // wide text.
    bool TabSeparated = false;
    // Why the table was refused (for the error box); empty when Ok.
    WideString Error;
    // Each line's own bytes, of a text file without a byte-order mark; empty
    // otherwise.
    std::vector<AnsiString> LineBytes{};
};

// The lines of a text file or of a spreadsheet (by its extension).
TImportRead ReadImportFile(const WideString& path, TKVWideStringList& lines);
// The lines of a text, split at CR LF, LF or CR.
TImportRead SplitImportText(const WideString& text, TKVWideStringList& lines);

// Fields 1 to kImportColumns - 1 of a line (fewer when the line has fewer),
// cut at the separator and read as the codage says; the delimiter (a double
// quote when delimited) is dropped where it stands at a field's start or
// end, then the blanks at both ends. A line ends at its first CR. Read as
// UTF-8, the line's own bytes are split when given, else its text in the
// system's code page.
std::vector<WideString> SplitImportFields(const WideString& line, char16_t separator,
                                          bool delimited, int codage,
                                          const AnsiString* bytes = nullptr);
