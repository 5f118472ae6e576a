// The scramblers of stored texts and model files: unscrambling any text or
// file and scrambling the result gives the input back, in both orders, and a
// file copy keeps the length.
//
// Input: the key (a length byte and UTF-16LE units), then the bytes.
#include <filesystem>

#include "foundation/scramblers.h"
#include "fuzz_input.h"
#include "fuzz_target.h"

namespace {

void CheckText(const WideString& text, const WideString& key) {
    const WideString plain = UnscrambleWideText(text, key);
    FUZZ_CHECK(plain.size() == text.size());
    FUZZ_CHECK(ScrambleWideText(plain, key) == text);
    FUZZ_CHECK(UnscrambleWideText(ScrambleWideText(text, key), key) == text);
}

void CheckFile(const std::string& bytes, const WideString& key) {
    const std::string source = fuzz::WorkDirectory() + "/model.kvm";
    const std::string plain = fuzz::WorkDirectory() + "/model.plain";
    const std::string again = fuzz::WorkDirectory() + "/model.again";
    auto wide = [](const std::string& path) { return std::filesystem::path(path).u16string(); };
    fuzz::WriteFileBytes(source, bytes);
    int32_t lastPercent = -1;
    auto progress = [&](int32_t percent) {
        FUZZ_CHECK(percent >= lastPercent && percent <= 100);
        lastPercent = percent;
    };
    FUZZ_CHECK(UnscrambleFileCopy(wide(source), wide(plain), key, progress));
    FUZZ_CHECK(fuzz::ReadFileBytes(plain).size() == bytes.size());
    FUZZ_CHECK(ScrambleFileCopy(wide(plain), wide(again), key));
    FUZZ_CHECK(fuzz::ReadFileBytes(again) == bytes);
    FUZZ_CHECK(!ScrambleFileCopy(wide(source), wide(source), key));
    FUZZ_CHECK(fuzz::ReadFileBytes(source) == bytes);
    FUZZ_CHECK(fuzz::WorkFiles() ==
               (std::vector<std::string>{"model.again", "model.kvm", "model.plain"}));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::TFuzzInput input(data, size);
    const WideString key = input.Wide(8);
    const std::string bytes = input.Rest();
    CheckText(fuzz::BytesToWide(bytes), key);
    CheckFile(bytes, key);
    return 0;
}

std::vector<std::string> FuzzSeeds() {
    const std::string key = "\x03" + fuzz::WideToBytes(u"\x0E\x05\x0B");
    return {
        key,
        key + "A scrambled competitor name",
        std::string(1, '\0') + fuzz::WideToBytes(WideString(u"empty key \uFFFF\0", 12)),
        key + std::string(200, '\xFF'), // more than three blocks of 63 bytes
        "\x01" + fuzz::WideToBytes(u"\uFFFF") + std::string(27, 'x'),
    };
}
