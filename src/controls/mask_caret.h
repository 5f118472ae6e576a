#pragma once
// The caret of an edit of fixed places (the time and date edits) after an
// arrow key: Right goes past the next place, over a separator that follows
// it; Left goes back one place, over a separator that precedes it. Places
// are counted from 1; isPlace tells whether the character at one is a
// place the keys write (not a separator).
#include <cstddef>
#include <cstdint>
#include <functional>

// The caret after VK_RIGHT or VK_LEFT; another key leaves it where it is.
size_t MaskCaretAfterArrow(uint16_t key, size_t caret, size_t length,
                           const std::function<bool(size_t)>& isPlace);
