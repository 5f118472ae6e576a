// dialog-shot run as a person runs it: on a race folder of the fixtures, a
// script of keys and clicks played in the start list of a parallel round, a
// picture of every step, and the list the dialog wrote left in the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "fixtures/plain_sqlite.h"
#include "fixtures/race.h"
#include "fixtures/race_writer.h"
#include "support/temp_dir.h"

namespace {

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DialogShot : public testing::Test {
protected:
    DialogShot() {
        fixtures::WriteRace(Race(), fixtures::ParallelRace());
        fixtures::WriteRace(Race(), fixtures::QualifyingRace());
    }
    std::filesystem::path Race() const { return Dir.Path() / "race"; }
    std::filesystem::path Shots() const { return Dir.Path() / "shots"; }
    // The tool's exit status; its output in `output`.
    int Run(const std::string& script, const std::string& dialog = "start-list",
            const std::string& options = "") {
        const std::filesystem::path file = Dir.Path() / "script.txt";
        std::ofstream(file) << script;
        const std::filesystem::path log = Dir.Path() / "log.txt";
        const std::string command = "QT_QPA_PLATFORM=offscreen '" + Program.string() +
                                    "' --race '" + Race().string() + "' --dialog " + dialog + " " +
                                    options + " --script '" + file.string() + "' --out '" +
                                    Shots().string() + "' > '" + log.string() + "' 2>&1";
        const int status = std::system(command.c_str());
        Output = Read(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The stored lines of the first round as "bib|start".
    std::vector<std::string> StoredRows() const {
        return testsupport::QueryRows(
            Race() / "Event001Ex.kvdb",
            "SELECT C_NUM, C_START FROM TSTARTLIST_PARF_HEAT4 ORDER BY C_LINE");
    }
    std::vector<std::string> StoredBibs() const {
        return testsupport::QueryRows(Race() / "Event001Ex.kvdb",
                                      "SELECT C_NUM FROM TSTARTLIST_PARF_HEAT4 ORDER BY C_LINE");
    }

    testsupport::TempDir Dir;
    std::filesystem::path Program = LUMENO_DIALOG_SHOT;
    std::string Output;
};

// The first round: 8 duels, so 16 fixed rows; inserting a row drops the last
// bib after a warning, and OK writes the 15 rows left, the empty one kept.
TEST_F(DialogShot, PlaysTheScriptAndLeavesTheListWritten) {
    const std::vector<std::string> before = StoredBibs();
    ASSERT_EQ(before.size(), 16u);
    ASSERT_EQ(Run("# a bib typed, a row inserted and one deleted\n"
                  "dblcell Grid 2 1\n"
                  "type 21\n"
                  "key Entrée\n"
                  "cell Grid 2 3\n"
                  "click BtnAdd\n"
                  "answer ok\n"
                  "cell Grid 2 6\n"
                  "click KVButton1\n"
                  "click DefaultBtnOk\n"),
              0)
        << Output;
    std::vector<std::string> expected = before;
    expected[0] = "21";
    expected.insert(expected.begin() + 2, "0");
    expected.pop_back();
    expected.erase(expected.begin() + 5);
    EXPECT_EQ(StoredBibs(), expected);
    for (int step = 1; step <= 9; ++step) {
        char name[32];
        std::snprintf(name, sizeof name, "step-%03d.png", step);
        EXPECT_EQ(Read(Shots() / name).substr(0, 4), "\x89PNG") << name << "\n" << Output;
    }
}

// The scenario on the first round (8 duels, 16 fixed rows, empty
// rows kept): the list prepared from the competitors sorted by club,
// qualified 5 with the first 3 reversed in place of the rows; bibs typed in
// the grid, a row inserted and one deleted; Esc warns and the dialog stays;
// OK writes the rows in order.
TEST_F(DialogShot, TheListPreparedByClubAndEditedIsWrittenWithOk) {
    std::vector<fixtures::Competitor> byClub = fixtures::ParallelRace().Competitors;
    std::stable_sort(byClub.begin(), byClub.end(),
                     [](const auto& a, const auto& b) { return a.Club < b.Club; });
    const auto bib = [&](size_t place) { return std::to_string(byClub[place - 1].Bib); };
    ASSERT_EQ(Run("click BtnOptions\n"
                  "choose Préparer avec les concurrents\n"
                  "focus TKVComboBox#1\n"
                  "type Club\n"
                  "click DefaultBtnOk\n"
                  "focus TKVEditNum#1\n"
                  "key Fin\n"
                  "key Retour arrière\n"
                  "key Retour arrière\n"
                  "type 5\n"
                  "focus TKVEditNum#2\n"
                  "type 3\n"
                  "click Ajouter à la suite\n"
                  "click Ajouter\n"
                  "click Fermer\n"
                  "dblcell Grid 2 7\n"
                  "type 16\n"
                  "key Entrée\n"
                  "type 1\n"
                  "key Entrée\n"
                  "cell Grid 2 2\n"
                  "click BtnAdd\n"
                  "cell Grid 2 6\n"
                  "click KVButton1\n"
                  "key Échap\n"
                  "answer ok\n"
                  "click DefaultBtnOk\n"),
              0)
        << Output;
    // Prepared: places 3, 2, 1, 4, 5; an empty row 2 inserted, row 6 (place
    // 5) deleted; rows 7 and 8 typed after an empty row 6.
    EXPECT_EQ(StoredRows(),
              (std::vector<std::string>{bib(3) + "|0", "0|0", bib(2) + "|0", bib(1) + "|0",
                                        bib(4) + "|0", "0|0", "16|0", "1|0"}));
}

// The first opening of the event makes the round's missing tables; from
// then on a dialog cancelled after edits leaves every byte as it was.
TEST_F(DialogShot, CancelLeavesTheFilesBytesAsTheyWere) {
    ASSERT_EQ(Run("click DefaultBtnCancel\n"), 0) << Output;
    const std::string main = Read(Race() / "Event001.kvdb");
    const std::string heats = Read(Race() / "Event001Ex.kvdb");
    ASSERT_EQ(Run("dblcell Grid 2 1\n"
                  "type 21\n"
                  "key Entrée\n"
                  "click DefaultBtnCancel\n"),
              0)
        << Output;
    EXPECT_TRUE(Read(Race() / "Event001.kvdb") == main);
    EXPECT_TRUE(Read(Race() / "Event001Ex.kvdb") == heats);
}

// The filters list made from the clubs and saved as "groups": one filter a
// club in "groups.flts"; loaded in another run and saved again, the same
// bytes.
TEST_F(DialogShot, TheFiltersListByClubGoesThroughGroupsFlts) {
    std::vector<std::string> clubs;
    for (const fixtures::Competitor& c : fixtures::ParallelRace().Competitors)
        clubs.push_back(c.Club);
    std::sort(clubs.begin(), clubs.end());
    clubs.erase(std::unique(clubs.begin(), clubs.end()), clubs.end());
    const std::string groups = (Dir.Path() / "groups").string();
    ASSERT_EQ(Run("click Options\n"
                  "choose Créer la liste suivant un champ concurrent\n"
                  "focus TKVComboBox#1\n"
                  "type Club\n"
                  "click DefaultBtnOk\n"
                  "click Enregistrer\n"
                  "file " +
                      groups +
                      "\n"
                      "click Ok\n",
                  "filters-list"),
              0)
        << Output;
    const std::string saved = Read(groups + ".flts");
    std::string count = "\xFF\xFE";
    for (char c : "[Parameters]\r\nFILTERS_LIST_COUNT=" + std::to_string(clubs.size()) + "\r\n")
        count += std::string{c, '\0'};
    EXPECT_EQ(saved.substr(0, count.size()), count);
    ASSERT_EQ(Run("click Charger\n"
                  "file " +
                      groups +
                      ".flts\n"
                      "click Enregistrer\n"
                      "file " +
                      (Dir.Path() / "again").string() +
                      "\n"
                      "click Ok\n",
                  "filters-list"),
              0)
        << Output;
    EXPECT_TRUE(Read(Dir.Path() / "again.flts") == saved);
}

// The README's steps name controls as the dialogs' own fields are named:
// each dialog of the list played by those names (its lone OK button has
// none: by its caption).
TEST_F(DialogShot, EachDialogsControlsAnswerToTheirNames) {
    const struct {
        const char* Dialog;
        const char* Script;
    } cases[] = {
        {"filters-list", "focus Grid\nclick KVButton2\nclick KVButton3\nclick BtnDelete\n"
                         "click BtnOptions\nchoose Effacer la liste\nanswer yes\n"
                         "click Ok\n"},
        {"prepare-list", "focus EditQualified\ntype 3\nfocus EditBibo\ntype 1\n"
                         "click CheckBoxAddAfter\nclick BtnSave\nclick BtnCancel\n"},
        {"prepare-times", "focus ComboBoxType\nfocus EditFirstTime\ntype 100000\n"
                          "click DefaultBtnCancel\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(c.Script, c.Dialog), 0) << c.Dialog << "\n" << Output;
}

// The boxes and dialogs of the library beyond the race editors, each opened
// and answered by its script: its controls by their names where it has
// them, else by their captions; the answer is the result it ended with.
// The table import, reached from the start list, by the names of its
// controls.
TEST_F(DialogShot, TheLibrarysOtherDialogsOpenAndAnswerTheirScripts) {
    const struct {
        const char* Dialog;
        const char* Script;
        const char* Ended;
    } cases[] = {
        {"input-number", "focus EditNum\ntype 1024\nclick BtnOk\n", "ended with 1"},
        {"input-choice", "focus CB\nkey Bas\nclick BtnCancel\n", "ended with 2"},
        {"select-event", "click Ok\n", "ended with 1"},
        {"time-infos", "click Fermer\n", "ended with"},
        {"calculator",
         "focus EditStartTime\ntype 100000000\nfocus EditFinishTime\ntype 100123400\n"
         "click DefaultBtnOk\n",
         "ended with 1"},
        {"progress", "shot\nanswer cancel\n", "ended with 2"},
        {"about", "click Fermer\n", "ended with 1"},
        {"start-list",
         "click BtnOptions\nchoose Charger à partir d'un fichier\nfocus CBCodage\n"
         "focus EditLinesHeader\ntype 1\nclick BtnDetails\nclick BtnClose\n"
         "click DefaultBtnCancel\n",
         "ended with 3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.Script, c.Dialog), 0) << c.Dialog << "\n" << Output;
        EXPECT_NE(Output.find(std::string(c.Dialog) + " " + c.Ended), std::string::npos) << Output;
    }
}

// --language as the board's language setting: the dialogs' texts in that
// language, and an 8-bit table read as "ANSI" in its code page. A Polish
// timing PC's table (Windows-1250), a Russian one's (1251) and a Chinese
// one's (936, two bytes a letter, under its heading "号码") show their
// letters in the import's grid; without the option, French and 1252. The
// encoding box's text is what it shows, "ANSI".
TEST_F(DialogShot, TheLanguageGivesTheTextsAndTheCodePage) {
    const std::string polish = "12;\xA3\xF3"
                               "d\x9F Ma\xB3gorzata\r\n7;\x8Ailhav\xFD \x8A\xE1rka\r\n";
    const std::string russian =
        "12;\xC8\xE2\xE0\xED\xEE\xE2 \xB8\xE6\r\n7;\xCF\xE5\xF2\xF0\xEE\xE2\r\n";
    const std::string chinese = "\xBA\xC5\xC2\xEB;\xD0\xD5\xC3\xFB\r\n"
                                "12;\xCD\xF5\xCE\xB0\r\n7;\xC0\xEE\xC4\xC8\r\n";
    const struct {
        const char* Options;
        const std::string& Table;
        const char* Command;            // the start list's Options item that imports a table
        std::vector<std::string> Cells; // "COL ROW: text" of the grid
    } cases[] = {
        {"--language 70",
         polish,
         "Wczytaj z pliku",
         {"2 1: Łódź Małgorzata", "2 2: Šilhavý Šárka"}},
        {"--language ru", russian, "Загрузить из файла", {"2 1: Иванов ёж", "2 2: Петров"}},
        {"--language cn",
         chinese,
         "从文件加载",
         {"1 1: 号码", "2 1: 姓名", "2 2: 王伟", "2 3: 李娜"}},
        {"",
         polish,
         "Charger à partir d'un fichier",
         {"2 1: £ódŸ Ma³gorzata", "2 2: Šilhavý Šárka"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Options);
        const std::filesystem::path table = Dir.Path() / "start.txt";
        std::ofstream(table, std::ios::binary) << c.Table;
        std::string script = std::string("click BtnOptions\nchoose ") + c.Command +
                             "\nclick BtnFile\nfile " + table.string() +
                             "\n# ANSI, the first item; the separator ;\n"
                             "focus CBCodage\nkey Haut\nkey Haut\ntext CBCodage\n"
                             "focus ComboBoxFieldSeparator\nkey Bas\n";
        for (const std::string& cell : c.Cells)
            script += "text Grid " + cell.substr(0, cell.find(':')) + "\n";
        ASSERT_EQ(Run(script + "click BtnClose\nclick DefaultBtnCancel\n", "start-list", c.Options),
                  0)
            << Output;
        EXPECT_NE(Output.find("text CBCodage: ANSI\n"), std::string::npos) << Output;
        for (const std::string& cell : c.Cells)
            EXPECT_NE(Output.find("text Grid " + cell + "\n"), std::string::npos) << Output;
    }
}

TEST_F(DialogShot, AWrongScriptChangesNothing) {
    const struct {
        const char* Script;
        int Status;
        const char* Says;
    } cases[] = {
        {"jump Grid\n", 2, "line 1: not a step"},
        {"click NoSuchButton\n", 1, "no control named NoSuchButton"},
        {"shot\n", 1, "the script ended with a window open"},
        {"click DefaultBtnCancel\nshot\n", 1, "1 step(s) not played"},
    };
    const std::vector<std::string> before = StoredBibs();
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.Script), c.Status) << c.Script << Output;
        EXPECT_NE(Output.find(c.Says), std::string::npos) << c.Script << Output;
    }
    EXPECT_EQ(Run("", "no-such-dialog"), 2);
    for (const char* language : {"999", "polish", "-1"}) {
        EXPECT_EQ(Run("", "start-list", std::string("--language ") + language), 2) << Output;
        EXPECT_NE(Output.find(std::string("dialog-shot: no language ") + language +
                              " (--list names them)"),
                  std::string::npos)
            << Output;
    }
    EXPECT_EQ(StoredBibs(), before);
}

// The program alone in a folder, without the language files of an
// installation or a build beside it: a language is refused, named, before
// any dialog opens; French needs no file.
TEST_F(DialogShot, ALanguageWithoutItsFileIsRefused) {
    const std::filesystem::path alone = Dir.Path() / "alone" / "bin" / "dialog-shot";
    std::filesystem::create_directories(alone.parent_path());
    std::error_code linked;
    std::filesystem::create_hard_link(Program, alone, linked);
    if (linked) std::filesystem::copy_file(Program, alone);
    Program = alone;
    EXPECT_EQ(Run("click DefaultBtnCancel\n", "start-list", "--language pol"), 2);
    EXPECT_NE(Output.find("dialog-shot: no language file pol.kvlg beside the program\n"),
              std::string::npos)
        << Output;
    EXPECT_EQ(Output.find("not played"), std::string::npos) << Output;
    EXPECT_FALSE(std::filesystem::exists(Shots())) << "no dialog opened";
    EXPECT_EQ(Run("click DefaultBtnCancel\n", "start-list", "--language fr"), 0) << Output;
}

} // namespace
