#pragma once
// What the board says of an old live event's conversion: in the titles while
// it runs (how far it went, whether it waits for another program), once it
// failed or the operator declined it, and in the board's log. The texts are
// the translation store's (section "MainForm"), French by default.
#include "platform/rtl/string_types.h"

struct TBoardState;

// The titles' text while the live event is converted, after its conversion
// failed or once the operator declined it; empty otherwise.
WideString ConversionTitle(const TBoardState& board);
// The log's entry for the event's conversion: failed (the event closed), or
// done but for what the failure names (the event open).
WideString ConversionLogText(int event, const WideString& failure, bool closed);
// The log's entry for the event whose conversion the operator declined.
WideString ConversionDeclinedLogText(int event);
