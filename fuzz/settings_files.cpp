// The settings files on any bytes, as the program reads them at start: the
// operator's user.ini; the program's Ski.ini and Ski.def (the settings
// object made twice, as two starts); DefaultEvent.ini (a new event made with
// its defaults, then opened again). The first byte of the input chooses.
//
// user.ini: the settings read, the version brought up to date and the
// settings written back read again as they were, and the version is then
// current; the file is replaced whole (no working file left).
// Ski.ini and Ski.def: a second start changes nothing more in Ski.ini (the
// upgrade and first-run defaults happen once).
// DefaultEvent.ini: whatever the defaults, the new event's files stay as the
// creation left them when the event is opened again.
#include <filesystem>
#include <string>
#include <vector>

#include "display/window/user_settings.h"
#include "event/parameters.h"
#include "fixtures/database_dump.h"
#include "foundation/file_utils.h"
#include "fuzz_input.h"
#include "fuzz_race.h"
#include "fuzz_target.h"
#include "racedb/ini_file.h"
#include "support/ini_bytes.h"

namespace {

namespace fs = std::filesystem;

enum TSettingsFile : uint8_t { kUserIni, kSkiIni, kDefaultEvent, kFileCount };

bool Same(const TUserSettings& a, const TUserSettings& b) {
    return a.Language == b.Language && a.ModelName == b.ModelName && a.Left == b.Left &&
           a.Top == b.Top && a.UserText == b.UserText && a.UserLogos == b.UserLogos &&
           a.UserLogoDuration == b.UserLogoDuration && a.Border == b.Border &&
           a.OnlineDirectory == b.OnlineDirectory && a.Server == b.Server &&
           a.RankingMaxPage == b.RankingMaxPage &&
           a.RankingPage1Duration == b.RankingPage1Duration &&
           a.RankingPageDuration == b.RankingPageDuration && a.SpeakerMode == b.SpeakerMode;
}

void CheckUserIni(const std::string& bytes) {
    const std::string path = fuzz::WorkDirectory() + "/user.ini";
    fs::remove_all(fuzz::WorkDirectory() + "/start");
    fuzz::WriteFileBytes(path, bytes);
    TKVIniFile ini(fuzz::WorkFile("user.ini"));
    const TUserSettings read = ReadUserSettings(ini);
    UpgradeUserSettingsVersion(ini);
    WriteUserSettings(ini, read);
    FUZZ_CHECK(fuzz::WorkFiles() == std::vector<std::string>{"user.ini"});
    TKVIniFile again(fuzz::WorkFile("user.ini"));
    FUZZ_CHECK(Same(ReadUserSettings(again), read));
    FUZZ_CHECK(!UpgradeUserSettingsVersion(again));
}

// A fresh start directory, answered by GetStartDirectory while the guard lives.
fs::path FreshStart() {
    fs::path start = fs::path(fuzz::WorkDirectory()) / "start";
    fs::remove_all(start);
    fs::remove(fs::path(fuzz::WorkDirectory()) / "user.ini");
    fs::create_directory(start);
    return start;
}

WideString WideDirectory(const fs::path& directory) { return directory.u16string() + u"/"; }

void CheckSkiIni(fuzz::TFuzzInput& input) {
    const fs::path start = FreshStart();
    // A length byte and Ski.ini (none for 255: a first run), then Ski.def.
    const uint8_t length = input.Byte();
    if (length != 255) fuzz::WriteFileBytes(start / "Ski.ini", input.Take(length * 4u));
    fuzz::WriteFileBytes(start / "Ski.def", input.Rest());
    const TScopedStartDirectory guard(WideDirectory(start));
    { TParameters first; }
    const std::string afterFirst = fuzz::ReadFileBytes(start / "Ski.ini");
    { TParameters second; }
    FUZZ_CHECK(fuzz::ReadFileBytes(start / "Ski.ini") == afterFirst);
}

std::string Dump(const fs::path& events) {
    std::string dump;
    for (const char* file : {"Event001.kvdb", "Event001Ex.kvdb"})
        if (fs::exists(events / file)) dump += fixtures::DumpDatabase(events / file);
    return dump;
}

void CheckDefaultEvent(const std::string& bytes) {
    const fs::path start = FreshStart();
    const fs::path events = start / "Events";
    fuzz::WriteSkiIni(start, events, 0);
    fuzz::WriteFileBytes(start / "DefaultEvent.ini", bytes);
    const TScopedStartDirectory guard(WideDirectory(start));
    TParameters parameters;
    parameters.OpenEvent(true, 1, true);
    parameters.CloseEvent();
    const std::string created = Dump(events);
    parameters.OpenEvent(false, 1, true);
    parameters.CloseEvent();
    FUZZ_CHECK(Dump(events) == created);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::TFuzzInput input(data, size);
    switch (input.Byte() % kFileCount) {
    case kUserIni:
        CheckUserIni(input.Rest());
        break;
    case kSkiIni:
        CheckSkiIni(input);
        break;
    case kDefaultEvent:
        CheckDefaultEvent(input.Rest());
        break;
    }
    return 0;
}

namespace {

std::string Choose(TSettingsFile file) { return std::string(1, char(file)); }

// Ski.ini's length byte counts four bytes each: the text is padded with
// blanks to a multiple of four.
std::string SkiFiles(const std::vector<std::u16string>& ini,
                     const std::vector<std::u16string>& def) {
    std::string bytes = testsupport::IniBytes(ini);
    while (bytes.size() % 4 != 0)
        bytes += ' ';
    return Choose(kSkiIni) + char(bytes.size() / 4) + bytes + testsupport::IniBytes(def);
}

} // namespace

std::vector<std::string> FuzzSeeds() {
    const std::vector<std::u16string> user = {u"[Parameters]",
                                              u"VERSION=2",
                                              u"LANGUAGE=1",
                                              u"MODEL_NAME=BOARD",
                                              u"LEFT=-20",
                                              u"TOP=40",
                                              u"USER_TEXT=Coupe",
                                              u"USER_LOGO1=logo.png",
                                              u"USER_LOGO_DURATION=5000",
                                              u"BORDER=0",
                                              u"ONLINE_DIRECTORY=C:\\Alvestro",
                                              u"SERVER=timing",
                                              u"RANKING_MAX_PAGE=3",
                                              u"RANKING_PAGE1_DURATION=0",
                                              u"RANKING_PAGE_DURATION=8000",
                                              u"MODE_SPEAKER=1"};
    const std::vector<std::u16string> oldSki = {
        u"[Parameters]",  u"SOFTWARE_VERSION=1.50", u"REGULATION=11", u"LANGUAGE=2",
        u"[scoreboard1]", u"SCOREBOARD_TYPE=2",     u"[scoreboard2]", u"SCOREBOARD_TYPE=4"};
    const std::vector<std::u16string> def = {u"[Parameters]", u"SCOREBOARDS_COUNT=2",
                                             u"KVTV_ACTIVE=1"};
    const std::vector<std::u16string> defaults = {
        u"[Parameters]",        u"DISCIPLINE=3",
        u"HEAT_NUMBER=2",       u"INTER_NUMBER=1",
        u"TIME_ACCURACY=4",     u"GRID_CATEGORIES=0",
        u"[EditingParameters]", u"TITLE1=Coupe des \u00C9crins"};
    return {
        Choose(kUserIni) + testsupport::IniBytes(user),
        Choose(kUserIni) + testsupport::IniBytes({u"[Parameters]", u"ONLINE_DIRECTORY=/srv/live"}),
        Choose(kUserIni),
        SkiFiles(oldSki, def),
        Choose(kSkiIni) + char(255) + testsupport::IniBytes(def),
        Choose(kDefaultEvent) + testsupport::IniBytes(defaults),
        Choose(kDefaultEvent),
    };
}
