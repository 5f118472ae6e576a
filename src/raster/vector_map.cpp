/*
 * Stores the displacement grid as one row-by-row vector array whose length must agree with the
 * map's width and height, which is why resizing replaces all three together. Reads and splats
 * split a 16.16 position into a cell (high bits) and a fraction (low 16 bits) and mix neighbouring
 * cells through Combine. The float forms convert with ToFixed and share the fixed-point paths.
 * Merging walks the overlap of two maps under the source's combine mode, and the file methods
 * convert between fixed-point vectors and little-endian floats.
 */
#include "raster/vector_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <new>

#include "platform/graphics/surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "platform/rtl/streams.h"

namespace {

// b + (a - b) x w / 65536 in 64 bits, per component.
TFixed Combine(TFixed W, TFixed A, TFixed B) {
    // W = 0 gives B and W = 65536 gives A; with W = 32768, A = 65536 and B = 0 the result is
    // 32768. The final sum is unsigned so that an overflow wraps instead of being undefined.
    return TFixed(uint32_t(B) + uint32_t((int64_t{A} - B) * W >> 16));
}

TFixedPoint Combine(TFixed W, const TFixedPoint& A, const TFixedPoint& B) {
    return {Combine(W, A.X, B.X), Combine(W, A.Y, B.Y)};
}

// round(V x 65536), saturated to the fixed-point range; NaN gives 0.
TFixed ToFixed(float V) {
    // The product is exact in double, and rounding takes place before the range tests: 1.5 gives
    // 98304. NaN has to be caught before the cast, which is undefined for it.
    double scaled = std::nearbyint(double{V} * 65536);
    if (!(scaled == scaled)) return 0;
    if (scaled >= 2147483647.0) return INT32_MAX;
    if (scaled <= -2147483648.0) return INT32_MIN;
    return TFixed(scaled);
}

TFixedPoint ToFixed(const TFloatPoint& V) { return {ToFixed(V.X), ToFixed(V.Y)}; }

// Components of 256 pixels and more can lose low bits in the float, so a saved map may reload
// slightly different.
TFloatPoint ToFloat(const TFixedPoint& V) { return {float(V.X / 65536.0), float(V.Y / 65536.0)}; }

constexpr char kMagic[] = "yfqLhseM";
constexpr size_t kHeaderSize = 24;

void PutLE32(uint8_t* P, uint32_t V) {
    for (int i = 0; i < 4; ++i)
        P[i] = uint8_t(V >> (8 * i));
}

uint32_t GetLE32(const uint8_t* P) {
    // Each byte is widened to unsigned first: shifting a promoted int of 128 or more by 24 would
    // reach the sign bit.
    return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24;
}

float GetLEFloat(const uint8_t* P) {
    uint32_t bits = GetLE32(P);
    float f;
    // Copying the bits avoids reading a float through an integer's address, which the aliasing
    // rules forbid.
    std::memcpy(&f, &bits, 4);
    return f;
}

void PutLEFloat(uint8_t* P, float F) {
    uint32_t bits;
    std::memcpy(&bits, &F, 4);
    PutLE32(P, bits);
}

// Compares eight bytes without regard to ASCII case; the terminator of kMagic takes no part.
bool SameMagic(const uint8_t* P) {
    for (int i = 0; i < 8; ++i) {
        char c = char(P[i]), m = kMagic[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (m >= 'A' && m <= 'Z') m = char(m - 'A' + 'a');
        if (c != m) return false;
    }
    return true;
}

} // namespace

// The new vectors are allocated before the old ones go: a size refused (too
// many vectors, or memory) leaves the map as it was.
void TVectorMap::ChangeSize(int& Width, int& Height, int NewWidth, int NewHeight) {
    std::vector<TFixedPoint> vectors;
    // A zero or negative dimension skips the allocation and leaves an empty array.
    if (NewWidth > 0 && NewHeight > 0) {
        // The product is formed in 64 bits, since two large int dimensions would overflow before
        // the limit could refuse them.
        if (int64_t{NewWidth} * NewHeight > kMaxSurfacePixels)
            throw Exception(u"Can't allocate VectorMap!");
        try {
            vectors.assign(size_t(NewWidth) * size_t(NewHeight), TFixedPoint{});
        } catch (const std::bad_alloc&) {
            throw Exception(u"Can't allocate VectorMap!");
        }
    }
    // Nothing after this point can throw, so array and dimensions change together. The old vectors
    // are freed with the local; the new ones are all zero, so no content survives a resize.
    FVectors.swap(vectors);
    Width = NewWidth;
    Height = NewHeight;
}

void TVectorMap::Clear() { std::fill(FVectors.begin(), FVectors.end(), TFixedPoint{}); }

void TVectorMap::SetVectorCombineMode(TVectorCombineMode Value) {
    if (Value == FVectorCombineMode) return;
    FVectorCombineMode = Value;
    Changed();
}

TRect TVectorMap::GetTrimmedBounds() const {
    // Starts inside out so that the first non-zero vector sets all four sides. A lone vector at
    // (2, 1) gives (2, 1, 3, 2); Right stays 0 only if none was found, as a hit makes it at least
    // 1.
    TRect r{FWidth, FHeight, 0, 0};
    for (int y = 0; y < FHeight; ++y)
        for (int x = 0; x < FWidth; ++x) {
            const TFixedPoint& v = FVectors[Index(x, y)];
            if (v.X == 0 && v.Y == 0) continue;
            r.Left = std::min(r.Left, x);
            r.Top = std::min(r.Top, y);
            r.Right = std::max(r.Right, x + 1);
            r.Bottom = std::max(r.Bottom, y + 1);
        }
    return r.Right == 0 ? TRect{} : r;
}

TFixedPoint TVectorMap::GetFixedVectorS(int X, int Y) const {
    return Inside(X, Y) ? GetFixedVector(X, Y) : TFixedPoint{};
}

TFixedPoint TVectorMap::GetFixedVectorX(TFixed X, TFixed Y) const {
    // The shift rounds down, so -0.5 falls in cell -1 and is refused rather than read as cell 0.
    int ix = X >> 16, iy = Y >> 16;
    if (!Inside(ix, iy)) return {};
    TFixed fx = X & 0xFFFF, fy = Y & 0xFFFF;
    int rx = ix + 1 < FWidth ? ix + 1 : ix;
    int ly = iy + 1 < FHeight ? iy + 1 : iy;
    // The fraction weights the right and lower neighbours: at X = 2.25, fx is 16384, and the
    // result lies a quarter of the way from column 2 to column 3.
    TFixedPoint bottom = Combine(fx, GetFixedVector(rx, ly), GetFixedVector(ix, ly));
    TFixedPoint top = Combine(fx, GetFixedVector(rx, iy), GetFixedVector(ix, iy));
    return Combine(fy, bottom, top);
}

TFixedPoint TVectorMap::GetFixedVectorXS(TFixed X, TFixed Y) const {
    int ix = X >> 16, iy = Y >> 16;
    TFixed fx = X & 0xFFFF, fy = Y & 0xFFFF;
    // Each neighbour is checked by itself, so a point just outside still blends with the edge: X =
    // -0.25 gives cell -1 and fraction 49152, hence three quarters of column 0.
    TFixedPoint bottom = Combine(fx, GetFixedVectorS(ix + 1, iy + 1), GetFixedVectorS(ix, iy + 1));
    TFixedPoint top = Combine(fx, GetFixedVectorS(ix + 1, iy), GetFixedVectorS(ix, iy));
    return Combine(fy, bottom, top);
}

TFloatPoint TVectorMap::GetFloatVectorF(float X, float Y) const {
    // Positions beyond the 16.16 range saturate instead of wrapping onto another cell, and a NaN
    // coordinate counts as 0.
    return FloatPoint(GetFixedVectorX(ToFixed(X), ToFixed(Y)));
}

TFloatPoint TVectorMap::GetFloatVectorFS(float X, float Y) const {
    return FloatPoint(GetFixedVectorXS(ToFixed(X), ToFixed(Y)));
}

void TVectorMap::SetFixedVectorS(int X, int Y, const TFixedPoint& V) {
    if (Inside(X, Y)) SetFixedVector(X, Y, V);
}

void TVectorMap::SetFloatVector(int X, int Y, const TFloatPoint& V) {
    SetFixedVector(X, Y, ToFixed(V));
}

void TVectorMap::SetFloatVectorS(int X, int Y, const TFloatPoint& V) {
    SetFixedVectorS(X, Y, ToFixed(V));
}

// The cells right of the last column and below the last row are outside the
// pixel memory: a splat at the map's edge leaves them out.
void TVectorMap::SetFixedVectorX(TFixed X, TFixed Y, const TFixedPoint& V) {
    int ix = X >> 16, iy = Y >> 16;
    TFixed fx = X & 0xFFFF, fy = Y & 0xFFFF;
    // The exclusive-or yields 65535 - fx, so a fraction of 16384 has the complement 49151.
    TFixed cx = fx ^ 0xFFFF, cy = fy ^ 0xFFFF;
    auto splat = [&](int x, int y, TFixed W) {
        if (!Inside(x, y)) return;
        TFixedPoint& c = FVectors[Index(x, y)];
        c = Combine(W, c, V);
    };
    splat(ix, iy, FixedMul(cx, cy));
    splat(ix + 1, iy, FixedMul(fx, cy));
    splat(ix + 1, iy + 1, FixedMul(fx, fy));
    splat(ix, iy + 1, FixedMul(cx, fy));
}

void TVectorMap::SetFixedVectorXS(TFixed X, TFixed Y, const TFixedPoint& V) {
    // Positions from -1.0 up are let through because their right or lower cells can still be
    // column or row 0.
    if (X < -65536 || Y < -65536 || (X >> 16) >= FWidth || (Y >> 16) >= FHeight) return;
    SetFixedVectorX(X, Y, V);
}

void TVectorMap::SetFloatVectorF(float X, float Y, const TFloatPoint& V) {
    SetFixedVectorX(ToFixed(X), ToFixed(Y), ToFixed(V));
}

void TVectorMap::SetFloatVectorFS(float X, float Y, const TFloatPoint& V) {
    SetFixedVectorXS(ToFixed(X), ToFixed(Y), ToFixed(V));
}

// A one-column (one-row) rectangle keeps its progression at -1.0: there is
// no second point to spread 2.0 over.
void TVectorMap::Merge(int DstLeft, int DstTop, const TVectorMap& Src, TRect SrcRect) {
    if (Src.Empty()) throw Exception(u"Src is empty!");
    if (Empty()) throw Exception(u"Base is empty!");
    // The cut comes before placement, so DstLeft and DstTop receive the corner of the cut
    // rectangle, not of the one passed in.
    IntersectRect(SrcRect, SrcRect, Src.BoundsRect());
    // Placed in 64 bits: a corner near the end of the integer range lands
    // outside the map instead of wrapping round.
    int64_t left = std::max<int64_t>(DstLeft, 0), top = std::max<int64_t>(DstTop, 0);
    int64_t right = std::min<int64_t>(int64_t{DstLeft} + SrcRect.Width(), FWidth);
    int64_t bottom = std::min<int64_t>(int64_t{DstTop} + SrcRect.Height(), FHeight);
    if (right < left || bottom < top) return;
    TRect dst{int(left), int(top), int(right), int(bottom)};
    int w = dst.Width(), h = dst.Height();
    // Progression runs from -1.0 to about 1.0. Five columns step by 32768 and end at 65536; four
    // step by 43691 and end at 65537, the rounding having added up.
    TFixed dx = w > 1 ? ToFixed(2.0f / float(w - 1)) : 0;
    TFixed dy = h > 1 ? ToFixed(2.0f / float(h - 1)) : 0;
    // The source vector under each destination one: a rectangle cut on its
    // left or top starts as far into the source.
    int sx = int(SrcRect.Left + (dst.Left - int64_t{DstLeft}));
    // With DstTop = -3 and SrcRect.Top = 2, the first destination row is 0 and reads source row 5.
    int sy = int(SrcRect.Top + (dst.Top - int64_t{DstTop}));
    TFixedPoint progression{0, -65536};
    for (int y = 0; y < h; ++y) {
        progression.X = -65536;
        for (int x = 0; x < w; ++x) {
            const TFixedPoint& s = Src.GetFixedVector(sx + x, sy + y);
            TFixedPoint& b = FVectors[Index(dst.Left + x, dst.Top + y)];
            // The mode and callback are those of Src; this map's own settings are not consulted.
            switch (Src.FVectorCombineMode) {
            case vcmAdd:
                b = {TFixed(uint32_t(b.X) + uint32_t(s.X)), TFixed(uint32_t(b.Y) + uint32_t(s.Y))};
                break;
            case vcmReplace:
                b = s;
                break;
            case vcmCustom:
                // The callback edits the cell in place through a reference into FVectors, so it
                // must not resize this map. Without a callback the cell keeps its value.
                if (Src.OnVectorCombine) Src.OnVectorCombine(s, progression, b);
                break;
            }
            progression.X = TFixed(uint32_t(progression.X) + uint32_t(dx));
        }
        progression.Y = TFixed(uint32_t(progression.Y) + uint32_t(dy));
    }
}

// The header's size is checked against the bytes that follow it before the
// map changes.
void TVectorMap::LoadFromFile(const WideString& FileName) {
    std::error_code error;
    // The error_code form reports failure as false instead of throwing, so an unreachable path and
    // a directory both end in the same message.
    if (!std::filesystem::is_regular_file(rtl::ToOsPath(FileName), error))
        throw Exception(u"File not found!");
    TMemoryStream file;
    file.LoadFromFile(FileName);
    uint8_t header[kHeaderSize];
    file.ReadBuffer(header, kHeaderSize);
    if (!SameMagic(header + 4)) throw Exception(u"Bad format - Photoshop .msh expected!");
    int32_t w = int32_t(GetLE32(header + 16)), h = int32_t(GetLE32(header + 20));
    int64_t left = file.Size() - file.Position();
    // Dividing the remaining bytes by 8 compares whole vectors; surplus bytes are accepted, such
    // as the eight that SaveToFile appends.
    if (w < 0 || h < 0 || int64_t{w} * h > left / 8) throw EReadError(rtl::kReadErrorText);
    if (int64_t{w} * h > kMaxSurfacePixels) throw Exception(u"Can't allocate VectorMap!");
    const auto* data = static_cast<const uint8_t*>(file.Memory()) + kHeaderSize;
    SetSize(w, h);
    // Loaded floats may hold anything: values out of range saturate and NaN becomes 0.
    for (size_t i = 0; i < FVectors.size(); ++i)
        FVectors[i] = {ToFixed(GetLEFloat(data + 8 * i)), ToFixed(GetLEFloat(data + 8 * i + 4))};
}

void TVectorMap::SaveToFile(const WideString& FileName) const {
    size_t count = size_t(FWidth) * size_t(FHeight);
    if (FVectors.empty()) count = 0;
    // A 2 x 3 map takes 24 + 48 + 8 = 80 bytes; the last eight are never written and stay zero.
    std::vector<uint8_t> bytes(kHeaderSize + count * 8 + 8, 0);
    // LoadFromFile checks neither this field nor the one at offset 12.
    PutLE32(bytes.data(), 0x02000000);
    std::memcpy(bytes.data() + 4, kMagic, 8);
    PutLE32(bytes.data() + 12, 2);
    PutLE32(bytes.data() + 16, uint32_t(FWidth));
    PutLE32(bytes.data() + 20, uint32_t(FHeight));
    for (size_t i = 0; i < count; ++i) {
        TFloatPoint v = ToFloat(FVectors[i]);
        PutLEFloat(bytes.data() + kHeaderSize + 8 * i, v.X);
        PutLEFloat(bytes.data() + kHeaderSize + 8 * i + 4, v.Y);
    }
    rtl::TAtomicFile file(FileName);
    file.Write(bytes.data(), bytes.size());
    file.Commit();
}
