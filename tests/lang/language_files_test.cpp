// The language files of the build against the program's sources: every text
// the sources ask the translation store for is in the list and in each of
// the fourteen tables, and each built file answers it, read as the display
// reads it, with the format marks of its French text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text_utils.h"
#include "lang/format_marks.h"
#include "lang/language_data.h"
#include "lang/language_file.h"
#include "racedb/kvdb.h"
#include "racedb/timing_program.h"
#include "racedb/translation_store.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(LanguageFiles, EveryTextOfTheProgramIsInTheListAndEveryTable) {
    for (const std::string& problem : lang::CheckLanguages(LUMENO_SOURCE_DIR))
        ADD_FAILURE() << problem;
}

TEST(LanguageFiles, EachBuiltFileAnswersEveryTextWithTheMarksOfItsFrench) {
    // The list, which the test above holds to the sources.
    const lang::TTextTable list =
        lang::ReadLanguageData(fs::path(LUMENO_SOURCE_DIR) / "data/lang").List;
    ASSERT_GT(list.size(), 150u);
    ASSERT_EQ(lang::LanguageCodes().size(), 14u);
    for (const char* code : lang::LanguageCodes()) {
        SCOPED_TRACE(code);
        testsupport::TempDir start;
        const fs::path file = start.Path() / (std::string(code) + ".kvlg");
        ASSERT_TRUE(fs::copy_file(fs::path(LUMENO_LANG_DIR) / file.filename(), file));
        const std::string bytes = testsupport::ReadBytes(file);
        {
            TKVDb db;
            ASSERT_TRUE(db.Open(file.u16string(), false));
            for (const char* table : {"TMESSAGE", "TKEYVALUES", "TUPDATEVALUES"})
                EXPECT_TRUE(db.IsTableCreate(table)) << table;
        }
        TKVMessage store;
        store.Open(file.u16string(), false);
        for (const auto& [key, french] : list) {
            const std::string text =
                WideToUtf8(store.GetText(key.Section, key.Name, u"\x01 missing"));
            const std::string where = key.Section + " " + key.Name;
            EXPECT_NE(text, "\x01 missing") << where;
            EXPECT_EQ(lang::FormatMarks(text), lang::FormatMarks(french)) << where << ": " << text;
            if (std::string(code) == "fr") {
                EXPECT_EQ(text, french) << where;
            }
        }
        store.Close();
        // Read only: asking every text wrote nothing.
        EXPECT_EQ(testsupport::ReadBytes(file), bytes);
    }
}

TEST(LanguageFiles, AFileIsWrittenWholeOrNotAtAll) {
    testsupport::TempDir dir;
    const fs::path file = dir.Path() / "en.kvlg";
    std::string error;
    ASSERT_TRUE(lang::WriteLanguageFile({{{"Common", "001"}, "OK"}, {{"Common", "002"}, "Cancel"}},
                                        file, error))
        << error;
    ASSERT_TRUE(lang::WriteLanguageFile({{{"Common", "646"}, "Ranking l'été"}}, file, error))
        << error;
    testsupport::TimingProgram reader(file.string());
    EXPECT_EQ(reader.Query("SELECT COUNT(*) FROM TMESSAGE"), "1");
    EXPECT_EQ(reader.Query("SELECT C_VALUE FROM TMESSAGE WHERE C_NAME='646'"), "Ranking l'été");
    EXPECT_FALSE(fs::exists(file.string() + ".new"));
    EXPECT_FALSE(lang::WriteLanguageFile({}, dir.Path() / "no-such-folder" / "de.kvlg", error));
    EXPECT_NE(error.find("no-such-folder/de.kvlg"), std::string::npos) << error;
}

} // namespace
