#pragma once
// TKVSplitter: a bar that resizes its FirstControl while the left button
// drags it (the width for a bar aligned left or right, the height for one
// aligned top or bottom), keeping both neighbours' minimum sizes. The drag
// origin stays where it was pressed: the bar moves with the control it
// resizes, so the mouse's place stays relative to it.
#include <cstdint>

#include "controls/kv_edit.h"
#include "platform/ui/controls/panel.h"

class TKVSplitter : public TCustomPanel {
public:
    explicit TKVSplitter(TComponent* owner);
    WideString ClassName() const override { return u"TKVSplitter"; }

    // Not owned; a control freed leaves its place empty.
    TControl* FirstControl() const { return FFirstControl; }
    void SetFirstControl(TControl* control);
    TControl* SecondControl() const { return FSecondControl; }
    void SetSecondControl(TControl* control);
    // 0: no limit.
    int32_t FirstControlMinSize = 0;
    int32_t SecondControlMinSize = 0;
    // The drag grows the first control the other way.
    bool InvertResize = false;

    bool Dragging() const { return FDragging; }

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    bool Horizontal() const;
    void Resize(int position);
    int RoomBeyond() const;
    bool FInMove = false;
    bool FDragging = false;
    int32_t FOrigin = 0;
    TControl* FFirstControl = nullptr;
    TControl* FSecondControl = nullptr;
};
