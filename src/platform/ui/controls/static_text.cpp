/*
 * Draws a caption and, while FAutoSize holds, keeps the control's size in step with it. Changes of
 * caption, font and FAutoSize lead to AdjustBounds, which measures with the same font that
 * PaintControl draws with.
 */
#include "platform/ui/controls/static_text.h"

#include "platform/ui/accelerators.h"
#include "platform/ui/button_face.h"

TStaticText::TStaticText(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 65, 17);
    // The size follows the font too (the control's own handler repaints).
    TNotifyEvent repaint = Font().OnChange;
    // The earlier handler is kept and called first; replacing it outright would lose the repaint
    // on a font change.
    Font().OnChange = [this, repaint](TObject* sender) {
        if (repaint) repaint(sender);
        AdjustBounds();
    };
    // Inside the constructor this virtual call runs this class's version, not an override in a
    // derived class.
    AdjustBounds();
}

void TStaticText::SetAutoSize(bool autoSize) {
    if (autoSize == FAutoSize) return;
    FAutoSize = autoSize;
    AdjustBounds();
}

void TStaticText::SetAlignment(TAlignment alignment) {
    FAlignment = alignment;
    Invalidate();
}

void TStaticText::AdjustBounds() {
    if (!FAutoSize) return;
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(&Font());
    const TSize size = canvas.TextExtent(Caption());
    // A caption of 40 by 13 gives a control of 44 by 17.
    SetBounds(Left(), Top(), size.cx + 4 * kBorder, size.cy + 4 * kBorder);
}

void TStaticText::CaptionChanged() {
    AdjustBounds();
    // Needed even after AdjustBounds, since the size may come out the same or AutoSize may be off.
    Invalidate();
}

void TStaticText::SetFocusControl(TWinControl* control) { FFocusControl.Set(control); }

void TStaticText::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    if (operation == TOperation::opRemove) FFocusControl.Removed(component);
}

bool TStaticText::DialogChar(char16_t key) {
    return Enabled() && ShowAccelChar &&
           ui::FocusByAccelerator(key, Caption(), FFocusControl.Get());
}

uint32_t TStaticText::TextFlags() const {
    uint32_t flags = DT_EXPANDTABS | DT_WORDBREAK;
    if (FAlignment == TAlignment::taCenter) flags |= DT_CENTER;
    if (FAlignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
    if (!ShowAccelChar) flags |= DT_NOPREFIX;
    return flags;
}

void TStaticText::PaintControl() {
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(&Font());
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(ClientRect());
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect rect = ClientRect();
    if (Enabled()) {
        canvas.DrawText(Caption(), rect, TextFlags());
        return;
    }
    // A disabled caption is drawn twice, the shadow colour last so that it lies on top. The next
    // paint takes the font from Font() again, so the colour set here does not stick.
    ui::DrawTextHighlight(canvas, Caption(), rect, TextFlags());
    canvas.Font().SetColor(clBtnShadow);
    canvas.DrawText(Caption(), rect, TextFlags());
}
