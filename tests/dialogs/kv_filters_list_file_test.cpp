// Filter-list files: the bytes written for a list, the list read back from
// them and from a file laid out by hand, and every file that is no list or
// cannot be read or written.
#include "dialogs/kv_filters_list_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "racedb/competitors_filter.h"
#include "racedb/test_competitors.h"
#include "support/ini_bytes.h"
#include "support/temp_dir.h"

namespace filters_list_file_test {

using namespace testsupport;

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Owns the filters of a list.
struct OwnedFilters {
    ~OwnedFilters() {
        for (int i = 1; i <= List.Count(); ++i)
            delete List.Get(i);
    }
    std::vector<WideString> Texts() const {
        std::vector<WideString> texts;
        for (int i = 1; i <= List.Count(); ++i)
            texts.push_back(List.Get(i)->GetText());
        return texts;
    }
    TKVCompetitorsFilterList List;
};

class FiltersListFileTest : public testing::Test {
protected:
    FiltersListFileTest() {
        auto* club = new TKVCompetitorsFilter();
        club->SetName(u"Club é");
        club->Add(14, foEquals, u"Club é");
        Written.List.Add(club);
        auto* long_name = new TKVCompetitorsFilter();
        long_name->SetName(WideString(300, u'x'));
        long_name->SetMode(1);
        Written.List.Add(long_name);
    }
    TKVFiltersListRead Read(const std::filesystem::path& path, OwnedFilters& into) {
        return ReadFiltersList(path.u16string(), Table, into.List);
    }

    TempDir Dir;
    TTestCompetitors Table;
    OwnedFilters Written;
};

// Each value as the settings files hold it: UTF-8 bytes shown one by one,
// CR LF as "\CR\", in pieces of 255 bytes after the byte count.
TEST_F(FiltersListFileTest, AListIsWrittenAsSettingsValues) {
    WideString why;
    ASSERT_TRUE(WriteFiltersList(Dir.Wide("groups.flts"), Written.List, why));
    EXPECT_EQ(FileBytes(Dir.Path() / "groups.flts"),
              IniBytes({u"[Parameters]", u"FILTERS_LIST_COUNT=2", u"FILTERS_LIST_INDEX1_COUNT=34",
                        u"FILTERS_LIST_INDEX1_LINE1=Club Ã©\\CR\\0\\CR\\14\\CR\\0\\CR\\Club Ã©",
                        u"FILTERS_LIST_INDEX2_COUNT=305",
                        u"FILTERS_LIST_INDEX2_LINE1=" + WideString(255, u'x'),
                        u"FILTERS_LIST_INDEX2_LINE2=" + WideString(45, u'x') + u"\\CR\\1"}));
    OwnedFilters read;
    EXPECT_EQ(Read(Dir.Path() / "groups.flts", read), TKVFiltersListRead::Read);
    EXPECT_EQ(read.Texts(), Written.Texts());
}

// Another program's file: other sections, keys in another order, a key
// repeated (its first value counts), an empty list.
TEST_F(FiltersListFileTest, FilesLaidOutByHandRead) {
    WriteFile(Dir.Path() / "hand.flts",
              IniBytes({u"[Other]", u"FILTERS_LIST_COUNT=9", u"[Parameters]",
                        u"FILTERS_LIST_INDEX1_LINE1=Bravo\\CR\\0", u"FILTERS_LIST_INDEX1_COUNT=10",
                        u"FILTERS_LIST_COUNT=1", u"FILTERS_LIST_COUNT=7"}));
    WriteFile(Dir.Path() / "empty.flts", IniBytes({u"[Parameters]", u"FILTERS_LIST_COUNT=0"}));
    OwnedFilters hand;
    EXPECT_EQ(Read(Dir.Path() / "hand.flts", hand), TKVFiltersListRead::Read);
    EXPECT_EQ(hand.Texts(), std::vector<WideString>{u"Bravo\r\n0"});
    OwnedFilters empty;
    EXPECT_EQ(Read(Dir.Path() / "empty.flts", empty), TKVFiltersListRead::Read);
    EXPECT_EQ(empty.List.Count(), 0);
}

// Counts that would loop for ever, or past what the file holds, and files
// that are no list or cannot be read give nothing.
TEST_F(FiltersListFileTest, FilesThatAreNoListGiveNothing) {
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += static_cast<char>((i * 131) % 256);
    const auto list = [](const std::u16string& count) {
        return IniBytes({u"[Parameters]", u"FILTERS_LIST_COUNT=" + count,
                         u"FILTERS_LIST_INDEX1_COUNT=2", u"FILTERS_LIST_INDEX1_LINE1=ab"});
    };
    const struct {
        const char* Name;
        std::string Bytes;
        TKVFiltersListRead Result;
    } cases[] = {
        {"2 to the 31", list(u"2147483648"), TKVFiltersListRead::NotAList},
        {"largest integer", list(u"2147483647"), TKVFiltersListRead::NotAList},
        {"negative", list(u"-1"), TKVFiltersListRead::NotAList},
        {"more than the file holds", list(u"3"), TKVFiltersListRead::NotAList},
        {"no number", list(u"deux"), TKVFiltersListRead::NotAList},
        {"no count", IniBytes({u"[Parameters]", u"X=1"}), TKVFiltersListRead::NotAList},
        {"empty", "", TKVFiltersListRead::NotAList},
        {"binary", binary, TKVFiltersListRead::NotAList},
        {"too large", "", TKVFiltersListRead::NotRead}, // grown below
    };
    for (const auto& c : cases) {
        WriteFile(Dir.Path() / "bad.flts", c.Bytes);
        if (std::string(c.Name) == "too large")
            std::filesystem::resize_file(Dir.Path() / "bad.flts", kMaxFiltersListBytes + 1);
        OwnedFilters read;
        EXPECT_EQ(Read(Dir.Path() / "bad.flts", read), c.Result) << c.Name;
        EXPECT_EQ(read.List.Count(), 0) << c.Name;
    }
    OwnedFilters read;
    EXPECT_EQ(Read(Dir.Path() / "missing.flts", read), TKVFiltersListRead::NotRead);
    EXPECT_FALSE(std::filesystem::exists(Dir.Path() / "missing.flts"));
    EXPECT_EQ(Read(Dir.Path(), read), TKVFiltersListRead::NotRead) << "a folder";
}

// A write that fails at its end leaves the file saved before whole and
// says why; one in a folder that does not exist says so too.
TEST_F(FiltersListFileTest, AFailedWriteKeepsTheFileAndSaysWhy) {
    WriteFile(Dir.Path() / "groups.flts", "kept");
    {
        rtl::TScopedBeforeRenameHook failing(
            [](const AnsiString&) { throw EWriteError(u"disque plein"); });
        WideString why;
        EXPECT_FALSE(WriteFiltersList(Dir.Wide("groups.flts"), Written.List, why));
        EXPECT_EQ(why, u"disque plein");
    }
    EXPECT_EQ(FileBytes(Dir.Path() / "groups.flts"), "kept");
    WideString why;
    EXPECT_FALSE(WriteFiltersList(Dir.Wide("none/groups.flts"), Written.List, why));
    EXPECT_NE(why.find(u"groups.flts"), WideString::npos);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()), {}), 1)
        << "no temporary file left";
}

} // namespace filters_list_file_test
