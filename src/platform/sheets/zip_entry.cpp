/*
 * Inflates one zip entry piece by piece and holds it to kMaxEntryBytes twice: by the stated size
 * before the entry is opened, then by a running count in Read.
 */
#include "platform/sheets/zip_entry.h"

#include <zip.h>

#include "platform/sheets/sheet_error.h"

namespace sheets {

namespace {

std::string TooLarge(const std::string& name) {
    // The shift by 20 turns bytes into MB: 64 << 20 gives "64 MB".
    return name + " unpacks to more than " + std::to_string(kMaxEntryBytes >> 20) + " MB: refused";
}

} // namespace

TZipEntry::TZipEntry(::zip* package, uint64_t index, std::string name) : FName(std::move(name)) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(package, index, 0, &stat) != 0) ThrowDamaged(FName + " cannot be read");
    // A field of stat means something only when its bit in valid is set, hence the test before
    // each one.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        throw TSheetError("the workbook is encrypted (password protected): not supported");
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxEntryBytes)
        throw TSheetError(TooLarge(FName));
    FFile = zip_fopen_index(package, index, 0);
    if (!FFile) ThrowDamaged(FName + " cannot be read");
}

TZipEntry::~TZipEntry() { zip_fclose(FFile); }

size_t TZipEntry::Read(char* buffer, size_t size) {
    const int64_t count = zip_fread(FFile, buffer, size);
    if (count < 0) ThrowDamaged(FName + " cannot be unpacked");
    // The stated size may lie: the bytes are counted as they come.
    FCount += uint64_t(count);
    // Exactly 64 MB still passes; one byte more throws, when the last piece is already in the
    // caller's buffer.
    if (FCount > kMaxEntryBytes) throw TSheetError(TooLarge(FName));
    return size_t(count);
}

} // namespace sheets
