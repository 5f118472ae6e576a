#pragma once
// What a conversion of an event's tables says when it cannot go on, in the
// words of the race's organiser, who reads them in the board's titles and
// log (translation section "KVConversion", French by default).
#include <cstdint>

#include "platform/rtl/string_types.h"

// The event's file was replaced by another (moved or copied over it) while
// it was converted.
WideString FileReplacedText();
// The disk of the event's file lacks room: the bytes needed and left, said
// in kilobytes (rounded up).
WideString NoRoomText(uint64_t needed, uint64_t left);
// The timing program changed the competitors without a pause long enough
// for the conversion to end.
WideString TableChangedText();
// Two competitors hold one value of a field that tells them apart: the
// field's caption, the value and the two competitors.
WideString DuplicateText(const WideString& caption, const WideString& value,
                         const WideString& first, const WideString& second);
