#pragma once
// The classification grid of a parallel or ski-cross event: the round as a
// column of blocks, one a duel or heat, each opened by a title row in
// inverted colours ("Finale", "Petite Finale" or "Série" and its number, in
// the widest column) and closed by an empty row. The other grid kinds stay
// empty in these events.
#include "platform/graphics/canvas.h"
#include "platform/rtl/string_types.h"

struct TBoardState;

// The text of data row r (from 1) for a column of this content code in a
// grid of this kind; the canvas, which may be null, takes the cell's colours.
WideString GetRoundCellText(const TBoardState& board, int kind, int code, int row, TCanvas* canvas);
