// A settings file of 2,000 lines loaded and saved whole, beside a peer (each
// side in a process of its own) doing the same work with the C library: loading reads the UTF-16
// bytes and splits them into lines of wide text; saving joins the lines
// into UTF-16 bytes and replaces the file atomically as ours does (a
// temporary file beside it, flushed to disk, renamed over it, the folder
// flushed). The steady clock measures both, since they wait on the disk.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "peer.h"
#include "racedb/ini_file.h"
#include "support/temp_dir.h"
#include "unicode/text/wide_conversions.h"

namespace {

using TClock = std::chrono::steady_clock;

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

// The peer's reading: the file's bytes, after the byte-order mark, as lines
// of UTF-16 text split at CR LF.
std::vector<std::u16string> ReadLines(const std::string& path) {
    std::string bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, n);
        std::fclose(file);
    }
    std::vector<std::u16string> lines;
    std::u16string line;
    for (size_t at = 2; at + 1 < bytes.size(); at += 2) {
        const auto unit = static_cast<char16_t>(static_cast<uint8_t>(bytes[at]) |
                                                static_cast<uint8_t>(bytes[at + 1]) << 8);
        if (unit == u'\n' && !line.empty() && line.back() == u'\r') {
            line.pop_back();
            lines.push_back(std::move(line));
            line.clear();
        } else {
            line += unit;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// The peer's saving: the lines as UTF-16 bytes with the mark, written to a
// temporary file that is flushed and renamed over the file.
void SaveLinesAtomically(const std::string& path, const std::vector<std::u16string>& lines) {
    std::string bytes = "\xFF\xFE";
    for (const std::u16string& line : lines) {
        for (const char16_t unit : line)
            bytes += {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
        bytes += {'\r', '\0', '\n', '\0'};
    }
    std::string temporary = path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return;
    for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temporary.c_str(), path.c_str());
    const int folder = ::open(path.substr(0, path.rfind('/')).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void BM_IniFileLoad(benchmark::State& state) {
    testsupport::TempDir dir;
    const std::string bytes = IniFileBytes();
    testsupport::WriteBytes(dir.Path() / "settings.ini", bytes);
    benchsupport::RunAgainstPeer<TClock>(
        state, [&] { benchmark::DoNotOptimize(TKVIniFile(dir.Wide("settings.ini")).IsOpen()); },
        [&] { benchmark::DoNotOptimize(ReadLines(dir.Narrow("settings.ini")).size()); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void BM_IniFileSave(benchmark::State& state) {
    testsupport::TempDir dir;
    const std::string bytes = IniFileBytes();
    testsupport::WriteBytes(dir.Path() / "settings.ini", bytes);
    testsupport::WriteBytes(dir.Path() / "peer.ini", bytes);
    TKVIniFile ini(dir.Wide("settings.ini"));
    const std::vector<std::u16string> lines = ReadLines(dir.Narrow("peer.ini"));
    benchsupport::RunAgainstPeer<TClock>(
        state, [&] { ini.Save(); }, [&] { SaveLinesAtomically(dir.Narrow("peer.ini"), lines); });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

} // namespace

BENCHMARK(BM_IniFileLoad)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IniFileSave)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);
