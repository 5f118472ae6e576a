#pragma once
// The items of a wide list, for the targets of the text layer's lists (the
// library lumeno_fuzz_lists: the other targets build without that layer).
#include <vector>

#include "platform/rtl/string_types.h"

class TWideStrings;

namespace fuzz {

// The items of a wide list, in order.
std::vector<WideString> ListItems(const TWideStrings& list);

} // namespace fuzz
