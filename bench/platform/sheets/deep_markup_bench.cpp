// Packages of a few tens of KB whose one XML part (tens of MB once inflated)
// is made to cost the reader its work, read as the table import reads them
// (ReadSpreadsheetLines, on the one thread):
//   xlsx_nested: an .xlsx (63 KB) whose sheet nests 9 million elements;
//   ods_nested_spans: an .ods (90 KB) whose one cell nests 2 million
//     text:span;
//   xlsx_declared_strings: an .xlsx (155 KB) whose shared-string table
//     declares 3.7 million strings (count and uniqueCount) and holds them.
// Each is refused: the first two from the part's first bytes (nested past
// 256), the third at the table's declaration. The reads run on the thread's
// CPU clock, each in a process of its own (peer.h); peak_mib is the read's
// peak memory in a process of its own (peak_memory.h); file_kb the package.
// Goals: each refused within 500 ms ("time", ms) and 100 MiB.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "goals.h"
#include "peak_memory.h"
#include "peer.h"
#include "platform/sheets/spreadsheet_reader.h"
#include "support/spreadsheet_files.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Nested;
using testsupport::Repeated;

testsupport::TZipEntries XlsxNested() { return testsupport::XlsxEntries(Nested("a", 9000000), ""); }

testsupport::TZipEntries OdsNestedSpans() {
    return testsupport::OdsEntries(
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>" +
        Nested("text:span", 2000000, "x") + "</text:p></table:table-cell></table:table-row>");
}

testsupport::TZipEntries XlsxDeclaredStrings() {
    const size_t count = 3700000;
    const std::string declared = std::to_string(count);
    return testsupport::XlsxEntries("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>",
                                    "<sst count=\"" + declared + "\" uniqueCount=\"" + declared +
                                        "\">" + Repeated("<si><t>x</t></si>", count) + "</sst>");
}

struct TMarkupShape {
    const char* Name;
    std::function<testsupport::TZipEntries()> Entries;
    const char* Reason; // what the refusal says
};

// The package, written once for the run (by a process of its own, so that
// the memory the writing takes stays there).
std::string PackageOf(const TMarkupShape& shape) {
    static testsupport::TempDir dir;
    static std::map<std::string, std::string> made;
    const auto known = made.find(shape.Name);
    if (known != made.end()) return known->second;
    const std::string path = dir.Narrow(shape.Name);
    std::string ignored;
    benchsupport::ForkAndRead([&](int) { testsupport::WriteZip(path, shape.Entries()); }, ignored);
    return made[shape.Name] = path;
}

std::string ReadError(const std::string& path) {
    std::vector<WideString> lines;
    WideString error;
    sheets::ReadSpreadsheetLines(std::filesystem::path(path).u16string(), lines, error);
    benchmark::DoNotOptimize(lines.data());
    return std::string(error.begin(), error.end());
}

void ReadDeepMarkup(benchmark::State& state, const TMarkupShape& shape) {
    benchsupport::GoalAtMost(state, "time", 500);
    benchsupport::GoalAtMost(state, "peak_mib", 100);
    const std::string path = PackageOf(shape);
    state.counters["file_kb"] = double(std::filesystem::file_size(path)) / 1000;
    if (!benchsupport::CheckInChild(state, [&] {
            const std::string error = ReadError(path);
            return error.find(shape.Reason) != std::string::npos
                       ? std::string()
                       : "\"" + error + "\", not refused with \"" + shape.Reason + "\"";
        }))
        return;
    state.counters["peak_mib"] = benchsupport::PeakMiBInChild([&] { ReadError(path); });
    benchsupport::RunAgainstPeers(state, [&] { ReadError(path); }, {});
}

void RegisterDeepMarkup() {
    static const TMarkupShape shapes[] = {
        {"xlsx_nested", XlsxNested, "nests elements more than 256 deep"},
        {"ods_nested_spans", OdsNestedSpans, "nests elements more than 256 deep"},
        {"xlsx_declared_strings", XlsxDeclaredStrings, "more than 1048576 shared strings"},
    };
    for (const TMarkupShape& shape : shapes)
        benchmark::RegisterBenchmark((std::string("ReadDeepMarkup/") + shape.Name).c_str(),
                                     ReadDeepMarkup, shape)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
}

const int kDeepMarkupRegistered = (RegisterDeepMarkup(), 0);

} // namespace
