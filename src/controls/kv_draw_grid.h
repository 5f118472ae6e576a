#pragma once
// TKVDrawGrid: the owner-drawn grid under every grid of the system. Its
// events number columns from 1 and data rows from 1 (the first row after the
// fixed rows), so handlers never deal with fixed rows: OnDrawCell receives a
// row of 0 or less for a fixed row. It can also spread its columns over the
// client width in the proportions it first saw (AdjustColsToClient), and
// carries controls (siblings of the grid) that follow a cell while the grid
// scrolls, hidden while the cell does not show.
#include <functional>
#include <vector>

#include "unicode/controls/uc_controls.h"

// A cell event: the column from 1 and the data row from 1.
using TKVCellEvent = std::function<void(TObject* sender, int col, int row)>;
// A title event: the column from 1.
using TKVTitleEvent = std::function<void(TObject* sender, int col)>;

// Where an attached control sits in its cell.
enum class TKVGridControlAlign { gcaLeft, gcaRight, gcaClient };

class TKVDrawGrid : public TUcCustomDrawGrid {
public:
    struct TControlData {
        TControl* Control = nullptr; // not owned
        int Col = 0;                 // from 1
        int Row = 0;                 // data row from 1 (0: the title row)
        TKVGridControlAlign Align = TKVGridControlAlign::gcaClient;
    };

    explicit TKVDrawGrid(TComponent* owner);
    WideString ClassName() const override { return u"TKVDrawGrid"; }

    // Absolute (0-based) column and row to and from the events' numbering.
    static int FromAbsCol(int col) { return col + 1; }
    static int ToAbsCol(int col) { return col - 1; }
    int FromAbsRow(int row) const { return row - FixedRows() + 1; }
    int ToAbsRow(int row) const { return row + FixedRows() - 1; }

    // The first call remembers the column widths; every call then gives each
    // column client width x remembered width / sum of the remembered widths,
    // the client width less a vertical scroll bar that shows.
    // A change of the column count makes the next call remember again.
    void AdjustColsToClient();

    // OnColumnMoved and OnRowMoved (a title dragged, with goColMoving or
    // goRowMoving) give the column from 1 and the data row from 1, where it
    // was and where it is now, like every event of the grid.

    // A click or double click on a data cell; a press on a title row fires
    // the title events instead and no cell event follows it.
    TKVCellEvent OnClickCell;
    TKVCellEvent OnDblClickCell;
    TKVTitleEvent OnClickTitle;
    TKVTitleEvent OnDblClickTitle;

    // Moves the current cell, kept within the data cells.
    void MoveCol(int delta);
    void MoveRow(int delta);
    // Moves a row, as dragging its fixed cell does (absolute indexes).
    using TUcCustomDrawGrid::MoveRow;
    // The selected block of data rows, from 1 (first <= last).
    int FirstSelectedRow() const { return FromAbsRow(Selection().Top); }
    int LastSelectedRow() const { return FromAbsRow(Selection().Bottom); }

    // The cell's rectangle (absolute column and row) in the grid's parent.
    TRect GetCellRect(int col, int row) const;

    // The in-grid editors load and save a cell's value through these
    // (column and data row from 1); a saved value repaints its row. The
    // grid's own in-place editor (goEditing) saves through OnSaveValue too,
    // after OnSetEditText.
    TKVCellEvent OnLoadValue;
    TKVCellEvent OnSaveValue;
    void DoLoadValue(int col, int row);
    void DoSaveValue(int col, int row);

    // Attaches a control to a cell (column and data row from 1) and places
    // it at once; from then on every scroll places the attached controls,
    // after the handler OnTopLeftChanged held before. A null control is
    // ignored.
    void AttachControl(TControl* control, int col, int row, TKVGridControlAlign align);
    void InvalidateControl(const TControlData& data);
    void InvalidateAllControls(TObject* sender);

    // A right press with a popup menu on a data cell outside the selection
    // makes it the current cell first.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override;
    void DblClick() override;

    // The border style; the grid draws no frame, so its cells start at the
    // control's edge either way.
    bool BorderSingle = true;
    bool DoubleBuffered = false;

protected:
    // Gives the canvas the grid's font and colour, then OnDrawCell with the
    // column from 1 and the data row from 1.
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    void ColWidthsChanged() override;
    void SetEditText(int col, int row, const WideString& value) override;
    void ColumnMoved(int fromIndex, int toIndex) override;
    void RowMoved(int fromIndex, int toIndex) override;

private:
    bool FTitleClick = false; // the last press hit a title row
    int FTitleCol = 0;        // its column from 1
    int FWidthTotal = 0;
    std::vector<int> FRememberedWidths;
    std::vector<TControlData> FControls;
    bool FPlacesOnScroll = false; // OnTopLeftChanged places the controls
};
