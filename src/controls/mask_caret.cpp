/*
 * Steps a caret over separators and stops it at the text's ends.
 */
#include "controls/mask_caret.h"

#include <algorithm>

#include "platform/ui/ui_types.h"

size_t MaskCaretAfterArrow(uint16_t key, size_t caret, size_t length,
                           const std::function<bool(size_t)>& isPlace) {
    if (key == VK_RIGHT) {
        // In "12:45" caret 1 gives next 3, a separator, so 4 and caret 3.
        size_t next = caret + 2;
        if (next <= length && !isPlace(next)) next = caret + 3;
        return std::min(length + 1, next) - 1;
    }
    if (key == VK_LEFT && caret > 0) {
        const size_t back = isPlace(caret) ? 1 : 2;
        return caret > back ? caret - back : 0;
    }
    return caret;
}
