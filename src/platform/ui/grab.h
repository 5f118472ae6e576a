#pragma once
// What a control looks like on screen: its window rendered by Qt (works
// offscreen), a graphic control cut from its parent's.
#include <memory>

#include "platform/graphics/bitmap.h"
#include "platform/ui/control.h"

namespace ui {

std::unique_ptr<TBitmap> GrabImage(TControl& control);
// Writes the grabbed image as PNG; false when it cannot be written.
bool SaveGrabAsPng(TControl& control, const WideString& fileName);
// A PNG file as a bitmap (empty when it cannot be read), to compare a grab
// with a reference picture.
std::unique_ptr<TBitmap> ReadPng(const WideString& fileName);

} // namespace ui
