#pragma once
// The streams of a compound file, the container of Excel 97-2003 workbooks,
// read from its bytes in memory. Every sector number is checked against the
// file, every chain against loops, every size against the file's: a damaged
// or hostile file is refused with a short reason, never followed in circles
// or past its end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sheets {

class TCompoundFile {
public:
    // Throws TSheetError when the header or the directory cannot be read.
    explicit TCompoundFile(std::string bytes);

    // Whether the root storage holds a stream of that name (any case).
    bool Has(std::u16string_view name) const;
    // The stream's bytes: where they lie in the file's when its sectors
    // follow one another (as writers lay a stream out), else gathered into
    // `storage`; valid while this object and `storage` are. Throws
    // TSheetError when it is missing or damaged.
    std::string_view Read(std::u16string_view name, std::string& storage) const;

private:
    struct TEntry {
        std::u16string Name;
        uint8_t Type = 0;
        uint32_t Left = 0, Right = 0, Child = 0;
        uint32_t Start = 0;
        uint64_t Size = 0;
    };

    void ReadHeader();
    void ReadFat();
    void ReadDirectory();
    std::string_view Sector(uint32_t sector) const;
    // The sectors of the chain from `start` through the table: `count` of
    // them (the chain may not end before), or the whole chain.
    static constexpr size_t kWholeChain = ~size_t(0);
    static std::vector<uint32_t> Chain(uint32_t start, const std::vector<uint32_t>& table,
                                       size_t count);
    // A stream's bytes in ordinary sectors, or in the mini stream, as Read
    // gives them.
    std::string_view Stream(uint32_t start, uint64_t size, std::string& storage) const;
    std::string_view MiniStream(uint32_t start, uint64_t size, std::string& storage) const;
    const TEntry* Find(std::u16string_view name) const;

    std::string FBytes;
    unsigned FShift = 9;
    size_t FSectorSize = 512;
    uint32_t FSectors = 0;
    uint32_t FMiniCutoff = 4096;
    uint32_t FFirstDirectory = 0;
    uint32_t FFirstMiniFat = 0;
    std::vector<uint32_t> FFat;
    std::vector<TEntry> FEntries;
};

} // namespace sheets
