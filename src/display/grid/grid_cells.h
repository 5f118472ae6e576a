#pragma once
// What a data cell of a board grid says. The painter finds the competitor of
// the row (the ranking page, the last finished, the running or at-start list
// bottom-up, or the start list), then the text of the column's content code;
// it may change the canvas's font colour, font size and brush colour for this
// cell only (green ahead, light red behind, a green background for the bib
// found by F3). It keeps no cache: every call reads the board state, the
// rankings and the tables' memory copies afresh.
#include "platform/graphics/canvas.h"
#include "platform/rtl/string_types.h"

struct TBoardState;

// The colours of ahead and behind.
inline constexpr TColor kGridGreen = 0x0000FF00;    // RGB(0, 255, 0)
inline constexpr TColor kGridLightRed = 0x004B4BFF; // RGB(255, 75, 75)

// A data cell whose text is this draws nothing but its grid lines: the cell
// keeps what the screen showed there.
inline constexpr const char16_t* kGridKeepCellText = u"BREAK";

// The text of data row r (from 1) for a column of this content code in a
// grid of this kind. The canvas may be null.
WideString PaintGridCell(const TBoardState& board, int kind, int code, int row, TCanvas* canvas);
// The same for column n (from 1) by its zone code; empty while no event is loaded.
WideString GetGridCellText(const TBoardState& board, int kind, int column, int row,
                           const TRect& rect, TCanvas* canvas);

// Time texts of the board: T (the event's accuracy), T6 (whole seconds) and
// R (a running time: tenths, finer digits blank, trailing blanks kept).
// Zero gives the empty text; a negative value is written as its magnitude.
WideString GridTime(int64_t ms, uint8_t accuracy);
WideString GridTime6(int64_t ms);
WideString GridRunningTime(int64_t ms, uint8_t accuracy);

// The bib column (the found bib on a green background) and the competitor
// fields (codes below 100); handled false for any other code.
WideString PaintCompetitorCell(const TBoardState& board, int code, int bib, TCanvas* canvas,
                               bool& handled);
