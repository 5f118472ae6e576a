/*
 * Turns bytes of the fuzzer's input into SQLite parameters and into damage to a database file.
 * ExecWithOddValues prepares one statement, binds the caller's texts first and lets BindOddValue
 * choose a value for each parameter left over. DamageFile changes the file by its path, outside
 * SQLite, so the database should be closed before the call. Both consume the same TFuzzInput, so
 * the order of calls decides which bytes each one gets.
 */
#include "fuzz_sqlite.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>

namespace fuzz {

namespace {

// A byte modulo kOddKindCount picks the kind, so the count stays last; reordering the kinds
// changes what existing seeds mean, as a byte of 6 gives kLongText.
enum TOddKind : uint8_t {
    kText,
    kNull,
    kInteger,
    kEdgeInteger,
    kReal,
    kBlob,
    kLongText,
    kNumberLike,
    kOddKindCount
};

int BindOddValue(sqlite3_stmt* statement, int index, TFuzzInput& input) {
    static const int64_t edges[] = {0,
                                    -1,
                                    1,
                                    std::numeric_limits<int32_t>::max(),
                                    std::numeric_limits<int32_t>::min(),
                                    int64_t{std::numeric_limits<int32_t>::max()} + 1,
                                    std::numeric_limits<int64_t>::max(),
                                    std::numeric_limits<int64_t>::min()};
    static const double reals[] = {0.5,
                                   -0.0,
                                   1e300,
                                   -1e300,
                                   std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   2147483648.5};
    static const char* const numberLike[] = {
        " 12", "12abc",           "0x10", "1e5", "-", "+7", "99999999999999999999", "3,5",
        "",    "\xEF\xBB\xBF\x31"}; // "1" after a byte-order mark
    switch (input.Byte() % kOddKindCount) {
    case kText: {
        const std::string text = input.Bytes(32);
        return sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    case kNull:
        return sqlite3_bind_null(statement, index);
    case kInteger:
        return sqlite3_bind_int64(statement, index, input.Int32());
    case kEdgeInteger:
        return sqlite3_bind_int64(statement, index, edges[input.Byte() % std::size(edges)]);
    case kReal:
        return sqlite3_bind_double(statement, index, reals[input.Byte() % std::size(reals)]);
    case kBlob: {
        const std::string bytes = input.Bytes(32);
        // Empty input still binds a blob of length zero, not NULL, because data() is not a null
        // pointer. SQLite copies the bytes, which die with this case.
        return sqlite3_bind_blob(statement, index, bytes.data(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    case kLongText: {
        // A byte n gives n * 1024 + 1 characters, so 1 to 261121; setting bit 0x20 keeps the
        // filler from being NUL.
        const std::string text(size_t{input.Byte()} * 1024 + 1, char(input.Byte() | 0x20));
        return sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
    }
    default: {
        const char* text = numberLike[input.Byte() % std::size(numberLike)];
        // The literals live as long as the program, so SQLite may keep the pointer, and -1 makes
        // it measure up to the NUL.
        return sqlite3_bind_text(statement, index, text, -1, SQLITE_STATIC);
    }
    }
}

} // namespace

bool ExecWithOddValues(sqlite3* db, const std::string& sql, TFuzzInput& input,
                       const std::vector<std::string>& texts) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) return false;
    bool bound = true;
    // SQLite numbers parameters from 1 and texts from 0: with two texts and three parameters, only
    // the third takes an odd value.
    for (int i = 1; i <= sqlite3_bind_parameter_count(statement); ++i) {
        const auto text = size_t(i - 1);
        const int result = text < texts.size()
                               ? sqlite3_bind_text(statement, i, texts[text].data(),
                                                   int(texts[text].size()), SQLITE_TRANSIENT)
                               : BindOddValue(statement, i, input);
        bound = bound && result == SQLITE_OK;
    }
    const bool done = bound && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_finalize(statement);
    return done;
}

void DamageFile(const std::string& path, TFuzzInput& input) {
    const uint8_t damage = input.Byte() % 3;
    if (damage == kFileWhole) return;
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size == 0) return;
    // The offset is below the size, so a cut always shortens the file, to nothing when the offset
    // is 0.
    const uintmax_t offset = input.Word32() % size;
    if (damage == 1) {
        std::filesystem::resize_file(path, offset, error);
        return;
    }
    // Opening for both reading and writing keeps the contents; writing alone would truncate the
    // file.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(offset));
    const std::string bytes = input.Bytes(16);
    // Up to 16 bytes are written, so an offset near the end can make the file grow.
    file.write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace fuzz
