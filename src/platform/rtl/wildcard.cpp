/*
 * Matches a name from left to right; on a mismatch it returns to the latest star and lets that
 * star take one more unit.
 */
#include "platform/rtl/wildcard.h"

namespace rtl {

bool MatchesWildcard(const WideString& pattern, const WideString& name, TCharFold fold) {
    size_t p = 0, n = 0, starP = WideString::npos, starN = 0;
    while (n < name.size()) {
        // The star is tested before literal units, so a '*' in the name cannot use it up.
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || fold(pattern[p]) == fold(name[n]))) {
            ++p;
            ++n;
        } else if (starP != WideString::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, and only stars can match nothing.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace rtl
