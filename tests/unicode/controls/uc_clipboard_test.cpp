// The wide clipboard through the layer's own (in-memory) clipboard.
#include "unicode/controls/uc_clipboard.h"

#include <gtest/gtest.h>

namespace {

TEST(UcClipboard, WideTextBothWays) {
    const struct {
        WideString Put, Read;
    } cases[] = {
        {u"Zürich – 東京 Ελλάδα \U0001F3BF", u"Zürich – 東京 Ελλάδα \U0001F3BF"},
        {u"", u""},
        {WideString(u"avant\0après", 11), u"avant"}, // up to the first NUL
    };
    for (const auto& c : cases) {
        UcClipboard().SetAsWideText(c.Put);
        EXPECT_EQ(UcClipboard().GetAsWideText(), c.Read);
    }
    // Another writer of the clipboard is read alike.
    Clipboard().SetAsText(u"Çà et là");
    EXPECT_EQ(UcClipboard().GetAsWideText(), u"Çà et là");
}

} // namespace
