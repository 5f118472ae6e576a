/*
 * Reports failed properties, keeps a work directory for the process, converts between bytes and
 * UTF-16LE, and reads typed values from the input. The directory is made by the first call of
 * WorkDirectory, which WorkFile and WorkFiles also go through. The TFuzzInput readers move FData
 * forward and FSize down by the same amount, so the pair always describes the unread bytes.
 */
#include "fuzz_target.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_input.h"

__attribute__((weak)) std::vector<std::string> FuzzDictionary() { return {}; }

namespace fuzz {

void Fail(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, condition);
    // abort need not flush open streams, so the message is pushed out first.
    std::fflush(stderr);
    std::abort();
}

namespace {

// $TMPDIR, else memory where there is some: the database targets write and
// sync their files at every input.
std::string BaseDirectory() {
    const char* base = std::getenv("TMPDIR");
    if (base && *base) return base;
    return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
}

std::string MakeWorkDirectory() {
    // mkdtemp replaces the six X's in place, so the string must be writable and holds the real
    // path afterwards.
    std::string pattern = BaseDirectory() + "/lumeno-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) Fail(__FILE__, __LINE__, "mkdtemp");
    // atexit takes a plain function, which cannot capture, so the path is kept in a static.
    // Handlers do not run on abort, so a failed property leaves the directory behind.
    static const std::string removed = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(removed, ignored);
    });
    return pattern;
}

} // namespace

const std::string& WorkDirectory() {
    static const std::string directory = MakeWorkDirectory();
    return directory;
}

WideString WorkFile(const char* name) {
    return std::filesystem::path(WorkDirectory() + "/" + name).u16string();
}

std::vector<std::string> WorkFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(WorkDirectory()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFileBytes(const std::string& path) {
    // A file that cannot be opened reads as empty, the same as an empty one.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

WideString BytesToWide(const std::string& bytes) {
    WideString text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                        static_cast<uint8_t>(bytes[2 * i + 1]) << 8);
    return text;
}

std::string WideToBytes(const WideString& text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// --- TFuzzInput

uint8_t TFuzzInput::Byte() {
    if (FSize == 0) return 0;
    --FSize;
    return *FData++;
}

uint32_t TFuzzInput::Word32() {
    uint32_t value = 0;
    // The first byte is the highest: 00 00 10 00 gives 4096, and 12 34 at the end of the input
    // gives 0x12340000.
    for (int i = 0; i < 4; ++i)
        value = value << 8 | Byte();
    return value;
}

uint64_t TFuzzInput::Word64() { return uint64_t{Word32()} << 32 | Word32(); }

std::string TFuzzInput::Take(size_t count) {
    const size_t length = std::min(count, FSize);
    std::string bytes(reinterpret_cast<const char*>(FData), length);
    FData += length;
    FSize -= length;
    return bytes;
}

std::string TFuzzInput::Bytes(size_t maxLength) {
    // The length is capped, not wrapped: a byte of 200 with a maximum of 32 takes 32 bytes.
    return Take(std::min<size_t>(Byte(), maxLength));
}

WideString TFuzzInput::Wide(size_t maxLength) {
    // With length 3 but 5 bytes left, all 5 are consumed and give two units.
    return BytesToWide(Take(2 * std::min<size_t>(Byte(), maxLength)));
}

WideString TFuzzInput::WideFrom(const WideString& alphabet, size_t maxLength) {
    WideString text;
    // Stops when the input ends, where Byte would otherwise go on giving 0 and pad the text with
    // the alphabet's first unit. The alphabet must not be empty, since its size is the divisor.
    for (size_t length = std::min<size_t>(Byte(), maxLength); length > 0 && FSize > 0; --length)
        text += alphabet[Byte() % alphabet.size()];
    return text;
}

std::string TFuzzInput::Rest() {
    std::string bytes(reinterpret_cast<const char*>(FData), FSize);
    FData += FSize;
    FSize = 0;
    return bytes;
}

} // namespace fuzz
