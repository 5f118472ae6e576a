#pragma once
// What the spreadsheet targets share: the properties of what
// ReadSpreadsheetLines gives for any file. It answers (never throws); a
// failure has a reason and no lines; the lines stay within the readers'
// bounds (rows, 50 fields, cell length), hold no CR or LF, end at their last
// field with text, and the last line holds text; a second reading gives the
// same answer.
#include <algorithm>

#include "fuzz_target.h"
#include "platform/sheets/sheet_lines.h"
#include "platform/sheets/spreadsheet_reader.h"
#include "unicode/text/wide_conversions.h"

namespace fuzz {

inline void CheckSpreadsheet(const WideString& path) {
    std::vector<WideString> lines;
    WideString error;
    bool ok = sheets::ReadSpreadsheetLines(path, lines, error, &WindowsCodePageToWide);
    FUZZ_CHECK(ok == error.empty());
    if (!ok) {
        FUZZ_CHECK(lines.empty());
        return;
    }
    FUZZ_CHECK(lines.size() <= sheets::kMaxRows);
    FUZZ_CHECK(lines.empty() || !lines.back().empty());
    for (const WideString& line : lines) {
        FUZZ_CHECK(std::count(line.begin(), line.end(), u'\t') < int(sheets::kMaxColumns));
        FUZZ_CHECK(line.find_first_of(u"\r\n") == WideString::npos);
        FUZZ_CHECK(line.empty() || line.back() != u'\t');
        size_t start = 0;
        for (size_t tab = line.find(u'\t'); start <= line.size(); tab = line.find(u'\t', start)) {
            size_t end = tab == WideString::npos ? line.size() : tab;
            FUZZ_CHECK(end - start <= sheets::kMaxCellUnits);
            start = end + 1;
        }
    }
    std::vector<WideString> again;
    WideString againError;
    FUZZ_CHECK(sheets::ReadSpreadsheetLines(path, again, againError, &WindowsCodePageToWide));
    FUZZ_CHECK(again == lines);
}

} // namespace fuzz
