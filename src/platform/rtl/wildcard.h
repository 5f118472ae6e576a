#pragma once
// File-name wildcards: '*' stands for any run of units, '?' for one. Units
// compare through the caller's case folding, so each layer keeps its own rule.
#include "platform/rtl/string_types.h"

namespace rtl {

using TCharFold = char16_t (*)(char16_t);

// Iterative match with one backtrack point: linear in practice, never
// recursive, whatever the pattern.
bool MatchesWildcard(const WideString& pattern, const WideString& name, TCharFold fold);

} // namespace rtl
