/*
 * Compares each new size with the last one, so mere moves stay silent.
 */
#include "controls/kv_paint_box.h"

void TKVPaintBox::BoundsChanged() {
    TCustomControl::BoundsChanged();
    if (Width() == FWidth && Height() == FHeight) return;
    FWidth = Width();
    FHeight = Height();
    if (OnResize) OnResize(this);
}
