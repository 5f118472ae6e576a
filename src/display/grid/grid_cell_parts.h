#pragma once
// What every data cell of a grid is made of, whatever the event: the colours
// of ahead and behind, the board's time texts, and the cells of the bib and
// the competitor fields. The cells of an ordinary event (grid_cells.h) and
// those of a parallel or ski-cross round (grid_round_cells.h) both stand on
// these; nothing here calls back into them.
#include <cstdint>

#include "platform/graphics/canvas.h"
#include "platform/rtl/string_types.h"

struct TBoardState;

// The colours of ahead and behind.
inline constexpr TColor kGridGreen = 0x0000FF00;    // RGB(0, 255, 0)
inline constexpr TColor kGridLightRed = 0x004B4BFF; // RGB(255, 75, 75)

// Time texts of the board: T (the event's accuracy), T6 (whole seconds) and
// R (a running time: tenths, finer digits blank, trailing blanks kept).
// Zero gives the empty text; a negative value is written as its magnitude.
WideString GridTime(int64_t ms, uint8_t accuracy);
WideString GridTime6(int64_t ms);
WideString GridRunningTime(int64_t ms, uint8_t accuracy);

// The text of the bib column (the found bib on a green background) or of a
// competitor field (codes below 100) for the bib; false, with the text left
// as it was, for any other code. The canvas may be null.
bool GetCompetitorCellText(const TBoardState& board, int code, int bib, TCanvas* canvas,
                           WideString& text);
