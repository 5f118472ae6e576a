#pragma once
// TKVPaintBox: a windowed surface that holds child controls and draws only
// what OnPaint draws on its Canvas (over its colour); OnResize follows each
// change of its size.
#include "controls/kv_edit.h"

class TKVPaintBox : public TCustomControl {
public:
    explicit TKVPaintBox(TComponent* owner) : TCustomControl(owner) {}
    WideString ClassName() const override { return u"TKVPaintBox"; }
    bool DoubleBuffered = false;
    TNotifyEvent OnPaint;
    TNotifyEvent OnResize;

protected:
    void PaintControl() override {
        if (OnPaint) OnPaint(this);
    }
    void BoundsChanged() override;

private:
    int FWidth = 0;
    int FHeight = 0;
};
