#include "foundation/scramblers.h"

#include <memory>

#include "foundation/system_utils.h"
#include "platform/rtl/file_io.h"
#include "unicode/text/uc_streams.h"

namespace {

constexpr uint32_t kTextSeed = 584213;

// The key character for the next position: one draw of 1..length, none for a
// key of one character.
char16_t NextKeyChar(const WideString& key) {
    if (key.empty()) return 0;
    const int32_t k = RandomInRange(1, static_cast<int32_t>(key.size()));
    return key[static_cast<std::size_t>(k - 1)];
}

WideString TransformText(const WideString& text, const WideString& key, int sign) {
    SetRandomSeed(kTextSeed);
    WideString result = text;
    for (auto& c : result)
        c = static_cast<char16_t>(c + sign * NextKeyChar(key));
    return result;
}

constexpr int32_t kBlockSize = 63;

void TransformBlock(uint8_t* block, int32_t count, const WideString& key, int sign) {
    for (int32_t i = 0; i < count; ++i) {
        // Two draws per byte, the key position first.
        const int keyByte = NextKeyChar(key) & 0xFF;
        const int r = RandomInRange(1, 255);
        block[i] = static_cast<uint8_t>(block[i] + sign * (keyByte + r));
    }
}

bool TransformFile(const WideString& source, const WideString& destination, const WideString& key,
                   const TScrambleProgress& progress, int sign) {
    if (source == destination) return false;
    std::unique_ptr<TUcFileStream> input;
    try {
        input = std::make_unique<TUcFileStream>(source, fmOpenRead);
    } catch (...) {
        return false;
    }
    try {
        // The new content goes to a temporary file renamed over the
        // destination at the end, so a failure leaves the old file whole.
        rtl::TAtomicFile output(destination);
        const int64_t size = input->Seek(0, TSeekOrigin::soEnd);
        if (size < 0 || input->Seek(0, TSeekOrigin::soBeginning) != 0) return false;
        SetRandomSeed(static_cast<uint32_t>(size) - 27u);
        uint8_t block[kBlockSize];
        int64_t done = 0;
        for (int32_t count = input->Read(block, kBlockSize); count > 0;) {
            done += count;
            if (done > size) // the source grew while being read
                return false;
            TransformBlock(block, count, key, sign);
            output.Write(block, static_cast<size_t>(count));
            count = input->Read(block, kBlockSize);
            if (progress) progress(static_cast<int32_t>(input->Position() * 100 / size));
        }
        // A read that fails looks like the end of the file: only a complete
        // copy replaces the destination.
        if (done != size) return false;
        output.Commit();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

WideString ScrambleWideText(const WideString& text, const WideString& key) {
    return TransformText(text, key, +1);
}

WideString UnscrambleWideText(const WideString& text, const WideString& key) {
    return TransformText(text, key, -1);
}

bool ScrambleFileCopy(const WideString& source, const WideString& destination,
                      const WideString& key, const TScrambleProgress& progress) {
    return TransformFile(source, destination, key, progress, +1);
}

bool UnscrambleFileCopy(const WideString& source, const WideString& destination,
                        const WideString& key, const TScrambleProgress& progress) {
    return TransformFile(source, destination, key, progress, -1);
}
