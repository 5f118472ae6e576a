#pragma once
// What every fuzz target of this folder defines, and what the targets share.
//
// A target is one source file named after it. LLVMFuzzerTestOneInput runs the
// reader on one input and checks the properties that must hold for any input;
// a property that fails aborts through FUZZ_CHECK, which both libFuzzer and the
// replay driver report as a finding. FuzzSeeds gives the inputs the fuzzer
// starts from, made by code so that no binary file comes from elsewhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/string_types.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
std::vector<std::string> FuzzSeeds();
// Words for libFuzzer's -dict; a target without one gets none (a weak default).
std::vector<std::string> FuzzDictionary();

namespace fuzz {

// Prints the failed property with its place and aborts.
[[noreturn]] void Fail(const char* file, int line, const char* condition);

#define FUZZ_CHECK(condition)                                                                      \
    ((condition) ? static_cast<void>(0) : ::fuzz::Fail(__FILE__, __LINE__, #condition))

// A directory of this process for the files a target reads and writes, made at
// the first call under $TMPDIR (or /dev/shm, or /tmp) and removed when the
// process ends.
const std::string& WorkDirectory();
// The path of a file inside WorkDirectory(), as wide text.
WideString WorkFile(const char* name);

// The names of the files in WorkDirectory(), sorted: a target checks that its
// writes left no temporary file behind.
std::vector<std::string> WorkFiles();

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// The bytes as UTF-16LE units (an odd last byte is dropped), and back.
WideString BytesToWide(const std::string& bytes);
std::string WideToBytes(const WideString& text);

} // namespace fuzz
