#pragma once
// The texts of a wide string list, in order, for comparing with a table.
#include <vector>

#include "unicode/text/wide_strings.h"

namespace testsupport {

inline std::vector<WideString> Texts(TWideStrings& items) {
    std::vector<WideString> texts;
    for (int i = 0; i < items.GetCount(); ++i)
        texts.push_back(items.Get(i));
    return texts;
}

} // namespace testsupport
