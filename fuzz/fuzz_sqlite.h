#pragma once
// What the database targets share: values of a column as a damaged file, an
// older timing program or another program may leave them (texts of any
// bytes, numbers at the ends of their ranges, NULL, blobs, long texts), and
// damage to a database file itself. Every value and damage is taken from the
// front of the fuzzer's input (fuzz_input.h).
#include <string>
#include <vector>

#include "fuzz_input.h"

struct sqlite3;

namespace fuzz {

// Runs the statement with the texts bound to its first parameters ("?") and
// one odd value taken from the input to each of the others; false when
// SQLite refused it (a constraint, a statement of no table).
bool ExecWithOddValues(sqlite3* db, const std::string& sql, TFuzzInput& input,
                       const std::vector<std::string>& texts = {});

// Damages the file as the input says: left whole, cut at an offset, or a few
// bytes overwritten at an offset.
void DamageFile(const std::string& path, TFuzzInput& input);

// The input's byte that chooses a damage: keep the file whole.
inline constexpr uint8_t kFileWhole = 0;

} // namespace fuzz
