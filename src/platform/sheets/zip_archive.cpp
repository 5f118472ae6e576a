/*
 * Opens a zip package read-only through libzip, finds its entries by name and hands each out as a
 * TZipEntry. An entry reads through the archive's own handle, so it has to be read while the
 * TZipArchive still lives.
 */
#include "platform/sheets/zip_archive.h"

#include <zip.h>

#include "platform/sheets/sheet_error.h"

namespace sheets {

namespace {

std::string ZipOpenError(int code) {
    if (code == ZIP_ER_NOZIP || code == ZIP_ER_INCONS)
        return "the file is damaged: not a readable zip package";
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = std::string("the file cannot be opened: ") + zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

TZipArchive::TZipArchive(const std::string& utf8Path) {
    int code = 0;
    // ZIP_CHECKCONS has libzip compare the package's headers as it opens; a mismatch fails here,
    // not halfway through a part.
    FZip = zip_open(utf8Path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!FZip) throw TSheetError(ZipOpenError(code));
}

TZipArchive::~TZipArchive() { zip_discard(FZip); }

// The exact name goes first, so a package holding both "a.xml" and "A.xml" gives the one asked
// for; a negative index means neither search found it.
int64_t TZipArchive::Locate(const std::string& name) const {
    int64_t index = zip_name_locate(FZip, name.c_str(), 0);
    return index >= 0 ? index : zip_name_locate(FZip, name.c_str(), ZIP_FL_NOCASE);
}

bool TZipArchive::Has(const std::string& name) const { return Locate(name) >= 0; }

std::unique_ptr<TZipEntry> TZipArchive::Open(const std::string& name) const {
    const int64_t index = Locate(name);
    if (index < 0) throw TSheetError("the package has no " + name);
    return std::make_unique<TZipEntry>(FZip, uint64_t(index), name);
}

} // namespace sheets
