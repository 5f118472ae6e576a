// The PngSuite basic images against their text dumps (.sng): every pixel's
// colour, through the gamma table of their gAMA 1.0, and alpha.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "png/chunk_ihdr.h"
#include "png_test_support.h"

namespace pngtest {
namespace {

// The pixels a dump describes.
std::vector<TRgba> ReadDump(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::smatch m;
    // The dump must hold this header: without a match the groups are empty and std::stoi throws,
    // which fails the test.
    std::regex_search(text, m, std::regex(R"(width: (\d+); height: (\d+); bitdepth: (\d+);)"));
    const int width = std::stoi(m[1]), height = std::stoi(m[2]), depth = std::stoi(m[3]);
    std::regex_search(text, m, std::regex(R"(using ([a-z ]+);)"));
    const std::string colour = m[1];
    std::vector<TRgba> palette;
    const auto plte = text.find("PLTE {");
    if (plte != std::string::npos) {
        // Cut at the first closing brace, so number triples elsewhere in the dump don't become
        // palette entries.
        const std::string block = text.substr(plte, text.find('}', plte) - plte);
        std::regex entry(R"(\(\s*(\d+),\s*(\d+),\s*(\d+)\))");
        for (auto it = std::sregex_iterator(block.begin(), block.end(), entry);
             it != std::sregex_iterator(); ++it)
            palette.push_back({uint8_t(std::stoi((*it)[1])), uint8_t(std::stoi((*it)[2])),
                               uint8_t(std::stoi((*it)[3])), 255});
    }
    // A gAMA chunk stores the gamma times 100000, so this is the table for 1.0.
    const auto gamma = GammaTable(100000);
    // The 10 is the length of "pixels hex"; the rows run from there to the next closing brace.
    const auto start = text.find("pixels hex") + 10;
    std::istringstream lines(text.substr(start, text.find('}', start) - start));
    std::vector<TRgba> pixels;
    for (std::string line; std::getline(lines, line);) {
        std::string hex;
        for (char c : line)
            if (std::isxdigit(uint8_t(c))) hex += c;
        // A line without hex digits, such as a blank one, adds no row of pixels.
        if (hex.empty()) continue;
        Bytes row;
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            row.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
        for (int x = 0; x < width; ++x) {
            if (colour == "color palette") {
                // Indices are packed from the high bits down. At depth 2, x = 5 starts at bit 10:
                // byte 1, shifted right by 8 - 2 - 2 = 4 and masked with 3.
                const size_t bit = size_t(x) * size_t(depth);
                const int index = (row[bit / 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1);
                const TRgba c = palette.at(size_t(index));
                pixels.push_back({gamma[c.r], gamma[c.g], gamma[c.b], 255});
                continue;
            }
            const int channels = colour == "grayscale"         ? 1
                                 : colour == "grayscale alpha" ? 2
                                 : colour == "color"           ? 3
                                                               : 4;
            // Bytes per sample. At 16 bits this is 2, and reading one byte at each sample's start
            // keeps the high one: in RGB, pixel 1 starts at byte 6 and its green is byte 8.
            const size_t size = size_t(depth / 8);
            const uint8_t* s = &row.at(size_t(x) * channels * size);
            auto at = [&](int c) { return s[size_t(c) * size]; };
            // Grey fills all three colours through the gamma table; alpha is taken as it stands,
            // since gamma doesn't apply to it.
            if (channels <= 2)
                pixels.push_back({gamma[at(0)], gamma[at(0)], gamma[at(0)],
                                  channels == 2 ? at(1) : uint8_t(255)});
            else
                pixels.push_back({gamma[at(0)], gamma[at(1)], gamma[at(2)],
                                  channels == 4 ? at(3) : uint8_t(255)});
        }
    }
    // Missing or surplus rows show up here with the dump's path; the pixels are still returned for
    // the comparison.
    EXPECT_EQ(pixels.size(), size_t(width) * size_t(height)) << path;
    return pixels;
}

class PngSuite : public testing::TestWithParam<const char*> {};

TEST_P(PngSuite, DecodesAsItsDump) {
    // The parameter is the base name shared by the image and its dump.
    const std::string base = std::string(PNG_TEST_DATA) + "/pngsuite/" + GetParam();
    TPNGObject png;
    Load(png, ReadFile(base + ".png"));
    const auto expected = ReadDump(base + ".sng");
    const auto actual = Pixels(png);
    EXPECT_EQ(FirstDifference(actual, expected), -1);
}

INSTANTIATE_TEST_SUITE_P(Basic, PngSuite,
                         testing::Values("basn0g01", "basn0g02", "basn0g04", "basn0g08", "basn0g16",
                                         "basn2c08", "basn2c16", "basn3p01", "basn3p02", "basn3p04",
                                         "basn3p08", "basn4a08", "basn4a16", "basn6a08",
                                         "basn6a16"));

} // namespace
} // namespace pngtest
