#include "platform/ui/controls/scroll_box.h"

void TScrollingWinControl::WMSize() {
    TWinControl::BoundsChanged();
    if (OnResize) OnResize(this);
}
