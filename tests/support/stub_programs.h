#pragma once
// Programs on PATH for a test: stubs that record how they were called, so
// that code which starts the desktop's programs (xdg-open, xdg-email) can be
// tested without any of them starting.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>

#include "support/temp_dir.h"

namespace testsupport {

// A program on PATH, in a folder of its own, that writes its arguments
// (one a line) and its working folder to a record file, then ends.
class TStubPrograms {
    static constexpr const char* kEnd = "--fin--";

public:
    explicit TStubPrograms(std::initializer_list<const char*> names) {
        std::filesystem::create_directory(FDir.Path() / "bin");
        for (const char* name : names) {
            const std::filesystem::path program = FDir.Path() / "bin" / name;
            // Shell built-ins only: PATH holds nothing else.
            WriteBytes(program,
                       "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; "
                       "echo " +
                           std::string(kEnd) + "; } > \"" + Record(name).string() + "\"\n");
            ::chmod(program.c_str(), 0755);
        }
        if (const char* path = std::getenv("PATH")) FOldPath = path;
        ::setenv("PATH", (FDir.Path() / "bin").c_str(), 1);
    }
    ~TStubPrograms() { ::setenv("PATH", FOldPath.c_str(), 1); }
    TStubPrograms(const TStubPrograms&) = delete;
    TStubPrograms& operator=(const TStubPrograms&) = delete;

    std::filesystem::path Record(const std::string& name) const {
        return FDir.Path() / (name + ".args");
    }
    // What the program recorded, once it has written all; empty when it
    // never ran (within a minute).
    std::string WaitFor(const std::string& name) const {
        const std::string end = std::string(kEnd) + "\n";
        for (int i = 0; i < 6000; ++i) {
            const std::string record = ReadBytes(Record(name));
            if (record.ends_with(end)) return record.substr(0, record.size() - end.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }

private:
    TempDir FDir;
    std::string FOldPath;
};

} // namespace testsupport
