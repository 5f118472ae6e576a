#pragma once
// The entries of a zip package (.xlsx, .ods), each read as it is inflated
// (TZipEntry), within its bound: none is ever held whole.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sheets/zip_entry.h"

namespace sheets {

class TZipArchive {
public:
    // Throws TSheetError when the file is not a zip package.
    explicit TZipArchive(const std::string& utf8Path);
    TZipArchive(const TZipArchive&) = delete;
    TZipArchive& operator=(const TZipArchive&) = delete;
    ~TZipArchive();

    // Whether the entry exists (its exact name, else any case).
    bool Has(const std::string& name) const;
    // The entry, to be read as it is inflated. Throws TSheetError when it is
    // missing, and as TZipEntry does.
    std::unique_ptr<TZipEntry> Open(const std::string& name) const;

private:
    int64_t Locate(const std::string& name) const;

    ::zip* FZip = nullptr;
};

} // namespace sheets
