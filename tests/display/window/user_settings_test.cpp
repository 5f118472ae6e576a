/*
 * Checks the conversion between the [Parameters] keys of user.ini and a TUserSettings, without a
 * window. Reading is tried with a few keys at a time, each result compared with a complete set of
 * settings; writing is compared byte by byte on a file that already has content, then read back.
 * The last test covers the version stamp, which is raised by a call of its own. Every case works
 * on a file in its own temporary directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/window/user_settings.h"
#include "racedb/ini_file.h"
#include "support/ini_bytes.h"
#include "support/temp_dir.h"

namespace {

using testsupport::IniBytes;

// Expected holds the complete settings, so a row also fails when its key changes a field that it
// should not touch.
struct ReadCase {
    const char* Name;
    std::u16string Lines; // the [Parameters] keys, one a line
    TUserSettings Expected;
};

TUserSettings Defaults() { return TUserSettings{}; }

// Starts from the defaults and applies one change, so that a row names only the fields in which it
// differs.
template <typename F> TUserSettings With(F change) {
    TUserSettings s;
    change(s);
    return s;
}

// Compares field by field so that a failure names both the field and the case. A field added to
// TUserSettings needs a line here, or a difference in it goes unnoticed.
void ExpectEqual(const TUserSettings& a, const TUserSettings& b, const char* name) {
    EXPECT_EQ(a.Language, b.Language) << name;
    EXPECT_EQ(a.ModelName, b.ModelName) << name;
    EXPECT_EQ(a.Left, b.Left) << name;
    EXPECT_EQ(a.Top, b.Top) << name;
    EXPECT_EQ(a.UserText, b.UserText) << name;
    EXPECT_EQ(a.UserLogos, b.UserLogos) << name;
    EXPECT_EQ(a.UserLogoDuration, b.UserLogoDuration) << name;
    EXPECT_EQ(a.Border, b.Border) << name;
    EXPECT_EQ(a.OnlineDirectory, b.OnlineDirectory) << name;
    EXPECT_EQ(a.Server, b.Server) << name;
    EXPECT_EQ(a.RankingMaxPage, b.RankingMaxPage) << name;
    EXPECT_EQ(a.RankingPage1Duration, b.RankingPage1Duration) << name;
    EXPECT_EQ(a.RankingPageDuration, b.RankingPageDuration) << name;
    EXPECT_EQ(a.SpeakerMode, b.SpeakerMode) << name;
}

// Numbers must be valid as a whole: 3x counts as 0 pages, not 3, and a duration of abc becomes 0
// and from there the default of 10000. A directory without the marker gains Events with a single
// separator, whether or not it ended in one; with the marker it is left exactly as written.
TEST(UserSettings, ReadsEachKeyWithItsRule) {
    const ReadCase cases[] = {
        {"empty file", u"", Defaults()},
        {"directory without adjust gains Events", u"ONLINE_DIRECTORY=/srv/race",
         With([](TUserSettings& s) { s.OnlineDirectory = u"/srv/race/Events"; })},
        {"directory with its separator", u"ONLINE_DIRECTORY=/srv/race/",
         With([](TUserSettings& s) { s.OnlineDirectory = u"/srv/race/Events"; })},
        {"adjusted directory stays", u"ONLINE_DIRECTORY=/srv/race/\nADJUST_ONLINE_DIRECTORY=1",
         With([](TUserSettings& s) { s.OnlineDirectory = u"/srv/race/"; })},
        {"empty directory stays empty", u"ONLINE_DIRECTORY=", Defaults()},
        {"durations 0 and 5000", u"RANKING_PAGE1_DURATION=0\nRANKING_PAGE_DURATION=5000",
         With([](TUserSettings& s) { s.RankingPageDuration = 5000; })},
        {"letters read as 0, so 10 s", u"RANKING_PAGE_DURATION=abc\nRANKING_MAX_PAGE=3x",
         Defaults()},
        {"speaker true is off", u"MODE_SPEAKER=true", Defaults()},
        {"speaker 1 is on", u"MODE_SPEAKER=1",
         With([](TUserSettings& s) { s.SpeakerMode = true; })},
        {"empty border gives a border", u"BORDER=",
         With([](TUserSettings& s) { s.Border = true; })},
        {"border 0 gives none", u"BORDER=0", Defaults()},
        {"only server", u"SERVER=timing-pc",
         With([](TUserSettings& s) { s.Server = "timing-pc"; })},
        {"everything else",
         u"LANGUAGE=20\nMODEL_NAME=Écran\nLEFT=-5\nTOP=40\nUSER_TEXT=Bienvenue\n"
         u"USER_LOGO1=a.png\nUSER_LOGO3=c.png\nUSER_LOGO_DURATION=3000\nRANKING_MAX_PAGE=4",
         With([](TUserSettings& s) {
             s.Language = 20;
             s.ModelName = u"Écran";
             s.Left = -5;
             s.Top = 40;
             s.UserText = u"Bienvenue";
             // USER_LOGO2 is missing from the lines, and its slot stays empty: the third logo does
             // not move up.
             s.UserLogos = {u"a.png", u"", u"c.png"};
             s.UserLogoDuration = 3000;
             s.RankingMaxPage = 4;
         })},
    };
    for (const ReadCase& c : cases) {
        testsupport::TempDir dir;
        std::u16string text = u"[Parameters]\n" + c.Lines;
        std::u16string crlf;
        // The rows separate their keys with a bare \n, which is turned into \r\n here because the
        // whole text goes to IniBytes as a single line.
        for (char16_t ch : text)
            crlf += ch == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, ch);
        testsupport::WriteBytes(dir.Path() / "user.ini", IniBytes({crlf}));
        TKVIniFile ini(dir.Wide("user.ini"));
        ExpectEqual(ReadUserSettings(ini), c.Expected, c.Name);
    }
}

// Keys already in the file are changed in place, so SERVER stays second with its new value, and
// the comment line survives. The other keys follow in the writer's order. VERSION is not among the
// settings and keeps its value.
TEST(UserSettings, WritesEveryKeyInOrderInOneSave) {
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir.Path() / "user.ini",
                            IniBytes({u"[Parameters]", u"VERSION=3", u"SERVER=old", u"# kept"}));
    TKVIniFile ini(dir.Wide("user.ini"));
    TUserSettings s;
    s.Language = 1;
    s.ModelName = u"DEFAULT_800_600";
    s.Left = 10;
    s.Top = 20;
    s.UserText = u"Coupe des Écrins";
    s.UserLogos = {u"/l/a.png", u"", u"/l/c.png"};
    s.UserLogoDuration = 4000;
    s.Border = true;
    s.OnlineDirectory = u"/srv/race/Events/";
    s.Server = "127.0.0.1";
    s.RankingMaxPage = 2;
    // RankingPage1Duration is left alone on purpose: its default must be written too, as 10000.
    s.RankingPageDuration = 5000;
    s.SpeakerMode = true;
    WriteUserSettings(ini, s);
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "user.ini"),
              IniBytes({u"[Parameters]",
                        u"VERSION=3",
                        u"SERVER=127.0.0.1",
                        u"# kept",
                        u"LANGUAGE=1",
                        u"MODEL_NAME=DEFAULT_800_600",
                        u"LEFT=10",
                        u"TOP=20",
                        u"USER_TEXT=Coupe des Écrins",
                        u"USER_LOGO1=/l/a.png",
                        u"USER_LOGO2=",
                        u"USER_LOGO3=/l/c.png",
                        u"USER_LOGO_DURATION=4000",
                        u"BORDER=1",
                        u"ADJUST_ONLINE_DIRECTORY=1",
                        u"ONLINE_DIRECTORY=/srv/race/Events/",
                        u"RANKING_MAX_PAGE=2",
                        u"RANKING_PAGE1_DURATION=10000",
                        u"RANKING_PAGE_DURATION=5000",
                        u"MODE_SPEAKER=1"}));
    // What was written reads back as it was.
    TKVIniFile again(dir.Wide("user.ini"));
    // The directory comes back unchanged only because ADJUST_ONLINE_DIRECTORY=1 was written with
    // it; otherwise reading would add a second Events.
    ExpectEqual(ReadUserSettings(again), s, "read back");
}

// A missing or unreadable version counts as below three, and a higher one is left alone. The
// result tells the caller whether this very call raised it.
TEST(UserSettings, VersionBelowThreeIsRaisedOnce) {
    const struct {
        std::u16string Line;
        bool Upgraded;
    } cases[] = {{u"", true},
                 {u"VERSION=2", true},
                 {u"VERSION=x", true},
                 {u"VERSION=3", false},
                 {u"VERSION=4", false}};
    for (const auto& c : cases) {
        testsupport::TempDir dir;
        // The first row has an empty line in place of the key, so the file has no VERSION at all.
        testsupport::WriteBytes(dir.Path() / "user.ini", IniBytes({u"[Parameters]", c.Line}));
        TKVIniFile ini(dir.Wide("user.ini"));
        EXPECT_EQ(UpgradeUserSettingsVersion(ini), c.Upgraded)
            << std::string(c.Line.begin(), c.Line.end());
        // The first call has stored the new version, so a second one finds nothing to do, whatever
        // the file held before.
        EXPECT_FALSE(UpgradeUserSettingsVersion(ini));
        // Checks only that some version is there, since the rows do not all end with the same one:
        // VERSION=4 is not lowered to 3.
        EXPECT_NE(ini.ReadString(u"Parameters", u"VERSION", u""), u"");
    }
}

} // namespace
