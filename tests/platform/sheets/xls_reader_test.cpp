// What reading an .xls costs grows with the file, not with what its records
// name: a record that names a long shared string, or a number, costs its own
// bytes; the text is looked up and copied only for a kept column, once a
// cell, and a number written as text once a cell. Shown by the heap: the
// allocations and bytes of many such records against those of a few.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "platform/sheets/sheet_lines.h"
#include "platform/sheets/xls_reader.h"
#include "support/spreadsheet_files.h"
#include "support/temp_dir.h"

namespace sheets {
namespace {

using testsupport::THeapCost;
using testsupport::TXlsWriter;

struct TCostedRead {
    std::vector<WideString> Lines;
    THeapCost Cost;
    size_t FileBytes = 0;
};

TCostedRead ReadCosted(const std::string& stream) {
    testsupport::TempDir dir;
    const std::string file = testsupport::CompoundFile(stream);
    testsupport::WriteBytes(dir.Path() / "sheet.xls", file);
    TCostedRead read;
    read.FileBytes = file.size();
    const THeapCost before = testsupport::HeapCostSoFar();
    {
        TSheetLines lines;
        ReadXlsSheet(dir.Narrow("sheet.xls"), lines, nullptr);
        read.Lines = lines.Lines();
    }
    const THeapCost after = testsupport::HeapCostSoFar();
    read.Cost = {after.Allocations - before.Allocations, after.Bytes - before.Bytes};
    return read;
}

TEST(XlsReaderCost, ManyRecordsCostTheirBytesNotWhatTheyName) {
    const std::string longText(65535, 'x');
    const std::vector<double> kept(kMaxColumns, 123456.25), wide(1000, 123456.25);
    const struct {
        const char* Name;
        std::function<void(TXlsWriter&, int)> Write; // the records, as many as asked
        size_t Line;                                 // the length of the first line
    } cases[] = {
        {"one long shared string named by every record, one cell",
         [&](TXlsWriter& xls, int records) {
             for (int i = 0; i < records; ++i)
                 xls.Text(0, 0, longText);
         },
         longText.size()},
        {"the long string in a column past the kept ones",
         [&](TXlsWriter& xls, int records) {
             xls.Text(0, 0, "kept");
             for (int i = 0; i < records; ++i)
                 xls.Text(0, 199, longText);
         },
         4},
        {"texts of the records' own, and formulas' texts going on in CONTINUE records, in a "
         "column past the kept ones",
         [&](TXlsWriter& xls, int records) {
             xls.Text(0, 0, "kept");
             for (int i = 0; i < records; ++i)
                 xls.InlineText(0, 199, longText.substr(0, 30000)),
                     xls.TextFormula(0, 199, longText);
         },
         4},
        {"numbers past the kept columns",
         [&](TXlsWriter& xls, int records) {
             for (int i = 0; i < records; ++i)
                 xls.Numbers(0, 0, wide);
         },
         kMaxColumns * 10 - 1},
        {"the same numbers again and again in the kept columns",
         [&](TXlsWriter& xls, int records) {
             for (int i = 0; i < records; ++i)
                 xls.Numbers(0, 0, kept);
         },
         kMaxColumns * 10 - 1},
    };
    constexpr int kFew = 1, kMany = 200;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TXlsWriter few, many;
        c.Write(few, kFew);
        c.Write(many, kMany);
        const TCostedRead fewRead = ReadCosted(few.Stream());
        const TCostedRead manyRead = ReadCosted(many.Stream());
        ASSERT_EQ(manyRead.Lines, fewRead.Lines);
        ASSERT_EQ(manyRead.Lines.size(), 1u);
        EXPECT_EQ(manyRead.Lines[0].size(), c.Line);
        // A record takes no allocation of its own; the file is read whole,
        // and the tables of its sectors grow with it.
        EXPECT_LE(manyRead.Cost.Allocations, fewRead.Cost.Allocations + 32);
        EXPECT_LE(manyRead.Cost.Bytes, fewRead.Cost.Bytes + 2 * manyRead.FileBytes + (64 << 10));
    }
}

} // namespace
} // namespace sheets
