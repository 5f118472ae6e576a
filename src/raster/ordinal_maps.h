#pragma once
// Maps of plain values sized like a bitmap: TBooleanMap (one bit a cell),
// TByteMap (bytes, to and from a channel of a TBitmap32), TWordMap (16-bit)
// and TIntegerMap (32-bit). Cell (x, y) is at index x + y x Width of one
// array; no access checks x and y. A size change keeps the cells as a flat
// prefix (not rearranged by rows) and zeroes the new ones; a size beyond
// 2^28 cells raises "Can't allocate the map" and keeps the map as it was.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/color32.h"
#include "raster/notifiable.h"

class TBitmap32;

enum TConversionType { ctRed, ctGreen, ctBlue, ctAlpha, ctUniformRGB, ctWeightedRGB };

// Raises unless Width x Height cells can be had.
void CheckMapSize(int Width, int Height);

class TBooleanMap : public TCustomMap {
public:
    WideString ClassName() const override { return u"TBooleanMap"; }
    bool Empty() const override { return FBits.empty(); }
    bool GetValue(int X, int Y) const { return (FBits[Index(X, Y) >> 3] >> (Index(X, Y) & 7)) & 1; }
    void SetValue(int X, int Y, bool Value);
    void ToggleBit(int X, int Y) { FBits[Index(X, Y) >> 3] ^= uint8_t(1u << (Index(X, Y) & 7)); }
    uint8_t* GetBits() { return FBits.empty() ? nullptr : FBits.data(); }
    // Every byte of the bit array := FillValue; no change is signalled.
    void Clear(uint8_t FillValue);

protected:
    void ChangeSize(int& Width, int& Height, int NewWidth, int NewHeight) override;

private:
    size_t Index(int X, int Y) const { return size_t(X) + size_t(Y) * size_t(FWidth); }
    std::vector<uint8_t> FBits; // ceil(Width x Height / 8) bytes
};

// The storage the byte, word and integer maps share.
template <class T> class TPlainMap : public TCustomMap {
public:
    bool Empty() const override { return FBits.empty(); }
    T GetValue(int X, int Y) const { return FBits[Index(X, Y)]; }
    void SetValue(int X, int Y, T Value) { FBits[Index(X, Y)] = Value; }
    T* GetValPtr(int X, int Y) { return FBits.data() + Index(X, Y); }
    T* GetBits() { return FBits.empty() ? nullptr : FBits.data(); }
    // Every cell := FillValue, then Changed.
    void Clear(T FillValue) {
        std::fill(FBits.begin(), FBits.end(), FillValue);
        Changed();
    }

protected:
    void ChangeSize(int& Width, int& Height, int NewWidth, int NewHeight) override {
        CheckMapSize(NewWidth, NewHeight);
        FBits.resize(size_t(NewWidth) * size_t(NewHeight));
        if (FBits.empty()) std::vector<T>().swap(FBits);
        Width = NewWidth;
        Height = NewHeight;
    }
    size_t Index(int X, int Y) const { return size_t(X) + size_t(Y) * size_t(FWidth); }
    std::vector<T> FBits;
};

class TByteMap : public TPlainMap<uint8_t> {
public:
    WideString ClassName() const override { return u"TByteMap"; }
    bool Empty() const override { return FWidth == 0 || FHeight == 0 || FBits.empty(); }
    // The map takes the bitmap's size and each cell a channel of its pixel.
    void ReadFrom(const TBitmap32& Source, TConversionType Conversion);
    // The bitmap takes the map's size; a channel of each pixel (ctRed to
    // ctAlpha) or the whole pixel (a grey) takes the cell.
    void WriteTo(TBitmap32& Dest, TConversionType Conversion) const;
    // Each pixel := Palette[cell].
    void WriteTo(TBitmap32& Dest, const TPalette32& Palette) const;
    // From a byte map (size and cells) or a bitmap (its intensities).
    void Assign(const TPersistent* Source) override;

protected:
    // To a bitmap as greys.
    void AssignTo(TPersistent* Dest) const override;
};

class TWordMap : public TPlainMap<uint16_t> {
public:
    WideString ClassName() const override { return u"TWordMap"; }
};

class TIntegerMap : public TPlainMap<int32_t> {
public:
    WideString ClassName() const override { return u"TIntegerMap"; }
};
