#pragma once
// Loads a bitmap from the bytes of a file, read as from any stream.
#include "platform/graphics/bitmap.h"
#include "platform/rtl/streams.h"

namespace testsupport {

inline void LoadBitmapBytes(TBitmap& bitmap, const AnsiString& bytes) {
    TMemoryStream stream;
    WriteStreamBytes(stream, bytes);
    stream.SetPosition(0);
    bitmap.LoadFromStream(stream);
}

} // namespace testsupport
