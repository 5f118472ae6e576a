/*
 * Unscrambles each built-in model into a temporary directory and reads the result back through
 * TKVIniFile as a consumer of the layout would. The Parameters section gives the board size and
 * the module count, and that count drives a walk over the numbered module entries and their
 * sections. Type codes gathered on the way show at the end whether the layout has a grid.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/scramblers.h"
#include "foundation/text_utils.h"
#include "racedb/ini_file.h"
#include "support/temp_dir.h"

namespace {

// Each built-in model unscrambles to an ini file whose modules all have a
// known type code and a section with their place on the 800 x 600 board.
TEST(BuiltModels, UnscrambleToTheirReadableLayouts) {
    for (const std::string name : {"default_800_600", "default1_800_600"}) {
        testsupport::TempDir dir;
        ASSERT_TRUE(
            UnscrambleFileCopy(Utf8ToWide(std::string(LUMENO_MODELS_DIR) + "/" + name + ".dis"),
                               dir.Wide("model.ini"), u"\x0E\x05\x0B"))
            << name;
        const std::string bytes = testsupport::ReadBytes(dir.Path() / "model.ini");
        // The bytes FF FE are the UTF-16 little-endian byte order mark; without them the reads
        // below would say little about the file.
        ASSERT_EQ(bytes.substr(0, 2), "\xFF\xFE") << name;
        TKVIniFile ini(dir.Wide("model.ini"));
        EXPECT_EQ(ini.ReadString(u"Parameters", u"WIDTH", u""), u"800") << name;
        EXPECT_EQ(ini.ReadString(u"Parameters", u"HEIGHT", u""), u"600") << name;
        // A missing count reads as 0 and fails the check below instead of throwing.
        const int count =
            std::stoi(WideToUtf8(ini.ReadString(u"Parameters", u"MODULE_COUNT", u"0")));
        EXPECT_GT(count, 3) << name;
        std::set<std::u16string> codes;
        for (int i = 1; i <= count; ++i) {
            const std::u16string n = Utf8ToWide(std::to_string(i));
            const std::u16string code = ini.ReadString(u"Parameters", u"MODULE_" + n, u"");
            EXPECT_TRUE(code == u"1" || code == u"2" || code == u"3" || code == u"11")
                << name << " module " << i;
            codes.insert(code);
            // The default "x" is no number, so a missing key makes std::stoi throw and the test
            // fails; a default of 0 would hide it.
            const int right = std::stoi(WideToUtf8(ini.ReadString(u"Module" + n, u"LEFT", u"x"))) +
                              std::stoi(WideToUtf8(ini.ReadString(u"Module" + n, u"WIDTH", u"x")));
            const int bottom =
                std::stoi(WideToUtf8(ini.ReadString(u"Module" + n, u"TOP", u"x"))) +
                std::stoi(WideToUtf8(ini.ReadString(u"Module" + n, u"HEIGHT", u"x")));
            EXPECT_LE(right, 800) << name << " module " << i;
            EXPECT_LE(bottom, 600) << name << " module " << i;
        }
        EXPECT_TRUE(codes.count(u"11")) << name << " has a grid";
    }
}

} // namespace
