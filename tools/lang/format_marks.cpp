/*
 * Scans a text once from left to right, collecting each conversion as it is met and merely
 * counting accelerators, so the order of conversions matters to a caller comparing two results
 * while the place of an accelerator does not.
 */
#include "lang/format_marks.h"

#include <cstring>

namespace lang {

std::vector<std::string> FormatMarks(std::string_view text) {
    std::vector<std::string> marks;
    int accelerators = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&')
                ++i;
            else if (i + 1 < text.size() && text[i + 1] != ' ')
                ++accelerators;
            continue;
        }
        if (text[i] != '%' || i + 1 >= text.size()) continue;
        if (text[i + 1] == '%') {
            ++i;
            continue;
        }
        // Flags, width and precision, then the conversion letter.
        size_t end = i + 1;
        while (end < text.size() && std::strchr("-+#0123456789.*l", text[end]) != nullptr)
            ++end;
        // For "%03d" at i = 0, end stops at 3 and the mark takes four characters; a percent sign
        // with no known letter gives no mark.
        if (end < text.size() && std::strchr("diuxXfFeEgGcsp", text[end]) != nullptr) {
            marks.emplace_back(text.substr(i, end - i + 1));
            i = end;
        }
    }
    marks.insert(marks.end(), static_cast<size_t>(accelerators), "&");
    return marks;
}

} // namespace lang
