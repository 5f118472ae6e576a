#pragma once
// TDisplayShape: a module drawing a filled rectangle, rounded rectangle or
// ellipse (backgrounds, frames, bands). Bound to a text data source, it shows
// only while that source's text is not empty, read at every tick.
#include "display/modules/display_module.h"
#include "foundation/smart_ptr.h"

class TShape;

// The shape as the model's SHAPE key stores it.
enum TShapeCode : int { scRectangle = 0, scRoundRect = 1, scEllipse = 2 };

class TDisplayShape : public TDisplayModule {
public:
    explicit TDisplayShape(TDisplayHost& host);
    TDisplayShape(const TDisplayShape&) = delete;
    TDisplayShape& operator=(const TDisplayShape&) = delete;
    ~TDisplayShape() override;

    int GetTypeCode() const override { return DISPLAY_MODULE_SHAPE; }
    // "RECT", "ROUND RECT" or "ELLIPSE"; empty for another shape.
    WideString GetDescription() const override;
    void SetParent(TWinControl* parent) override;
    void Show() override;
    void Load(TKVDbParameters& parameters) override;
    bool Save(TKVDbParameters& parameters) override;
    void Move(int dx, int dy) override;
    void Rescale(int oldWidth, int newWidth, int oldHeight, int newHeight) override;
    void Refresh() override;

    TShape& GetShapeControl() { return *FShapeControl; }
    // The source that decides visibility; 0: always as Show left it.
    int GetVisibleSource() const { return FVisibleSource; }
    void SetVisibleSource(int code) { FVisibleSource = code; }
    // The outline width as stored (the control draws 0 as 1 pixel).
    int GetPenWidth() const { return FPenWidth; }
    void SetPenWidth(int width);

private:
    SmartPtr<TShape> FShapeControl;
    int FVisibleSource = 0;
    // The stored outline width: the control draws a width of 0 as 1 pixel,
    // and the model keeps the 0 it was given.
    int FPenWidth = 1;
};
