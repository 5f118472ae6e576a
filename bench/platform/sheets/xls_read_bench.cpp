// An .xls of 64 MiB, the reader's bound, read as the table import reads it
// (ReadSpreadsheetLines, on the one thread), in the shapes an attacker would
// give it, beside an ordinary workbook of the same size measured in the same
// run (the "peer": peer.h, each side in a process of its own):
//   one_long_string: one shared string of 65,535 characters and 14-byte
//     records that each name it, round 6 rows of 40 columns;
//   long_string_past_the_columns: the same records in column 200, left out;
//   texts_past_the_columns: records with a text of their own (LABEL) of
//     1,000 characters in column 200, never decoded;
//   texts_in_the_columns: the same records in the 50 kept columns, each a
//     cell of its own (past the sheet's 16 million characters: refused);
//   numbers_past_the_columns: records of 1,000 numbers a row (MULRK), of
//     which the import keeps 50, round 10,000 rows;
//   numbers_again_in_the_columns: records of 50 numbers round the 65,536
//     rows, every cell named three times over.
// The ordinary workbook: 65,536 rows of a season's results (a bib, a name, a
// first name, a club, a start time, a time to the hundredth, then ranks and
// points in every further column, 70 in all, the import keeping 50: some 13
// million characters, within the sheet's 16 million), 64 MiB. The last shape
// is past the sheet's 16 million characters: it is refused. The reads run on
// the thread's CPU clock; peak_mib is the read's peak memory in a process of
// its own (peak_memory.h).
// Goals: each hostile shape read or refused within 2 s ("time", ms) and 500
// MiB, and within 1.5 times the ordinary workbook's time ("ratio"); the
// ordinary workbook itself within 2 s and 500 MiB.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "goals.h"
#include "peak_memory.h"
#include "peer.h"
#include "platform/sheets/spreadsheet_reader.h"
#include "platform/sheets/xls_reader.h"
#include "support/temp_dir.h"
#include "support/xls_files.h"

namespace {

using testsupport::TXlsWriter;

// The workbook stream's room: the file's bound less the compound file's own
// sectors (its header, allocation table and directory take some 80 KB).
constexpr size_t kStreamBudget = sheets::kMaxXlsBytes - (size_t(256) << 10);
constexpr uint16_t kFirstXf = 15; // the writer's general cell format

void Put16(std::string& out, uint16_t value) { out += char(value & 0xFF), out += char(value >> 8); }

void Put32(std::string& out, uint32_t value) {
    Put16(out, uint16_t(value & 0xFFFF)), Put16(out, uint16_t(value >> 16));
}

// LABELSST: a cell naming shared string 0.
std::string SharedStringCell(uint16_t row, uint16_t column) {
    std::string body;
    Put16(body, row), Put16(body, column), Put16(body, kFirstXf), Put32(body, 0);
    return body;
}

// LABEL: a cell with a text of its own, `length` letters of one byte each.
std::string TextCell(uint16_t row, uint16_t column, uint16_t length) {
    std::string body;
    Put16(body, row), Put16(body, column), Put16(body, kFirstXf), Put16(body, length);
    body += char(0); // its characters in one byte each
    return body + std::string(length, 'x');
}

// MULRK: `count` numbers of a row from column 0, each 123456.25 (a double
// whose high 30 bits say it all) in the general format.
std::string NumbersRecord(uint16_t row, uint16_t count) {
    const double value = 123456.25;
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    std::string body;
    Put16(body, row), Put16(body, 0);
    for (uint16_t i = 0; i < count; ++i)
        Put16(body, kFirstXf), Put32(body, uint32_t(bits >> 32) & 0xFFFFFFFC);
    Put16(body, uint16_t(count - 1));
    return body;
}

// Appends the records record(i), i = 0, 1, ..., while the stream has room.
void Flood(TXlsWriter& xls, uint16_t type, const std::function<std::string(size_t)>& record) {
    const size_t room = kStreamBudget - xls.Stream().size();
    size_t used = 0;
    for (size_t i = 0;; ++i) {
        const std::string body = record(i);
        if (used + 4 + body.size() > room) return;
        xls.Raw(type, body);
        used += 4 + body.size();
    }
}

std::string OneLongString(bool pastTheColumns) {
    TXlsWriter xls;
    xls.Text(0, 0, std::string(65535, 'x'));
    if (pastTheColumns) xls.Text(0, 0, "kept"); // the long string stays shared string 0
    Flood(xls, 0x00FD, [&](size_t i) {
        return SharedStringCell(uint16_t(i / 40 % 6), pastTheColumns ? 199 : uint16_t(i % 40));
    });
    return xls.Stream();
}

std::string TextsPastTheColumns() {
    TXlsWriter xls;
    xls.Text(0, 0, "kept");
    Flood(xls, 0x0204, [](size_t i) { return TextCell(uint16_t(i % 65536), 199, 1000); });
    return xls.Stream();
}

std::string TextsInTheColumns() {
    TXlsWriter xls;
    Flood(xls, 0x0204, [](size_t i) { return TextCell(uint16_t(i / 50), uint16_t(i % 50), 1000); });
    return xls.Stream();
}

// The records go round the first `rows` rows.
std::string Numbers(uint16_t count, size_t rows) {
    TXlsWriter xls;
    Flood(xls, 0x00BD, [&](size_t i) { return NumbersRecord(uint16_t(i % rows), count); });
    return xls.Stream();
}

std::string Ordinary() {
    static const char* const firstNames[] = {"Léa", "Jörg", "Kari", "Ødegård", "Marie", "Anna"};
    static const char* const clubs[] = {"SC Les Contamines", "Ski Club Łódź", "TSV Garmisch"};
    constexpr int kRows = 65536;
    // Each row: records of 14 bytes (numbers in 30 bits, shared strings) but
    // the two times (18), and some 20 bytes of shared string.
    const size_t rowRoom = kStreamBudget / kRows - 20;
    const int columns = int((rowRoom - 2 * 18) / 14) + 2;
    TXlsWriter xls;
    for (int row = 0; row < kRows; ++row) {
        const auto r = uint16_t(row);
        xls.Rk(r, 0, row + 1);
        xls.Text(r, 1, "Concurrent " + std::to_string(row));
        xls.Text(r, 2, firstNames[row % 6]);
        xls.Text(r, 3, clubs[row % 3]);
        xls.Number(r, 4, (36000.0 + row % 3600) / 86400, TXlsWriter::Time);
        xls.Number(r, 5, (360000.0 + row * 37 % 360000) / 8640000, TXlsWriter::Hundredths);
        for (int column = 6; column < columns; ++column)
            xls.Rk(r, uint16_t(column), 1 + (row * 7 + column * 13) % 99);
    }
    return xls.Stream();
}

struct TShape {
    const char* Name;
    std::function<std::string()> Stream;
    size_t Lines; // as read; 0: refused
};

const TShape kOrdinary{"ordinary", Ordinary, 65536};

// The workbook's file, written once for the run (by a process of its own, so
// that the memory the writing takes stays there).
std::string FileOf(const TShape& shape) {
    static testsupport::TempDir dir;
    static std::map<std::string, std::string> made;
    const auto known = made.find(shape.Name);
    if (known != made.end()) return known->second;
    const std::string path = dir.Narrow(std::string(shape.Name) + ".xls");
    std::string ignored;
    benchsupport::ForkAndRead(
        [&](int) { testsupport::WriteBytes(path, testsupport::CompoundFile(shape.Stream())); },
        ignored);
    return made[shape.Name] = path;
}

size_t ReadLineCount(const std::string& path) {
    std::vector<WideString> lines;
    WideString error;
    sheets::ReadSpreadsheetLines(std::filesystem::path(path).u16string(), lines, error);
    benchmark::DoNotOptimize(lines.data());
    return error.empty() ? lines.size() : 0;
}

void ReadXls(benchmark::State& state, const TShape& shape) {
    benchsupport::GoalAtMost(state, "time", 2000);
    benchsupport::GoalAtMost(state, "peak_mib", 500);
    const bool hostile = shape.Name != kOrdinary.Name;
    if (hostile) benchsupport::GoalAtMost(state, "ratio", 1.5);
    const std::string path = FileOf(shape), ordinary = FileOf(kOrdinary);
    if (!benchsupport::CheckInChild(state, [&] {
            const size_t lines = ReadLineCount(path);
            return lines == shape.Lines ? std::string()
                                        : std::to_string(lines) + " lines read (0: refused), " +
                                              std::to_string(shape.Lines) + " expected";
        }))
        return;
    state.counters["peak_mib"] = benchsupport::PeakMiBInChild([&] { ReadLineCount(path); });
    const auto read = [&] { ReadLineCount(path); };
    if (hostile)
        benchsupport::RunAgainstPeer(state, read, [&] { ReadLineCount(ordinary); });
    else
        benchsupport::RunAgainstPeers(state, read, {});
}

void Register() {
    static const TShape shapes[] = {
        kOrdinary,
        {"one_long_string", [] { return OneLongString(false); }, 6},
        {"long_string_past_the_columns", [] { return OneLongString(true); }, 1},
        {"texts_past_the_columns", TextsPastTheColumns, 1},
        {"texts_in_the_columns", TextsInTheColumns, 0},
        {"numbers_past_the_columns", [] { return Numbers(1000, 10000); }, 10000},
        {"numbers_again_in_the_columns", [] { return Numbers(50, 65536); }, 0},
    };
    for (const TShape& shape : shapes)
        benchmark::RegisterBenchmark((std::string("ReadXls/") + shape.Name).c_str(), ReadXls, shape)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}

const int kRegistered = (Register(), 0);

} // namespace
