/*
 * Draws the label, shape and paint box straight from their fields onto the canvas they are given.
 * The setters store a value and ask for a repaint; in a label, those that can change the size of
 * its text also run AdjustSize, which measures with the same flags that Paint draws with. That
 * shared TextFlags keeps the measured size and the drawn text in step, so a new text option
 * belongs there.
 */
#include "platform/ui/controls/graphic_controls.h"

#include <algorithm>

#include "platform/ui/accelerators.h"
#include "platform/ui/button_face.h"

// ---- TLabel

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 17); }

void TLabel::SetAlignment(TAlignment alignment) {
    FAlignment = alignment;
    Invalidate();
}

void TLabel::SetLayout(TTextLayout layout) {
    FLayout = layout;
    Invalidate();
}

void TLabel::SetTransparent(bool transparent) {
    FTransparent = transparent;
    Invalidate();
}

void TLabel::SetAutoSize(bool autoSize) {
    FAutoSize = autoSize;
    AdjustSize();
}

// The size is adjusted first, as wrapping changes how the height is found: the width is then kept
// and only the height follows the text.
void TLabel::SetWordWrap(bool wordWrap) {
    FWordWrap = wordWrap;
    AdjustSize();
    Invalidate();
}

uint32_t TLabel::TextFlags() const {
    uint32_t flags = DT_EXPANDTABS;
    if (FAlignment == TAlignment::taCenter) flags |= DT_CENTER;
    if (FAlignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
    if (FWordWrap) flags |= DT_WORDBREAK;
    if (!ShowAccelChar) flags |= DT_NOPREFIX;
    return flags;
}

void TLabel::AdjustSize() {
    if (!FAutoSize) return;
    TCanvas& canvas = Canvas();
    canvas.Font().Assign(&Font());
    // DT_CALCRECT widens this rectangle instead of drawing. It starts at the label's width when
    // wrapping, so lines break there, and at 0 otherwise.
    TRect rect{0, 0, FWordWrap ? Width() : 0, 0};
    // An empty caption is measured as one space, so the label keeps the height of a line.
    canvas.DrawText(Caption().empty() ? WideString(u" ") : Caption(), rect,
                    TextFlags() | DT_CALCRECT);
    SetBounds(Left(), Top(), FWordWrap ? Width() : rect.Width(), rect.Height());
}

void TLabel::CaptionChanged() {
    AdjustSize();
    Invalidate();
}

void TLabel::SetFocusControl(TWinControl* control) {
    // The two notification calls pair up: the old control stops reporting to this label before the
    // new one starts, and Notification clears the pointer when the control goes.
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = control;
    if (FFocusControl) FFocusControl->FreeNotification(this);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
    TGraphicControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FFocusControl) FFocusControl = nullptr;
}

bool TLabel::DialogChar(char16_t key) {
    return Enabled() && ShowAccelChar && ui::FocusByAccelerator(key, Caption(), FFocusControl);
}

void TLabel::Paint(TCanvas& canvas) {
    canvas.Font().Assign(&Font());
    if (!FTransparent) {
        canvas.Brush().SetStyle(TBrushStyle::bsSolid);
        canvas.Brush().SetColor(Color());
        canvas.FillRect(ClientRect());
    }
    canvas.Brush().SetStyle(TBrushStyle::bsClear);
    TRect rect = ClientRect();
    if (FLayout != TTextLayout::tlTop) {
        // Measuring changes the rectangle passed, so a copy is used. Text 16 high in a label 40
        // high leaves 24 spare: centred it starts at 12, at the bottom at 24.
        TRect measure = rect;
        const int height = canvas.DrawText(Caption(), measure, TextFlags() | DT_CALCRECT);
        const int spare = rect.Height() - height;
        rect.Top += FLayout == TTextLayout::tlCenter ? spare / 2 : spare;
    }
    if (Enabled()) {
        canvas.DrawText(Caption(), rect, TextFlags());
        return;
    }
    // Disabled: embossed, a light copy one pixel down and right under the shadow.
    ui::DrawTextHighlight(canvas, Caption(), rect, TextFlags());
    canvas.Font().SetColor(clBtnShadow);
    canvas.DrawText(Caption(), rect, TextFlags());
}

// ---- TShape

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 65);
    // Callers change the pen and brush in place through Pen() and Brush(), so these handlers are
    // what brings the repaint.
    FPen.OnChange = [this](TObject*) { Invalidate(); };
    FBrush.OnChange = [this](TObject*) { Invalidate(); };
}

void TShape::SetShape(TShapeType shape) {
    FShape = shape;
    Invalidate();
}

void TShape::Paint(TCanvas& canvas) {
    canvas.Pen().Assign(&FPen);
    canvas.Brush().Assign(&FBrush);
    TRect rect = ClientRect();
    const bool square = FShape == TShapeType::stSquare || FShape == TShapeType::stRoundSquare ||
                        FShape == TShapeType::stCircle;
    if (square) {
        const int side = std::min(rect.Width(), rect.Height());
        // A control of 100 by 60 gives a side of 60, placed at 20, 0.
        rect = Bounds((rect.Width() - side) / 2, (rect.Height() - side) / 2, side, side);
    }
    // Taken after the square kinds are narrowed, but before the inset: 65 by 65 gives 16.
    const int corner = std::min(rect.Width(), rect.Height()) / 4;
    // The canvas keeps a rectangle's outline inside it, but strokes round
    // figures on their path: inset those by half the pen width so a wide
    // outline stays inside the control too.
    const int inset = FPen.Width() / 2;
    const TRect round{rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset};
    switch (FShape) {
    case TShapeType::stRectangle:
    case TShapeType::stSquare:
        canvas.Rectangle(rect);
        break;
    case TShapeType::stRoundRect:
    case TShapeType::stRoundSquare:
        canvas.RoundRect(round, corner, corner);
        break;
    case TShapeType::stEllipse:
    case TShapeType::stCircle:
        canvas.Ellipse(round);
        break;
    }
}

// ---- TPaintBox

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

// The handler starts with the box's own font and colour on the canvas; without a handler nothing
// is drawn.
void TPaintBox::Paint(TCanvas& canvas) {
    canvas.Font().Assign(&Font());
    canvas.Brush().SetColor(Color());
    if (OnPaint) OnPaint(this);
}
