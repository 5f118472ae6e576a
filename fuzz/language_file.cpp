// The translation store on any language file: a TMESSAGE table of the
// usual shape or another (no key, a column missing, a view, no table), rows
// of odd values (NULL, numbers, blobs, long texts, any bytes), and the file
// itself cut or overwritten. Every text asked gives, at once and again from
// the store's memory, the first stored value of its section and name as
// UTF-8 text, or its default when there is none, it is empty or the file
// cannot answer; nothing raises.
//
// Input: a byte choosing the table's shape, up to 16 rows (section, name,
// value), then a damage to the file.
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "fuzz_sqlite.h"
#include "fuzz_target.h"
#include "racedb/translation_store.h"
#include "unicode/text/wide_conversions.h"

namespace {

const char* const kShapes[] = {
    "CREATE TABLE TMESSAGE (C_SECTION VARCHAR(32) NOT NULL, C_NAME VARCHAR(32) NOT NULL, "
    "C_VALUE VARCHAR(1020), PRIMARY KEY(C_SECTION, C_NAME))",
    "CREATE TABLE TMESSAGE (C_SECTION, C_NAME, C_VALUE)",
    "CREATE TABLE TMESSAGE (C_SECTION, C_NAME, C_TEXT)",
    "CREATE TABLE TSTORED (C_SECTION, C_NAME, C_VALUE); "
    "CREATE VIEW TMESSAGE AS SELECT * FROM TSTORED",
    "CREATE TABLE TOTHER (C_SECTION, C_NAME, C_VALUE)",
};
constexpr uint8_t kView = 3;

// Sections and names the program asks for, and one it never does.
const char* const kSections[] = {"Common", "TMainForm", "TDialogRankingParameters", "x"};
const char* const kNames[] = {"001", "782", "Caption", "CBClassificationFilter", "x"};

std::string FileName() { return fuzz::WorkDirectory() + "/en.kvlg"; }

// Makes the file of the input's shape and rows, then damages it.
void WriteFile(fuzz::TFuzzInput& input) {
    const std::string path = FileName();
    std::filesystem::remove(path);
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    const uint8_t shape = input.Byte() % std::size(kShapes);
    sqlite3_exec(db, kShapes[shape], nullptr, nullptr, nullptr);
    const char* insert = shape == kView ? "INSERT INTO TSTORED VALUES (?, ?, ?)"
                                        : "INSERT INTO TMESSAGE VALUES (?, ?, ?)";
    for (int row = 0; row < 16 && !input.Empty(); ++row) {
        // Mostly the names asked, so that the rows are found.
        const std::string section =
            input.Bool() ? kSections[input.Byte() % std::size(kSections)] : input.Bytes(8);
        const std::string name =
            input.Bool() ? kNames[input.Byte() % std::size(kNames)] : input.Bytes(8);
        fuzz::ExecWithOddValues(db, insert, input, {section, name});
    }
    sqlite3_close(db);
    fuzz::DamageFile(path, input);
}

// What the file holds for the text, read straight from it: the first value
// as text; empty when there is none or the file cannot answer.
WideString Stored(const char* section, const char* name) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open_v2(FileName().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const std::string sql = std::string("SELECT C_VALUE FROM TMESSAGE WHERE C_SECTION='") +
                                section + "' AND C_NAME='" + name + "'";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            if (value) text.assign(value, size_t(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return UTF8ToWideString(text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::TFuzzInput input(data, size);
    WriteFile(input);
    TKVMessage store;
    store.Open(UTF8ToWideString(FileName()), false);
    const WideString fallback = u"défaut";
    for (const char* section : kSections)
        for (const char* name : kNames) {
            const WideString stored = Stored(section, name);
            const WideString expected = stored.empty() ? fallback : stored;
            FUZZ_CHECK(store.GetText(section, name, fallback) == expected);
            FUZZ_CHECK(store.GetText(section, name, fallback) == expected);
        }
    return 0;
}

namespace {

std::string Byte(int value) { return std::string(1, char(value)); }

// A row of texts the program asks for: section and name by their index
// (each after a byte choosing them), then the value's kind and bytes.
std::string Row(int section, int name, const std::string& value) {
    return Byte(1) + Byte(section) + Byte(1) + Byte(name) + value;
}

std::string Text(const std::string& text) { return Byte(0) + Byte(int(text.size())) + text; }

} // namespace

std::vector<std::string> FuzzSeeds() {
    const std::string rows = Row(0, 1, Text("Filter the ranking")) +
                             Row(1, 2, Text("Caf\xC3\xA9 \xE2\x82\xAC")) + Row(0, 0, Byte(1)) +
                             Row(2, 3, Byte(2) + std::string(4, '\x07')) +
                             Row(3, 4, Byte(6) + "\x02a");
    std::vector<std::string> seeds;
    seeds.reserve(std::size(kShapes) + 2);
    for (int shape = 0; shape < int(std::size(kShapes)); ++shape)
        seeds.push_back(Byte(shape) + rows + Byte(fuzz::kFileWhole));
    // Duplicate keys in a table without one; a file cut in its middle.
    seeds.push_back(Byte(1) + Row(0, 1, Text("first")) + Row(0, 1, Text("second")));
    seeds.push_back(Byte(0) + rows + Byte(1) + std::string("\0\0\x10\0", 4));
    return seeds;
}
