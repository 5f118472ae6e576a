#pragma once
// The marks of a text that the program fills in or reads: printf-style
// conversions ("%d", "%s", "%03d"; "%%" is a plain percent sign), in order,
// and the "&" that underlines the next letter as a keyboard accelerator
// ("&&" is a plain ampersand). A translation keeps them all.
#include <string>
#include <string_view>
#include <vector>

namespace lang {

// The conversions in order, then one "&" per accelerator.
std::vector<std::string> FormatMarks(std::string_view text);

} // namespace lang
