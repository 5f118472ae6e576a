#pragma once
// Helpers of the list tables: a list's items as a vector, and an operation
// without a result made into one that gives 0.
#include <functional>
#include <vector>

#include "foundation/kv_list.h"

namespace listcases {

template <typename T> std::vector<T> Items(const TKVList2<T>& list) {
    std::vector<T> items;
    for (int i = 1; i <= list.Count(); ++i)
        items.push_back(list[i]);
    return items;
}

inline int None(const std::function<void()>& operation) {
    operation();
    return 0;
}

} // namespace listcases
