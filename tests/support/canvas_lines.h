#pragma once
// Looks for a drawing call among the lines a recording canvas wrote.
#include <string>
#include <vector>

namespace testsupport {

// Whether one of the lines holds the text wanted.
inline bool HasLineWith(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const auto& line : lines)
        if (line.find(wanted) != std::string::npos) return true;
    return false;
}

} // namespace testsupport
