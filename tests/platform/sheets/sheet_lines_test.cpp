// The sheet's bound on its text counts every unit handled, so that a cell
// replaced again and again ends at it as new cells would.
#include <gtest/gtest.h>

#include <string>

#include "platform/sheets/sheet_error.h"
#include "platform/sheets/sheet_lines.h"

namespace sheets {
namespace {

TEST(SheetLines, TheBoundCountsEveryTextHandledReplacedOrNot) {
    const WideString longText(kMaxCellUnits, u'x');
    const size_t fit = kMaxSheetUnits / (kMaxCellUnits + 1); // texts within the bound
    const struct {
        const char* Name;
        uint64_t Rows; // the texts go round these rows of column 1
    } cases[] = {{"one cell replaced", 1}, {"new cells", kMaxRows}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSheetLines lines;
        for (size_t i = 0; i < fit; ++i)
            lines.SetCell(i % c.Rows + 1, 1, longText);
        try {
            lines.SetCell(fit % c.Rows + 1, 1, longText);
            ADD_FAILURE() << "past the bound";
        } catch (const TSheetError& error) {
            EXPECT_STREQ(error.what(), "the sheet holds more than 16 million characters");
        }
        // Cells left out handle nothing.
        TSheetLines wide;
        for (size_t i = 0; i <= fit; ++i)
            wide.SetCell(i % c.Rows + 1, kMaxColumns + 1, longText);
        EXPECT_TRUE(wide.Lines().empty());
    }
}

} // namespace
} // namespace sheets
