#pragma once
// The titles of the board's grid columns, from the columns' content codes:
// translated texts with their French defaults, competitor field captions,
// the event's intermediate and heat names.
#include "platform/rtl/string_types.h"

struct TBoardState;

// The title of a column showing this content code in a grid of this kind
// (the kind matters for code 101 only); empty while no event is loaded.
WideString GetGridColumnTitle(const TBoardState& board, int kind, int code);
// The title of column n (from 1) of a grid of this kind, by its zone code.
WideString GetGridColumnTitleText(const TBoardState& board, int kind, int column);
