#include "platform/sheets/zip_archive.h"

#include <zip.h>

#include <memory>

#include "platform/sheets/sheet_error.h"

namespace sheets {

namespace {

struct TCloseEntry {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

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
    FZip = zip_open(utf8Path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!FZip) throw TSheetError(ZipOpenError(code));
}

TZipArchive::~TZipArchive() { zip_discard(FZip); }

int64_t TZipArchive::Locate(const std::string& name) const {
    int64_t index = zip_name_locate(FZip, name.c_str(), 0);
    return index >= 0 ? index : zip_name_locate(FZip, name.c_str(), ZIP_FL_NOCASE);
}

bool TZipArchive::Has(const std::string& name) const { return Locate(name) >= 0; }

std::string TZipArchive::Read(const std::string& name) const {
    int64_t index = Locate(name);
    if (index < 0) throw TSheetError("the package has no " + name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FZip, uint64_t(index), 0, &stat) != 0)
        throw TSheetError("the file is damaged: " + name + " cannot be read");
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw TSheetError("the workbook is encrypted (password protected): not supported");
    std::string tooLarge =
        name + " unpacks to more than " + std::to_string(kMaxEntryBytes >> 20) + " MB: refused";
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxEntryBytes) throw TSheetError(tooLarge);
    std::unique_ptr<zip_file_t, TCloseEntry> file(zip_fopen_index(FZip, uint64_t(index), 0));
    if (!file) throw TSheetError("the file is damaged: " + name + " cannot be read");
    std::string bytes;
    char buffer[65536];
    for (;;) {
        int64_t count = zip_fread(file.get(), buffer, sizeof buffer);
        if (count < 0) throw TSheetError("the file is damaged: " + name + " cannot be unpacked");
        if (count == 0) break;
        // The stored size may lie: the bytes are counted as they come.
        if (bytes.size() + uint64_t(count) > kMaxEntryBytes) throw TSheetError(tooLarge);
        bytes.append(buffer, size_t(count));
    }
    return bytes;
}

} // namespace sheets
