/*
 * Copies a wide list into a vector, index by index; an empty list gives an empty vector.
 */
#include "list_items.h"

#include "unicode/text/wide_strings.h"

namespace fuzz {

std::vector<WideString> ListItems(const TWideStrings& list) {
    std::vector<WideString> items;
    items.reserve(static_cast<size_t>(list.GetCount()));
    for (int i = 0; i < list.GetCount(); ++i)
        items.push_back(list.Get(i));
    return items;
}

} // namespace fuzz
