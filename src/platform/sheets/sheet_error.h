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

// Refuses a file whose bytes contradict themselves: "the file is damaged: " and what.
[[noreturn]] inline void ThrowDamaged(const std::string& what) {
    throw TSheetError("the file is damaged: " + what);
}

} // namespace sheets
