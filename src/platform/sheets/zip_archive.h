#pragma once
// The entries of a zip package (.xlsx, .ods) read into memory, within a
// bound: an entry that unpacks to more than kMaxEntryBytes is refused (a
// zip bomb stops there, it is not inflated to its end).
#include <cstdint>
#include <string>

struct zip;

namespace sheets {

inline constexpr uint64_t kMaxEntryBytes = uint64_t(64) << 20;

class TZipArchive {
public:
    // Throws TSheetError when the file is not a zip package.
    explicit TZipArchive(const std::string& utf8Path);
    TZipArchive(const TZipArchive&) = delete;
    TZipArchive& operator=(const TZipArchive&) = delete;
    ~TZipArchive();

    // Whether the entry exists (its exact name, else any case).
    bool Has(const std::string& name) const;
    // The entry's bytes. Throws TSheetError when it is missing, encrypted,
    // damaged or larger than kMaxEntryBytes.
    std::string Read(const std::string& name) const;

private:
    int64_t Locate(const std::string& name) const;

    ::zip* FZip = nullptr;
};

} // namespace sheets
