// The plain driver of a fuzz target, built with the normal compiler: runs the
// target on each of its seeds, then on each saved case (files, or every file
// of a directory; a missing directory holds none). A failed property aborts,
// so a test that runs it fails. With --write-seeds DIR it writes the seeds
// there as files instead, the corpus a fuzzing run starts from; with
// --write-dict FILE it writes the target's dictionary in libFuzzer's format.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_target.h"

namespace {

void Run(const std::string& input) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::vector<std::string> CaseFiles(const char* argument) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code error;
    if (fs::is_regular_file(argument, error)) return {argument};
    for (const fs::directory_entry& entry : fs::directory_iterator(argument, error))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

int WriteSeeds(const char* directory) {
    std::filesystem::create_directories(directory);
    const std::vector<std::string> seeds = FuzzSeeds();
    for (size_t i = 0; i < seeds.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/seed-%03zu", i);
        fuzz::WriteFileBytes(directory + std::string(name), seeds[i]);
    }
    std::printf("%zu seeds written to %s\n", seeds.size(), directory);
    return 0;
}

int WriteDictionary(const char* path) {
    std::string text;
    for (const std::string& word : FuzzDictionary()) {
        text += '"';
        for (unsigned char c : word) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            text += escaped;
        }
        text += "\"\n";
    }
    fuzz::WriteFileBytes(path, text);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--write-seeds") == 0) return WriteSeeds(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "--write-dict") == 0) return WriteDictionary(argv[2]);
    size_t seeds = 0;
    for (const std::string& seed : FuzzSeeds()) {
        Run(seed);
        ++seeds;
    }
    size_t cases = 0;
    for (int i = 1; i < argc; ++i) {
        for (const std::string& file : CaseFiles(argv[i])) {
            std::printf("case %s\n", file.c_str());
            std::fflush(stdout);
            Run(fuzz::ReadFileBytes(file));
            ++cases;
        }
    }
    std::printf("%zu seeds and %zu saved cases replayed without a finding\n", seeds, cases);
    return 0;
}
