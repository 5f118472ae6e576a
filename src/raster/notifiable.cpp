/*
 * SetSize clamps the request, lets the virtual ChangeSize store it, then signals. Changed stays
 * silent while an update is held, and EndUpdate only lowers the count, so whoever held the update
 * must call Changed afterwards to report it.
 */
#include "raster/notifiable.h"

#include "platform/graphics/graphic.h"
#include "platform/rtl/exceptions.h"

void TNotifiablePersistent::Changed() {
    if (FUpdateCount == 0 && OnChange) OnChange(this);
}

void TNotifiablePersistent::BeginUpdate() { ++FUpdateCount; }

void TNotifiablePersistent::EndUpdate() {
    if (FUpdateCount <= 0) return;
    --FUpdateCount;
}

void TThreadPersistent::Lock() {
    // Counted before the wait, so LockCount includes threads still waiting.
    ++FLockCount;
    FLock.lock();
}

void TThreadPersistent::Unlock() {
    FLock.unlock();
    --FLockCount;
}

bool TCustomMap::SetSize(int NewWidth, int NewHeight) {
    if (NewWidth < 0) NewWidth = 0;
    if (NewHeight < 0) NewHeight = 0;
    if (NewWidth == FWidth && NewHeight == FHeight) return false;
    // The fields go by reference: an override that throws before writing them leaves the old size,
    // and no event fires.
    ChangeSize(FWidth, FHeight, NewWidth, NewHeight);
    Changed();
    // Unlike Changed, this fires even while an update is held.
    Resized();
    return true;
}

void TCustomMap::Resized() {
    if (OnResize) OnResize(this);
}

void TCustomMap::ChangeSize(int& Width, int& Height, int NewWidth, int NewHeight) {
    Width = NewWidth;
    Height = NewHeight;
}

bool TCustomMap::SetSizeFrom(const TPersistent* Source) {
    if (Source == nullptr) return SetSize(0, 0);
    if (const auto* map = dynamic_cast<const TCustomMap*>(Source))
        return SetSize(map->Width(), map->Height());
    if (const auto* graphic = dynamic_cast<const TGraphic*>(Source))
        return SetSize(graphic->Width(), graphic->Height());
    throw Exception(u"Can't set size from '" + Source->ClassName() + u"'");
}
