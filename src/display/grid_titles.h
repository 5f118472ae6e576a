#pragma once
// The titles of the board's grid columns, from the columns' content codes:
// translated texts with their French defaults, competitor field captions,
// the event's intermediate and heat names.
#include "platform/rtl/string_types.h"

class TMediator;

// The title of a column showing this content code in a grid of this kind
// (the kind matters for code 101 only); empty while no event is loaded.
WideString GetGridColumnTitle(const TMediator& mediator, int kind, int code);
// The title of column n (from 1) of a grid of this kind, by its zone code.
WideString GetGridColumnTitleText(const TMediator& mediator, int kind, int column);
