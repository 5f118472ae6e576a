#pragma once
// What the readers throw when a file cannot be read; ReadSpreadsheetLines
// turns it into its error text. The reason is short English, for the log
// and the error box.
#include <stdexcept>
#include <string>

namespace sheets {

class TSheetError : public std::runtime_error {
public:
    explicit TSheetError(const std::string& reason) : std::runtime_error(reason) {}
};

} // namespace sheets
