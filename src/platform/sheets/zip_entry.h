#pragma once
// One entry of a zip package (.xlsx, .ods), inflated as it is read, within a
// bound: an entry that unpacks to more than kMaxEntryBytes is refused, by the
// size its headers state before anything is inflated, then by the bytes
// counted as they come (a zip bomb stops there, it is not inflated to its
// end). A reader that stops early inflates no further.
#include <cstddef>
#include <cstdint>
#include <string>

struct zip;
struct zip_file;

namespace sheets {

inline constexpr uint64_t kMaxEntryBytes = uint64_t(64) << 20;

class TZipEntry {
public:
    // Opens the entry at `index` of the package, `name` in what it throws.
    // Throws TSheetError when it is encrypted, damaged or states a size past
    // the bound.
    TZipEntry(::zip* package, uint64_t index, std::string name);
    TZipEntry(const TZipEntry&) = delete;
    TZipEntry& operator=(const TZipEntry&) = delete;
    ~TZipEntry();

    // The next bytes, at most `size`, into `buffer`; 0 at the entry's end.
    // Throws TSheetError when they are damaged or run past kMaxEntryBytes.
    size_t Read(char* buffer, size_t size);

private:
    ::zip_file* FFile = nullptr;
    std::string FName;
    uint64_t FCount = 0;
};

} // namespace sheets
