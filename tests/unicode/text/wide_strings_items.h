#pragma once
// The items of a string list, to compare with a vector at once.
#include <vector>

#include "unicode/text/wide_strings.h"

namespace testsupport {

inline std::vector<WideString> ItemsOf(const TWideStrings& list) {
    std::vector<WideString> items;
    items.reserve(static_cast<size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i)
        items.push_back(list.Get(i));
    return items;
}

} // namespace testsupport
