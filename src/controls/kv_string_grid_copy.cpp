// TKVStringGrid: the copy of the whole grid to the clipboard (Ctrl+C) and
// the notice box that shows while it is fresh.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>

#include "controls/kv_paint.h"
#include "controls/kv_string_grid.h"
#include "platform/ui/timer.h"
#include "unicode/controls/uc_clipboard.h"

namespace {

constexpr char16_t kNoticeText[] = u" Copy (Ctrl + C)... ";
// The notice box, and the progress marks along its foot (one per 25th of
// the rows copied).
constexpr TRect kNoticeRect{0, 0, 104, 21};
constexpr int kProgressSteps = 25;

} // namespace

WideString TKVStringGrid::ClipboardText(const WideString& text) {
    // The suffix goes to the end of the text, as drawing takes it: an index
    // of any length leaves none of its digits behind.
    return kv::ReplaceLineBreaks(text.substr(0, text.find(kImageMarker)), u"");
}

WideString TKVStringGrid::GridText() {
    WideString result;
    const auto addCell = [&result](const WideString& text) {
        result += ClipboardText(text);
        result += u'\t';
    };
    for (int row = 1; row <= FixedRows(); ++row) {
        for (int col = 1; col <= ColCount(); ++col) {
            WideString text;
            TKVGridColType colType = 0;
            if (OnGetCellTitle) OnGetCellTitle(this, col, row, text, colType);
            addCell(text);
        }
        result += u"\r\n";
    }
    const int64_t rows = RowCount();
    const int dataRows = RowCount() - FixedRows();
    FNoticeMarks = 0;
    for (int row = 1; row <= dataRows; ++row) {
        for (int col = 1; col <= ColCount(); ++col) {
            WideString text;
            TKVGridColType colType = 0;
            if (OnGetCell) OnGetCell(this, col, row, text, colType);
            addCell(text);
        }
        result += u"\r\n";
        FNoticeMarks = static_cast<int>((row - 1) * int64_t{kProgressSteps} / rows);
    }
    return result;
}

void TKVStringGrid::CopyToClipboard() {
    // The notice paints over the grid until the timer ends it; the copy runs
    // on the one thread meanwhile, so it shows once the copy is done, with
    // the progress it reached.
    FNoticeShown = true;
    FNoticeMarks = 0;
    try {
        UcClipboard().SetAsWideText(GridText());
    } catch (const std::exception&) {
        // A handler's failure leaves the clipboard as it was.
    }
    if (!FNoticeTimer) {
        FNoticeTimer = std::make_unique<TTimer>(nullptr);
        FNoticeTimer->SetInterval(kNoticeTime);
        FNoticeTimer->OnTimer = [this](TObject*) {
            FNoticeTimer->SetEnabled(false);
            FNoticeShown = false;
            Invalidate();
        };
    }
    FNoticeTimer->SetEnabled(false);
    FNoticeTimer->SetEnabled(true);
    Invalidate();
}

void TKVStringGrid::KeyDown(uint16_t& key, TShiftState shift) {
    if (key == 'C' && shift.Ctrl && !shift.Shift && !shift.Alt) {
        CopyToClipboard();
        key = 0;
        return;
    }
    TKVDrawGrid::KeyDown(key, shift);
}

void TKVStringGrid::PaintControl() {
    TKVDrawGrid::PaintControl();
    if (FNoticeShown) PaintCopyNotice(Canvas());
}

void TKVStringGrid::PaintCopyNotice(TCanvas& canvas) {
    canvas.Font().SetName(u"Arial");
    canvas.Font().SetSize(8);
    canvas.Font().SetStyle(TFontStyles{TFontStyle::fsBold});
    canvas.Font().SetColor(clInfoText);
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(clInfoBk);
    canvas.FillRect(kNoticeRect);
    canvas.TextOut(0, 2, kNoticeText);
    canvas.Brush().SetColor(clBtnShadow);
    canvas.FrameRect(kNoticeRect);
    canvas.Pen().SetColor(clActiveCaption);
    for (int p = 1; p <= std::min(FNoticeMarks, kProgressSteps - 1); ++p)
        canvas.Rectangle(4 * p, 17, 4 * p + 3, 19);
}
