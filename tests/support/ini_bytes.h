#pragma once
// The bytes of an ini file holding these lines: UTF-16LE with the byte-order
// mark FF FE and CR LF after every line.
#include <string>
#include <vector>

namespace testsupport {

inline std::string IniBytes(const std::vector<std::u16string>& lines) {
    std::string bytes = "\xFF\xFE";
    for (const std::u16string& line : lines)
        for (const char16_t unit : line + u"\r\n") {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
    return bytes;
}

} // namespace testsupport
