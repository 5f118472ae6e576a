#pragma once
// The controls without a window of their own: TLabel (a caption), TShape (a
// rectangle, rounded rectangle or ellipse with a pen and a brush) and
// TPaintBox (whatever OnPaint draws on its Canvas).
#include "platform/graphics/pen_brush.h"
#include "platform/ui/control.h"

enum class TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);
    WideString ClassName() const override { return u"TLabel"; }

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TTextLayout Layout() const { return FLayout; }
    void SetLayout(TTextLayout layout);
    // Transparent: the parent shows through; otherwise Color fills the label.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    // AutoSize: the label takes the size of its caption.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wordWrap);
    bool ShowAccelChar = true;
    // The control that the label's accelerator gives the focus to (none
    // once that control is freed).
    TWinControl* FocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* control);
    bool DialogChar(char16_t key) override;

protected:
    void Paint(TCanvas& canvas) override;
    void CaptionChanged() override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    uint32_t TextFlags() const;
    void AdjustSize();

    TAlignment FAlignment = TAlignment::taLeftJustify;
    TTextLayout FLayout = TTextLayout::tlTop;
    bool FTransparent = false;
    bool FAutoSize = true;
    bool FWordWrap = false;
    TWinControl* FFocusControl = nullptr;
};

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);
    WideString ClassName() const override { return u"TShape"; }

    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType shape);
    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }

protected:
    // The outline lies inside the bounds whatever the pen width (a width of
    // 0 draws one pixel); square kinds take the smaller side, centred; round
    // corners measure a quarter of the smaller side.
    void Paint(TCanvas& canvas) override;

private:
    TShapeType FShape = TShapeType::stRectangle;
    TPen FPen;
    TBrush FBrush;
};

class TPaintBox : public TGraphicControl {
public:
    explicit TPaintBox(TComponent* owner);
    WideString ClassName() const override { return u"TPaintBox"; }
    // Draws on Canvas, in the box's coordinates.
    TNotifyEvent OnPaint;

protected:
    void Paint(TCanvas& canvas) override;
};
