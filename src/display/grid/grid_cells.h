#pragma once
// What a data cell of a board grid says. The cell's text is found from the
// competitor of the row (the ranking page, the last finished, the running or
// at-start list bottom-up, or the start list) and the column's content code;
// finding it may change the canvas's font colour, font size and brush colour
// for this cell only (green ahead, light red behind, a green background for
// the bib found by F3). Nothing is cached: every call reads the board state,
// the rankings and the tables' memory copies afresh. A parallel or ski-cross
// event's cells are grid_round_cells.h's.
#include "platform/graphics/canvas.h"
#include "platform/rtl/string_types.h"

struct TBoardState;

// A data cell whose text is this draws nothing but its grid lines: the cell
// keeps what the screen showed there.
inline constexpr const char16_t* kGridKeepCellText = u"BREAK";

// The text of data row r (from 1) for a column of this content code in a
// grid of this kind. The canvas may be null.
WideString GetGridContentText(const TBoardState& board, int kind, int code, int row,
                              TCanvas* canvas);
// The same for column n (from 1) by its zone code; empty while no event is loaded.
WideString GetGridCellText(const TBoardState& board, int kind, int column, int row,
                           TCanvas* canvas);
