/*
 * Checks the wide command line, resource strings and system updates against the running test
 * program itself. One string block, registered while the constants are initialised, serves the
 * numbered lookups, while text pointers and a scoped hook cover the other ways a string is found.
 */
#include "unicode/shell/wide_process.h"

#include <gtest/gtest.h>

#include "unicode/text/uc_streams.h"
#include "unicode/text/wide_modules.h"

namespace {

TEST(WideProcessTest, CommandLine) {
    EXPECT_EQ(WideParamStr(0), WideGetModuleFileName());
    const int count = WideParamCount();
    EXPECT_GE(count, 0);
    // Parameters run from 1 to count, so count + 1 is the first index past the end.
    EXPECT_EQ(WideParamStr(count + 1), u"");
    EXPECT_EQ(WideParamStr(-1), u"");
    if (count > 0) {
        EXPECT_NE(WideParamStr(count), u"");
    }
}

// Block 3 holds identifiers 32..47; entry 0 is "Étape".
const char kBlock3[] = "\x05\0\xC9\0t\0a\0p\0e\0";
// The length drops the literal's own terminator: 2 bytes of count and 5 UTF-16 units make 12. The
// block ends after entry 0, so identifier 33 finds nothing.
const bool kBlock3Registered = RegisterUcResource(u"#6", u"#3", kBlock3, sizeof kBlock3 - 1);

TEST(WideProcessTest, ResourceStrings) {
    ASSERT_TRUE(kBlock3Registered);
    const TResStringRec entry{nullptr, 32};
    EXPECT_EQ(WideLoadResString(&entry), u"Étape");
    const TResStringRec missing{nullptr, 33};
    EXPECT_EQ(WideLoadResString(&missing), u"");
    static const char utf8[] = "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9";
    static const char ansi[] = "\xE9t\xE9";
    const TResStringRec fromUtf8{nullptr, reinterpret_cast<uintptr_t>(utf8)};
    const TResStringRec fromAnsi{nullptr, reinterpret_cast<uintptr_t>(ansi)};
    EXPECT_EQ(WideLoadResString(&fromUtf8), u"été");
    EXPECT_EQ(WideLoadResString(&fromAnsi), u"été");
    EXPECT_EQ(WideLoadResString(nullptr), u"");

    {
        TScopedWideCustomLoadResString hook([](const TResStringRec& rec, WideString& text) {
            text = u"hook";
            // False for other records discards the text set above, and the usual loading goes on.
            return rec.Identifier == 32;
        });
        EXPECT_EQ(WideLoadResString(&entry), u"hook");
        EXPECT_EQ(WideLoadResString(&fromAnsi), u"été");
    }
    EXPECT_NE(WideLoadResString(&entry), u"hook");
}

TEST(WideProcessTest, SystemUpdatesAreRecorded) {
    InstallUcSystemUpdates(tsWideResourceStrings);
    EXPECT_EQ(InstalledUcSystemUpdates() & (tsWideResourceStrings | tsFixImplicitCodePage),
              tsWideResourceStrings | tsFixImplicitCodePage);
}

} // namespace
