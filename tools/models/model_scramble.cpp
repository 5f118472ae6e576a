// model-scramble TEXT MODEL
// Writes a display model as the program stores it: the readable ini TEXT
// (UTF-8, any line ends) becomes UTF-16LE with a byte-order mark and CR LF
// line ends, scrambled with the display's key into MODEL (replaced whole).
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/scramblers.h"
#include "foundation/text_utils.h"

namespace {

std::string Utf16Ini(const std::string& utf8) {
    std::string bytes = "\xFF\xFE";
    std::istringstream in(utf8);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (const char16_t unit : Utf8ToWide(line) + u"\r\n") {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: model-scramble TEXT MODEL\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string plain = std::string(argv[2]) + ".ini";
    std::ofstream(plain, std::ios::binary | std::ios::trunc) << Utf16Ini(text.str());
    const bool done =
        in && ScrambleFileCopy(Utf8ToWide(plain), Utf8ToWide(argv[2]), u"\x0E\x05\x0B");
    std::remove(plain.c_str());
    if (!done) {
        std::fprintf(stderr, "model-scramble: cannot write %s from %s\n", argv[2], argv[1]);
        return 1;
    }
    return 0;
}
