/*
 * Runs each text of one table through TryStrToInt and StrToIntDef, the latter in narrow and wide
 * form, so all three calls must agree on what is a whole decimal number. Leading blanks and one
 * sign pass; a trailing blank, a tab or a value outside int32_t refuses the text.
 */
#include <gtest/gtest.h>

#include "foundation/int_text.h"

namespace {

TEST(IntText, ReadsWholeDecimalTextsOnly) {
    struct Row {
        const char* text;
        bool ok;
        int32_t value;
    };
    const Row rows[] = {
        {"12", true, 12},
        {"  12", true, 12},
        {"+5", true, 5},
        {"-007", true, -7},
        {"-0", true, 0},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"12 ", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"\t1", false, 0},
        {"0x10", false, 0},
        {"1.5", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        int32_t value = 0;
        EXPECT_EQ(TryStrToInt(AnsiString(row.text), value), row.ok);
        // No row holds -99, so getting it back means the text was refused and not read as 0.
        EXPECT_EQ(StrToIntDef(AnsiString(row.text), -99), row.ok ? row.value : -99);
        const AnsiString ascii = row.text;
        EXPECT_EQ(StrToIntDef(WideString(ascii.begin(), ascii.end()), -99),
                  row.ok ? row.value : -99);
    }
    EXPECT_EQ(StrToIntDef(u"１２", 0), 0); // full-width digits are not decimal digits here
}

} // namespace
