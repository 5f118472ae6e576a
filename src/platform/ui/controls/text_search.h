#pragma once
// Finding a text in a text, as the find dialog and the rich edit search.
#include "platform/rtl/string_types.h"

namespace ui {

struct TTextSearch {
    // Without it, case is ignored unit by unit.
    bool MatchCase = false;
    // No letter, digit or underscore just before or after the match.
    bool WholeWord = false;
    // Backwards: the last match that ends at or before end.
    bool Up = false;
};

// The first (Up: the last) match of what that lies whole in [start, end) of
// text (end -1: to the end of the text); -1 when there is none, or what is
// empty.
int FindInText(const WideString& text, const WideString& what, int start, int end,
               TTextSearch search);

} // namespace ui
