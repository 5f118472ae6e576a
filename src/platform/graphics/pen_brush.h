#pragma once
// TPen and TBrush: the line and fill settings of a canvas. Like TFont they
// are plain descriptions; every change of a value fires OnChange.
#include "platform/graphics/colors.h"
#include "platform/rtl/component.h"

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TBrushStyle { bsSolid, bsClear };

class TPen : public TPersistent {
public:
    WideString ClassName() const override { return u"TPen"; }
    void Assign(const TPersistent* source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    int Width() const { return FWidth; }
    // Widths below 1 count as 1.
    void SetWidth(int width);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle style);

    TNotifyEvent OnChange;

private:
    void Changed();
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = TPenStyle::psSolid;
};

class TBrush : public TPersistent {
public:
    WideString ClassName() const override { return u"TBrush"; }
    void Assign(const TPersistent* source) override;

    TColor Color() const { return FColor; }
    // Setting a colour makes a clear brush solid.
    void SetColor(TColor color);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle style);

    TNotifyEvent OnChange;

private:
    void Changed();
    TColor FColor = clWhite;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
};
