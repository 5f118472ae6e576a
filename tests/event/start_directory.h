#pragma once
// A start directory of the program's own for one test: a fresh temporary
// directory that GetStartDirectory answers while the object lives, with the
// settings files written into it, and the standard race in its "Events"
// folder when asked.
#include <initializer_list>
#include <memory>
#include <string>

#include "event/parameters.h"
#include "fixtures/race_writer.h"
#include "foundation/file_utils.h"
#include "support/ini_bytes.h"
#include "support/temp_dir.h"

namespace testsupport {

class StartDirectory {
public:
    StartDirectory() : FGuard(FDir.Path().u16string() + u"/") {}

    const std::filesystem::path& Path() const { return FDir.Path(); }
    std::filesystem::path File(const std::string& name) const { return FDir.Path() / name; }
    std::u16string Wide() const { return FDir.Path().u16string() + u"/"; }
    std::filesystem::path Events() const { return FDir.Path() / "Events"; }

    void WriteIni(const std::string& name, std::initializer_list<std::u16string> lines) const {
        WriteBytes(File(name), IniBytes(lines));
    }
    // Ski.ini at the current version naming the Events folder, with the
    // regulation given; the standard race in that folder.
    void WriteStandardRace(int regulation = 0) const {
        WriteRace(fixtures::StandardRace(), regulation);
    }
    // The same with another race in the Events folder.
    void WriteRace(const fixtures::Race& race, int regulation = 0) const {
        WriteIni("Ski.ini",
                 {u"[Parameters]", u"EVENT_DIRECTORY=" + Wide() + u"Events",
                  u"SOFTWARE_VERSION=2.22", u"REGULATION=" + std::u16string(Digits(regulation))});
        std::filesystem::create_directory(Events());
        fixtures::WriteRace(Events(), race);
    }
    std::filesystem::path MainFile() const { return Events() / "Event001.kvdb"; }
    std::filesystem::path CompanionFile() const { return Events() / "Event001Ex.kvdb"; }

private:
    static std::u16string Digits(int n) {
        const std::string text = std::to_string(n);
        return std::u16string(text.begin(), text.end());
    }

    TempDir FDir;
    TScopedStartDirectory FGuard;
};

} // namespace testsupport
