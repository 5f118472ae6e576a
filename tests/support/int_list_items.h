#pragma once
// A list of integers as a vector, for comparing in one assertion.
#include <vector>

#include "foundation/kv_list.h"

namespace testsupport {

inline std::vector<int> Items(const TKVIntList& list) {
    std::vector<int> items;
    for (int i = 1; i <= list.Count(); ++i)
        items.push_back(list.Get(i));
    return items;
}

} // namespace testsupport
