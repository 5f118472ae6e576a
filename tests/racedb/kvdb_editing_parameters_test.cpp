/*
 * Checks the typed accessors of the page layout settings against a real database file. The fixture
 * opens the file, binds the layout object to it and creates its table; the tests then store raw
 * keys through the generic setters and read them back through the named accessors. The header test
 * also redirects TMPDIR to the test's own directory, because the accessor writes its file there.
 */
#include "racedb/kvdb_editing_parameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/graphics/font.h"
#include "racedb/kvdb.h"
#include "support/temp_dir.h"

namespace {

// Points the system's temporary directory at a test directory while it lives.
class ScopedTempDirectory {
public:
    explicit ScopedTempDirectory(const std::string& path) {
        // The old value is copied before setenv, which may invalidate the pointer getenv gave. The
        // flag tells an unset variable from an empty one, so the destructor knows whether to set
        // or unset.
        if (const char* old = std::getenv("TMPDIR")) FOld = old;
        FHadOld = std::getenv("TMPDIR") != nullptr;
        ::setenv("TMPDIR", path.c_str(), 1);
    }
    ~ScopedTempDirectory() {
        if (FHadOld)
            ::setenv("TMPDIR", FOld.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::string FOld;
    bool FHadOld = false;
};

class KVDbEditingParametersTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Db.Open(Dir.Wide("race.kvdb"), true));
        Layout.SetDb(&Db);
        ASSERT_TRUE(Layout.Create());
    }

    testsupport::TempDir Dir;
    TKVDb Db;
    TKVDbEditingParameters Layout{0};
};

TEST_F(KVDbEditingParametersTest, AccessorsReadTheirKeysWithTheirDefaults) {
    EXPECT_EQ(Layout.GetTableName(), "TEDITINGPARAMETERS");
    EXPECT_EQ(Layout.GetSectionName(), "EditingParameters");
    Layout.SetIntValue("MARGIN_PAGE1_LEFT", 15);
    Layout.SetIntValue("MARGIN_LEFT", 10);
    Layout.SetIntValue("GREY_LINE_DENSITY", 40);
    Layout.SetValueEx("FONT_TITLE3", "Tahoma;14;clBlack;1000");
    Layout.SetWideValue("SIGNATURE4_FILE", u"jury.png");
    int left = 0, top = 1, right = 2, bottom = 3;
    Layout.GetMargins(1, left, top, right, bottom);
    EXPECT_EQ(left, 15);
    EXPECT_EQ(top, 0);
    // Page 2 has no key of its own, so MARGIN_LEFT answers with 10, where page 1 gave its own 15.
    Layout.GetMargins(2, left, top, right, bottom);
    EXPECT_EQ(left, 10);
    // The stored 40 counts only once DRAW_GREY_LINE is true; until then the density is 0.
    EXPECT_EQ(Layout.GetGreyLineDensity(), 0);
    Layout.SetBoolValue("DRAW_GREY_LINE", true);
    EXPECT_EQ(Layout.GetGreyLineDensity(), 40);
    EXPECT_TRUE(Layout.IsTitleDisplayed(3));
    EXPECT_FALSE(Layout.IsTitleDisplayed(1));
    EXPECT_EQ(Layout.GetTitleFont(0)->Name(), u"Tahoma");
    EXPECT_EQ(Layout.GetTitleFont(1)->Name(), u"Arial");
    EXPECT_EQ(Layout.GetHtmlBkColor(), clWhite);
    EXPECT_EQ(Layout.GetSignatureFile(4), u"jury.png");
    EXPECT_EQ(Layout.GetSignatureFile(0), u"");
    EXPECT_EQ(Layout.GetSignature(5), u"");

    Layout.SetLogoRect(2, 1, 2, 30, 40);
    Layout.SetLogoLandscapeRect(2, 5, 6, 70, 80);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Layout.GetLogoRect(2, x1, y1, x2, y2);
    EXPECT_EQ((std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
               std::to_string(y2)),
              "1 2 30 40");
    EXPECT_EQ(Layout.GetValueEx("LOGO_LANDSCAPE2_Y2"), "80");
}

TEST_F(KVDbEditingParametersTest, TheRtfHeaderIsWrittenToTheTemporaryDirectory) {
    ScopedTempDirectory temp(Dir.Narrow(""));
    const std::filesystem::path header = Dir.Path() / "kvheader.rtf";
    testsupport::WriteBytes(header, "earlier");
    // Without an RTF_HEADER text the path is empty and a file already there is left as it was.
    EXPECT_EQ(Layout.GetRtfHeaderFile(), u"");
    EXPECT_EQ(testsupport::ReadBytes(header), "earlier");

    Layout.SetWideTextValue("RTF_HEADER", u"{\\rtf1 Coupe\r\nd'été}");
    EXPECT_EQ(Layout.GetRtfHeaderFile(), header.u16string());
    // Each é is written as the single byte E9, not as UTF-8, and a line break is added at the end.
    EXPECT_EQ(testsupport::ReadBytes(header), "{\\rtf1 Coupe\r\nd'\xE9t\xE9}\r\n");
}

} // namespace
