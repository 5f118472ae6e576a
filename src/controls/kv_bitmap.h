#pragma once
// TKVBitmap: the library's bitmap, the platform bitmap under its own name;
// the image module keeps its off-screen picture in one.
#include "platform/graphics/bitmap.h"

class TKVBitmap : public TBitmap {
public:
    TKVBitmap() = default;
    WideString ClassName() const override { return u"TKVBitmap"; }
    std::unique_ptr<TGraphic> NewGraphic() const override { return std::make_unique<TKVBitmap>(); }
};
