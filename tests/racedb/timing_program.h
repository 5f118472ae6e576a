#pragma once
// A second SQLite connection of its own on a database file, playing the
// timing program that writes the same file from another process.
#include <sqlite3.h>
#include <string>

namespace testsupport {

class TimingProgram {
public:
    explicit TimingProgram(const std::string& path) { sqlite3_open(path.c_str(), &FHandle); }
    ~TimingProgram() {
        sqlite3_finalize(FReader);
        sqlite3_close(FHandle);
    }
    TimingProgram(const TimingProgram&) = delete;
    TimingProgram& operator=(const TimingProgram&) = delete;

    int Exec(const std::string& sql) {
        return sqlite3_exec(FHandle, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // Starts reading the statement and stays on its first row, holding the
    // shared lock until the reader is finished.
    void HoldReading(const std::string& sql) {
        sqlite3_prepare_v2(FHandle, sql.c_str(), -1, &FReader, nullptr);
        sqlite3_step(FReader);
    }
    void StopReading() {
        sqlite3_finalize(FReader);
        FReader = nullptr;
    }
    std::string Query(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(FHandle, sql.c_str(), -1, &statement, nullptr);
        std::string result;
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* FHandle = nullptr;
    sqlite3_stmt* FReader = nullptr;
};

} // namespace testsupport
