// A settings file of 2,000 lines loaded and saved whole, against reading and
// writing the same bytes with plain stdio (the peer). Saving replaces the
// file atomically (temporary file, flush to disk, rename); the peer only
// overwrites it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "peer.h"
#include "racedb/ini_file.h"
#include "support/temp_dir.h"
#include "unicode/text/wide_conversions.h"

namespace {

// 100 sections of a header, 18 keys and a blank line.
std::string IniFileBytes() {
    WideString text;
    for (int section = 0; section < 100; ++section) {
        text += u"[Column" + StringToWideStringEx(std::to_string(section), CP_ACP) + u"]\r\n";
        for (int key = 0; key < 18; ++key)
            text += u"Key" + StringToWideStringEx(std::to_string(key), CP_ACP) +
                    u"=Valeur d'un réglage n°" + StringToWideStringEx(std::to_string(key), CP_ACP) +
                    u"\r\n";
        text += u"\r\n";
    }
    return "\xFF\xFE" + WideStringToUCS2(text);
}

std::string ReadWithStdio(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    return bytes;
}

void WriteWithStdio(const std::string& path, const std::string& bytes) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

void BM_IniFileLoad(benchmark::State& state) {
    testsupport::TempDir dir;
    const std::string bytes = IniFileBytes();
    testsupport::WriteBytes(dir.Path() / "settings.ini", bytes);
    benchsupport::RunAgainstPeer(
        state, [&] { benchmark::DoNotOptimize(TKVIniFile(dir.Wide("settings.ini")).IsOpen()); },
        [&] { benchmark::DoNotOptimize(ReadWithStdio(dir.Narrow("settings.ini")).size()); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_IniFileSave(benchmark::State& state) {
    testsupport::TempDir dir;
    const std::string bytes = IniFileBytes();
    testsupport::WriteBytes(dir.Path() / "settings.ini", bytes);
    TKVIniFile ini(dir.Wide("settings.ini"));
    benchsupport::RunAgainstPeer(
        state, [&] { ini.Save(); }, [&] { WriteWithStdio(dir.Narrow("peer.ini"), bytes); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

} // namespace

BENCHMARK(BM_IniFileLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IniFileSave)->Unit(benchmark::kMicrosecond);
