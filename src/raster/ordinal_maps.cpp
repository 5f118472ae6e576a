/*
 * Sizes the bit map and converts byte maps to and from bitmaps, cell by pixel in one flat order.
 * Each conversion opens an UpdateScope on the object it writes, resizes it, fills it if there are
 * cells and calls Finish, so the change is reported after the data is in place. Channel takes a
 * byte out of a colour; WithChannel puts one in.
 */
#include "raster/ordinal_maps.h"

#include <algorithm>

#include "platform/graphics/surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/trace.h"
#include "raster/bitmap32.h"

void CheckMapSize(int Width, int Height) {
    // Widened before multiplying: 65536 x 65536 is 2^32, which does not fit an int. A negative
    // side counts as 0.
    if (int64_t(std::max(Width, 0)) * int64_t(std::max(Height, 0)) > kMaxSurfacePixels)
        throw Exception(u"Can't allocate the map");
}

void TBooleanMap::SetValue(int X, int Y, bool Value) {
    // At width 10, cell (3, 2) has index 23: byte 2, bit 7.
    size_t i = Index(X, Y);
    if (Value)
        FBits[i >> 3] |= uint8_t(1u << (i & 7));
    else
        FBits[i >> 3] &= uint8_t(~(1u << (i & 7)));
}

void TBooleanMap::Clear(uint8_t FillValue) { std::fill(FBits.begin(), FBits.end(), FillValue); }

void TBooleanMap::ChangeSize(int& Width, int& Height, int NewWidth, int NewHeight) {
    CheckMapSize(NewWidth, NewHeight);
    // Rounded up to whole bytes: 10 x 3 cells take 37 / 8 = 4. The size is written only after
    // this, so a failed check or allocation leaves the old one.
    FBits.resize((size_t(NewWidth) * size_t(NewHeight) + 7) / 8);
    // Shrinking a vector keeps its capacity; the swap releases it.
    if (FBits.empty()) std::vector<uint8_t>().swap(FBits);
    Width = NewWidth;
    Height = NewHeight;
}

namespace {

// Ends an update and signals the change on the way out, also when the work
// inside failed; then what the change event throws is traced, so the first
// failure reaches the caller.
class UpdateScope {
public:
    UpdateScope(TNotifiablePersistent& Target, const char16_t* Operation)
        : FTarget(Target), FOperation(Operation) {
        Target.BeginUpdate();
    }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
    void Finish() {
        // Set first, so that if the change event throws here, the destructor does not end the
        // update a second time.
        FFinished = true;
        FTarget.EndUpdate();
        FTarget.Changed();
    }
    ~UpdateScope() {
        if (FFinished) return;
        FTarget.EndUpdate();
        // The destructor may run while another exception unwinds, where a second one escaping
        // would terminate the program.
        try {
            FTarget.Changed();
        } catch (...) {
            TraceCaughtException(u"TByteMap", FOperation);
        }
    }

private:
    TNotifiablePersistent& FTarget;
    const char16_t* FOperation;
    bool FFinished = false;
};

uint8_t Channel(TColor32 C, TConversionType Conversion) {
    switch (Conversion) {
    case ctRed:
        return RedComponent(C);
    case ctGreen:
        return GreenComponent(C);
    case ctBlue:
        return BlueComponent(C);
    case ctAlpha:
        return AlphaComponent(C);
    case ctUniformRGB:
        // The sum is an int, so it does not wrap at 255; the division truncates: 255, 255 and 254
        // give 254.
        return uint8_t((RedComponent(C) + GreenComponent(C) + BlueComponent(C)) / 3);
    case ctWeightedRGB:
        return uint8_t(Intensity(C));
    }
    return 0;
}

TColor32 WithChannel(TColor32 C, uint8_t V, TConversionType Conversion) {
    switch (Conversion) {
    case ctRed:
        // With V = 0x80, 0xFF102030 becomes 0xFF802030.
        return (C & 0xFF00FFFF) | TColor32{V} << 16;
    case ctGreen:
        return (C & 0xFFFF00FF) | TColor32{V} << 8;
    case ctBlue:
        return (C & 0xFFFFFF00) | V;
    case ctAlpha:
        return (C & 0x00FFFFFF) | TColor32{V} << 24;
    case ctUniformRGB:
    case ctWeightedRGB:
        // Nothing of the old pixel is kept, its alpha included.
        return Gray32(V, 255);
    }
    return C;
}

} // namespace

void TByteMap::ReadFrom(const TBitmap32& Source, TConversionType Conversion) {
    UpdateScope scope(*this, u"ReadFrom");
    SetSize(Source.Width(), Source.Height());
    if (!Empty()) {
        const TColor32* p = Source.Bits();
        for (size_t i = 0; i < FBits.size(); ++i)
            FBits[i] = Channel(p[i], Conversion);
    }
    scope.Finish();
}

void TByteMap::WriteTo(TBitmap32& Dest, TConversionType Conversion) const {
    UpdateScope scope(Dest, u"WriteTo");
    Dest.SetSize(FWidth, FHeight);
    if (!Empty()) {
        TColor32* p = Dest.Bits();
        for (size_t i = 0; i < FBits.size(); ++i)
            p[i] = WithChannel(p[i], FBits[i], Conversion);
    }
    scope.Finish();
}

void TByteMap::WriteTo(TBitmap32& Dest, const TPalette32& Palette) const {
    UpdateScope scope(Dest, u"WriteTo");
    Dest.SetSize(FWidth, FHeight);
    if (!Empty()) {
        TColor32* p = Dest.Bits();
        for (size_t i = 0; i < FBits.size(); ++i)
            p[i] = Palette[FBits[i]];
    }
    scope.Finish();
}

void TByteMap::Assign(const TPersistent* Source) {
    UpdateScope scope(*this, u"Assign");
    if (const auto* map = dynamic_cast<const TByteMap*>(Source)) {
        SetSize(map->Width(), map->Height());
        FBits = map->FBits;
    } else if (const auto* bitmap = dynamic_cast<const TBitmap32*>(Source)) {
        // ReadFrom opens a nested scope, whose Changed stays silent because this one still holds
        // the update.
        ReadFrom(*bitmap, ctWeightedRGB);
    } else {
        TCustomMap::Assign(Source);
    }
    scope.Finish();
}

void TByteMap::AssignTo(TPersistent* Dest) const {
    if (auto* bitmap = dynamic_cast<TBitmap32*>(Dest))
        WriteTo(*bitmap, ctUniformRGB);
    else
        TCustomMap::AssignTo(Dest);
}
