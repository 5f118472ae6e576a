#pragma once
// TKVDrawGrid: the owner-drawn grid under every grid of the system. Its
// events number columns from 1 and data rows from 1 (the first row after the
// fixed rows), so handlers never deal with fixed rows: OnDrawCell receives a
// row of 0 or less for a fixed row. It can also spread its columns over the
// client width in the proportions it first saw (AdjustColsToClient).
#include <vector>

#include "unicode/controls/uc_controls.h"

class TKVDrawGrid : public TUcCustomDrawGrid {
public:
    explicit TKVDrawGrid(TComponent* owner);
    WideString ClassName() const override { return u"TKVDrawGrid"; }

    // Absolute (0-based) column and row to and from the events' numbering.
    static int FromAbsCol(int col) { return col + 1; }
    static int ToAbsCol(int col) { return col - 1; }
    int FromAbsRow(int row) const { return row - FixedRows() + 1; }
    int ToAbsRow(int row) const { return row + FixedRows() - 1; }

    // The first call remembers the column widths; every call then gives each
    // column client width x remembered width / sum of the remembered widths.
    // A change of the column count makes the next call remember again.
    void AdjustColsToClient();

    // A single border of 2 pixels around the cells, or none.
    bool BorderSingle = true;
    bool DoubleBuffered = false;

protected:
    // Gives the canvas the grid's font and colour, then OnDrawCell with the
    // column from 1 and the data row from 1.
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;

private:
    int FWidthTotal = 0;
    std::vector<int> FRememberedWidths;
};
