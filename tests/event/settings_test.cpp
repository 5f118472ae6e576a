// The settings files of the start directory: Ski.def, the first run with
// DefaultEsf.ini, and the upgrade of older Ski.ini files.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "event/parameters.h"
#include "event/start_directory.h"
#include "fixtures/plain_sqlite.h"
#include "racedb/kvdb_parameters.h"
#include "racedb/timing_program.h"

namespace {

using Lines = std::vector<std::u16string>;

// The bytes of a settings file as the program writes it: a byte-order mark, then UTF-16 with the
// low byte first and CR LF after each line. The text {start} is replaced by the start directory,
// which differs from test to test.
std::string Bytes(const Lines& lines, const std::u16string& start) {
    std::string bytes = "\xFF\xFE";
    for (std::u16string line : lines) {
        // Searches from the beginning of the line after each replacement, so start must not
        // contain {start} itself or the loop would not end. The 7 is the length of that
        // placeholder.
        for (auto at = line.find(u"{start}"); at != std::u16string::npos;
             at = line.find(u"{start}"))
            line.replace(at, 7, start);
        for (const char16_t unit : line + u"\r\n") {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
    }
    return bytes;
}

// Takes no start directory: a {start} in these lines would be replaced by nothing, so input files
// must not use it.
void WriteLines(const std::filesystem::path& file, const Lines& lines) {
    testsupport::WriteBytes(file, Bytes(lines, u""));
}

// A list database holding these tables.
void WriteLists(const std::filesystem::path& file, const std::vector<std::string>& tables) {
    testsupport::TimingProgram lists(file.string());
    for (const std::string& table : tables)
        lists.Exec("CREATE TABLE " + table + " (A INTEGER)");
}

// The names are sorted and each is followed by a space, so both tables give "TLIST45 TLISTA " with
// the digit before the letter, and no table gives an empty text.
std::string TablesOf(const std::filesystem::path& file) {
    std::string names;
    for (const std::string& name : testsupport::QueryRows(
             file, "SELECT name FROM sqlite_master WHERE name LIKE 'TL%' ORDER BY name"))
        names += name + " ";
    return names;
}

// An input file that is nullopt is not written at all, while empty Lines write a file holding just
// the byte-order mark. The remaining fields are what the parameters object answers and what the
// directory holds after it is gone.
struct SettingsCase {
    const char* Name;
    std::optional<Lines> SkiDef;
    std::optional<Lines> SkiIni;
    std::optional<Lines> DefaultEsf;
    int Scoreboards;
    bool KvtvActive;
    Lines ExpectedSkiIni;
    bool Lists2007Kept;
    // Tables of lists.kvdb afterwards (TLISTA stands for the old lists).
    const char* ListsTables;
};

// The order counts, since the file is compared byte by byte. A first run is stamped 2.22, whereas
// the upgrade steps end at 2.14.
const Lines kFirstRunDefaults = {u"[Parameters]",
                                 u"EVENT_DIRECTORY={start}Events",
                                 u"CONFIG_DIRECTORY={start}Config",
                                 u"SOFTWARE_VERSION=2.22",
                                 u"REGULATION=0",
                                 u"CHECK_VERSION=1",
                                 u"LANGUAGE=0"};

// Replaces whole lines equal to from; if none matches, the lines come back unchanged, so from must
// be spelled exactly as in the list.
Lines With(Lines lines, const std::u16string& from, const std::u16string& to) {
    for (std::u16string& line : lines)
        if (line == from) line = to;
    return lines;
}

// No SOFTWARE_VERSION, so all upgrade steps apply. With a count of 4, [scoreboard5] lies beyond
// the range, and [scoreboard01] must not be taken for number 1.
const Lines kOldScoreboards = {u"[Parameters]",      u"REGULATION=11",     u"[scoreboard1]",
                               u"SCOREBOARD_TYPE=2", u"[scoreboard2]",     u"SCOREBOARD_TYPE=3",
                               u"[scoreboard3]",     u"SCOREBOARD_TYPE=4", u"[scoreboard4]",
                               u"SCOREBOARD_TYPE=6", u"[scoreboard5]",     u"SCOREBOARD_TYPE=2",
                               u"[scoreboard01]",    u"SCOREBOARD_TYPE=2"};

// Defined after the two lists above because it copies them when it is initialized. The type
// conversion maps 2 to 6, 3 to 4 and 4 to 8, and leaves 6 alone; a 3 that ended as 8 would have
// been converted twice. It covers the scoreboards within the count of Ski.def: 2 without that
// file, 0 when the count is missing or no number. Files at 1.0, 1.5 and 1.99 lose both list
// tables, one at 2.13 loses TLIST45, and one at 2.14 loses nothing.
const SettingsCase kCases[] = {
    {"first run, empty DefaultEsf.ini: the six defaults", std::nullopt, std::nullopt, Lines{}, 2,
     false, kFirstRunDefaults, true, "TLIST45 TLISTA "},
    {"first run without DefaultEsf.ini: made empty", std::nullopt, std::nullopt, std::nullopt, 2,
     false, kFirstRunDefaults, true, "TLIST45 TLISTA "},
    {"first run, DefaultEsf.ini at 1.0 runs the steps from 1.04", std::nullopt, std::nullopt,
     Lines{u"[Parameters]", u"SOFTWARE_VERSION=1.0", u"REGULATION=41"}, 2, false,
     With(With(kFirstRunDefaults, u"SOFTWARE_VERSION=2.22", u"SOFTWARE_VERSION=2.14"),
          u"REGULATION=0", u"REGULATION=41"),
     true, ""},
    {"no version: all five steps, scoreboards 1 to 4 converted once",
     Lines{u"[Parameters]", u"SCOREBOARDS_COUNT=4", u"KVTV_ACTIVE=1"}, kOldScoreboards,
     std::nullopt, 4, true,
     Lines{u"[Parameters]", u"REGULATION=11", u"SOFTWARE_VERSION=2.14", u"[scoreboard1]",
           u"SCOREBOARD_TYPE=6", u"[scoreboard2]", u"SCOREBOARD_TYPE=4", u"[scoreboard3]",
           u"SCOREBOARD_TYPE=8", u"[scoreboard4]", u"SCOREBOARD_TYPE=6", u"[scoreboard5]",
           u"SCOREBOARD_TYPE=2", u"[scoreboard01]", u"SCOREBOARD_TYPE=2"},
     false, ""},
    {"a count that is no number: no scoreboard", Lines{u"[Parameters]", u"SCOREBOARDS_COUNT=x"},
     Lines{u"[Parameters]", u"SOFTWARE_VERSION=1.5", u"[scoreboard1]", u"SCOREBOARD_TYPE=2"},
     std::nullopt, 0, false,
     Lines{u"[Parameters]", u"SOFTWARE_VERSION=2.14", u"[scoreboard1]", u"SCOREBOARD_TYPE=2"}, true,
     ""},
    {"Ski.def without the count: no scoreboard", Lines{u"[Parameters]", u"KVTV_ACTIVE=2"},
     Lines{u"[Parameters]", u"SOFTWARE_VERSION=2.14"}, std::nullopt, 0, false,
     Lines{u"[Parameters]", u"SOFTWARE_VERSION=2.14"}, true, "TLIST45 TLISTA "},
    {"a huge count visits only the sections present",
     Lines{u"[Parameters]", u"SCOREBOARDS_COUNT=2147483647"},
     Lines{u"[Parameters]", u"SOFTWARE_VERSION=1.99", u"[scoreboard2]", u"SCOREBOARD_TYPE=4"},
     std::nullopt, 2147483647, false,
     Lines{u"[Parameters]", u"SOFTWARE_VERSION=2.14", u"[scoreboard2]", u"SCOREBOARD_TYPE=8"}, true,
     ""},
    {"2.13 runs only the TLIST45 drop", std::nullopt,
     Lines{u"[Parameters]", u"SOFTWARE_VERSION=2.13", u"[scoreboard1]", u"SCOREBOARD_TYPE=2"},
     std::nullopt, 2, false,
     Lines{u"[Parameters]", u"SOFTWARE_VERSION=2.14", u"[scoreboard1]", u"SCOREBOARD_TYPE=2"}, true,
     "TLISTA "},
};

TEST(SettingsTest, StartDirectoryCases) {
    for (const SettingsCase& c : kCases) {
        SCOPED_TRACE(c.Name);
        testsupport::StartDirectory start;
        if (c.SkiDef) WriteLines(start.File("Ski.def"), *c.SkiDef);
        if (c.SkiIni) WriteLines(start.File("Ski.ini"), *c.SkiIni);
        if (c.DefaultEsf) WriteLines(start.File("DefaultEsf.ini"), *c.DefaultEsf);
        // Both databases exist in every case, so a step that wrongly runs or wrongly does not run
        // shows in what is left of them.
        WriteLists(start.File("lists.kvdb"), {"TLISTA", "TLIST45"});
        WriteLists(start.File("lists2007.kvdb"), {"TLISTA"});
        const std::string skiDef = testsupport::ReadBytes(start.File("Ski.def"));
        {
            // The constructor does all the work under test: it reads the settings, runs the steps
            // and writes Ski.ini. The block destroys the object before the files are examined.
            TParameters parameters;
            EXPECT_EQ(parameters.GetScoreboardCount(), c.Scoreboards);
            EXPECT_EQ(parameters.IsKvtvActive(), c.KvtvActive);
            // The presence of Ski.ini alone decides this; the version inside it plays no part.
            EXPECT_EQ(parameters.IsFirstRun(), !c.SkiIni.has_value());
        }
        EXPECT_EQ(testsupport::ReadBytes(start.File("Ski.ini")),
                  Bytes(c.ExpectedSkiIni, start.Wide()));
        EXPECT_EQ(std::filesystem::exists(start.File("lists2007.kvdb")), c.Lists2007Kept);
        EXPECT_EQ(TablesOf(start.File("lists.kvdb")), c.ListsTables);
        // Ski.def is read but not written, even when its count is no number.
        EXPECT_EQ(testsupport::ReadBytes(start.File("Ski.def")), skiDef);
        // With neither Ski.ini nor DefaultEsf.ini present, the start makes the latter as an empty
        // settings file, which is just the byte-order mark.
        if (!c.SkiIni && !c.DefaultEsf) {
            EXPECT_EQ(testsupport::ReadBytes(start.File("DefaultEsf.ini")), "\xFF\xFE");
        }
    }
}

// Settings files that are no ini files, or directories in their place, give
// the defaults: the start goes on and nothing raises.
TEST(SettingsTest, FilesThatAreNoSettingsGiveTheDefaults) {
    struct Case {
        const char* Name;
        std::string Bytes; // written to each file; empty: a directory instead
        int Scoreboards;
        bool FirstRun;
    };
    // The length 5 is given because the text has a zero byte in it and would otherwise be cut
    // after the first byte. Files that exist but hold no settings count as present: no first run,
    // and a Ski.def without a count, hence 0 scoreboards. Directories count as absent: a first run
    // with the default of 2.
    const Case cases[] = {
        {"binary bytes", std::string("\x01\x00\xFE\x02\x03", 5), 0, false},
        {"an odd number of bytes after the byte-order mark", "\xFF\xFE[", 0, false},
        {"directories", "", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::StartDirectory start;
        // lists.kvdb gets the same content, so the upgrade steps also meet a list database they
        // cannot open and must carry on.
        for (const char* name : {"Ski.ini", "Ski.def", "DefaultEsf.ini", "lists.kvdb"}) {
            if (c.Bytes.empty())
                std::filesystem::create_directory(start.File(name));
            else
                testsupport::WriteBytes(start.File(name), c.Bytes);
        }
        TParameters parameters;
        EXPECT_EQ(parameters.GetScoreboardCount(), c.Scoreboards);
        EXPECT_EQ(parameters.IsFirstRun(), c.FirstRun);
        EXPECT_EQ(parameters.GetRegulation(), 0);
        EXPECT_FALSE(parameters.IsEventOpen());
        // The directories case is left out, as it is a first run and goes through no upgrade
        // steps.
        if (!c.FirstRun) {
            // Settings without a version: every step ran.
            EXPECT_EQ(parameters.GetProgramParameters()->GetWideValue("SOFTWARE_VERSION"), u"2.14");
        }
    }
}

TEST(SettingsTest, LanguageIsReadAtStartAndWrittenBack) {
    testsupport::StartDirectory start;
    // The version 2.22 keeps the upgrade steps out, so the language is the only thing that can
    // change in the file.
    WriteLines(start.File("Ski.ini"), {u"[Parameters]", u"SOFTWARE_VERSION=2.22", u"LANGUAGE=2"});
    TParameters parameters;
    EXPECT_EQ(parameters.GetLanguage(), 2);
    parameters.SetLanguage(1);
    // Read while the object still lives, so SetLanguage has to write at once and not on
    // destruction. The other lines keep their text and their order.
    EXPECT_EQ(testsupport::ReadBytes(start.File("Ski.ini")),
              Bytes({u"[Parameters]", u"SOFTWARE_VERSION=2.22", u"LANGUAGE=1"}, u""));
}

} // namespace
