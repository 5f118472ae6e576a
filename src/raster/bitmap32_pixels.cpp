// TBitmap32's blended, sub-pixel and wrapped pixel access, and the stipple.
#include <climits>
#include <cmath>

#include "raster/bitmap32.h"
#include "raster/lowlevel.h"
#include "raster/resamplers.h"

namespace {

// Rounds to nearest, ties to even; beyond the int range the nearest end.
int RoundToInt(double V) {
    // The range is tested while the value is still a double, because casting an out-of-range
    // double to int is undefined. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    double r = std::nearbyint(V);
    // Written as a negated comparison so that NaN, which fails every ordering test, lands here too
    // and becomes 0.
    if (!(r > INT_MIN)) return std::isnan(r) ? 0 : INT_MIN;
    if (r >= double(INT_MAX)) return INT_MAX;
    return int(r);
}

// One of the four pixels a sub-pixel write touches: null when not written.
struct TCorner {
    TColor32* Pixel;
    uint32_t BlendWeight; // alpha-scaled, for cmBlend
    uint32_t MergeWeight; // for cmMerge
};

// In merge mode Value is first merged with the pixel, which uses up its alpha, and the result is
// then mixed in by MergeWeight; that weight therefore leaves the alpha out. In blend mode the
// alpha is already part of BlendWeight.
void SpreadOnto(const TCorner (&Corners)[4], TColor32 Value, TCombineMode Mode) {
    for (const TCorner& c : Corners) {
        if (!c.Pixel) continue;
        if (Mode == cmBlend)
            CombineMem(Value, *c.Pixel, c.BlendWeight);
        else
            CombineMem(MergeReg(Value, *c.Pixel), *c.Pixel, c.MergeWeight);
    }
    EMMS();
}

} // namespace

// An empty bitmap has no pixel to clamp onto: the outer colour.
TColor32 TBitmap32::GetPixelB(int X, int Y) const {
    if (Empty()) return FOuterColor;
    return GetPixel(Clamp(X, 0, FWidth - 1), Clamp(Y, 0, FHeight - 1));
}

// There is no bounds check, so X and Y must name an existing pixel.
void TBitmap32::SetPixelT(int X, int Y, TColor32 Value) {
    BLEND_MEM[FCombineMode](Value, *GetPixelPtr(X, Y));
    EMMS();
}

void TBitmap32::SetPixelT(TColor32*& Ptr, TColor32 Value) {
    BLEND_MEM[FCombineMode](Value, *Ptr);
    EMMS();
    ++Ptr;
}

void TBitmap32::SetPixelTS(int X, int Y, TColor32 Value) {
    if (PtInRect(FClipRect, {X, Y})) SetPixelT(X, Y, Value);
}

void TBitmap32::SetPixelW(int X, int Y, TColor32 Value) {
    if (FClipRect.IsEmpty()) return;
    TWrapProcEx fold = WRAP_PROCS_EX[FWrapMode];
    SetPixel(fold(X, FClipRect.Left, FClipRect.Right - 1),
             fold(Y, FClipRect.Top, FClipRect.Bottom - 1), Value);
}

TColor32 TBitmap32::GetPixelF(float X, float Y) const {
    // The coordinates become 24.8 fixed point: 2.5 turns into 640, which is pixel 2 with fraction
    // 128.
    return GET_T256(RoundToInt(X * 256.0), RoundToInt(Y * 256.0));
}

TColor32 TBitmap32::GetPixelFS(float X, float Y) const {
    TColor32 result = GET_TS256(RoundToInt(X * 256.0), RoundToInt(Y * 256.0));
    EMMS();
    return result;
}

TColor32 TBitmap32::GetPixelFW(float X, float Y) const {
    return GetPixelXW(RoundToInt(X * 65536.0), RoundToInt(Y * 65536.0));
}

TColor32 TBitmap32::GetPixelR(float X, float Y) const { return FResampler->GetSampleFloat(X, Y); }

// Spreads Value over the pixel holding the point and its right, lower and diagonal neighbours.
// Nothing is clipped, so xi + 1 and yi + 1 must lie inside the bitmap as well, even when the
// fraction is 0.
void TBitmap32::SET_T256(int X, int Y, TColor32 Value) {
    int xi = X >> 8, yi = Y >> 8;
    TColor32* p = GetPixelPtr(xi, yi);
    uint32_t fx = X & 255, fy = Y & 255;
    // fx ^ 255 equals 255 - fx, the left column's share: for fx = 64 the table is read at 191 for
    // the left and at 64 for the right.
    uint32_t cx = GAMMA_TABLE[fx ^ 255], cy = GAMMA_TABLE[fy ^ 255];
    uint32_t ex = GAMMA_TABLE[fx], ey = GAMMA_TABLE[fy], a = Value >> 24;
    TCorner corners[4] = {{p, a * cx * cy >> 16, cx * cy >> 8},
                          {p + 1, a * ex * cy >> 16, ex * cy >> 8},
                          {p + FWidth + 1, a * ex * ey >> 16, ex * ey >> 8},
                          {p + FWidth, a * cx * ey >> 16, cx * ey >> 8}};
    SpreadOnto(corners, Value, FCombineMode);
}

void TBitmap32::SET_TS256(int X, int Y, TColor32 Value) {
    // A point up to one pixel left of or above the clip rectangle still reaches its first column
    // or row with the far corners, hence the 256 taken off on those two sides.
    if (X < FClipRect256.Left - 256 || X >= FClipRect256.Right || Y < FClipRect256.Top - 256 ||
        Y >= FClipRect256.Bottom)
        return;
    int xi = X >> 8, yi = Y >> 8;
    const TRect& c = FClipRect;
    if (c.Left <= xi && xi < c.Right - 1 && c.Top <= yi && yi < c.Bottom - 1) {
        SET_T256(X, Y, Value);
        return;
    }
    // Only the pixels inside the clip rectangle; the others' addresses are
    // never formed.
    bool left = xi >= c.Left, right = xi < c.Right - 1;
    // The early test leaves xi between Left - 1 and Right - 1. With a clip from 0 to 10 and X =
    // -128, xi is -1 and fx is 128: left is false, right is true, and only column 0 is written.
    bool top = yi >= c.Top, bottom = yi < c.Bottom - 1;
    uint32_t fx = X & 255, fy = Y & 255;
    uint32_t cx = GAMMA_TABLE[fx ^ 255], cy = GAMMA_TABLE[fy ^ 255];
    uint32_t ex = GAMMA_TABLE[fx], ey = GAMMA_TABLE[fy], a = Value >> 24;
    auto at = [this](bool inside, int x, int y) { return inside ? GetPixelPtr(x, y) : nullptr; };
    TCorner corners[4] = {{at(left && top, xi, yi), a * cx * cy >> 16, cx * cy >> 8},
                          {at(right && top, xi + 1, yi), a * ex * cy >> 16, ex * cy >> 8},
                          {at(right && bottom, xi + 1, yi + 1), a * ex * ey >> 16, ex * ey >> 8},
                          {at(left && bottom, xi, yi + 1), a * cx * ey >> 16, cx * ey >> 8}};
    SpreadOnto(corners, Value, FCombineMode);
}

void TBitmap32::SetPixelF(float X, float Y, TColor32 Value) {
    SET_T256(RoundToInt(X * 256.0), RoundToInt(Y * 256.0), Value);
}

void TBitmap32::SetPixelFS(float X, float Y, TColor32 Value) {
    SET_TS256(RoundToInt(X * 256.0), RoundToInt(Y * 256.0), Value);
}

void TBitmap32::SetPixelXW(TFixed X, TFixed Y, TColor32 Value) {
    TWrapProcEx fold = WRAP_PROCS_EX[FWrapMode];
    int x = fold(FixedTo256(X), FClipRect256.Left, FClipRect256.Right - 128);
    int y = fold(FixedTo256(Y), FClipRect256.Top, FClipRect256.Bottom - 128);
    // A point folded to the last half column or row still spreads onto the
    // pixel beyond it: the clipped write keeps that inside the clip rectangle
    // (and the pixel memory).
    SET_TS256(x, y, Value);
}

void TBitmap32::SetPixelFW(float X, float Y, TColor32 Value) {
    SetPixelXW(RoundToInt(X * 65536.0), RoundToInt(Y * 65536.0), Value);
}

void TBitmap32::SetStipple(const TArrayOfColor32& Pattern) {
    FStippleCounter = 0;
    FStipplePattern = Pattern;
}

namespace {

// Counter reduced into [0, L); a NaN or infinite counter becomes 0.
float ReduceStipple(float Counter, float L) {
    // floor makes negative counters wrap upwards: with L = 4, 5.5 becomes 1.5 and -1 becomes 3.
    // Rounding can still leave c just outside the range, which the next two lines correct.
    float c = Counter - L * std::floor(Counter / L);
    if (c >= L) c -= L;
    if (c < 0) c += L;
    return c >= 0 && c < L ? c : 0.0f;
}

} // namespace

void TBitmap32::AdvanceStippleCounter(float LengthPixels) {
    float l = float(FStipplePattern.size());
    if (l == 0) return;
    float d = LengthPixels * FStippleStep;
    if (d == 0) return;
    FStippleCounter = ReduceStipple(FStippleCounter + d, l);
}

TColor32 TBitmap32::GetStippleColor() {
    size_t n = FStipplePattern.size();
    if (n == 0) return 0xFF000000;
    // The previous call stored the counter with the step added but not reduced, so it may lie
    // outside the pattern here.
    float c = ReduceStipple(FStippleCounter, float(n));
    FStippleCounter = c;
    // Splits the counter into an entry and a fraction: 2.25 gives prev 2 and frac 64, so entry 2
    // weighs 191. A whole counter may round down to the entry before it, as 1.0 does; frac is then
    // 255, entry 0 gets weight 0 and the colour is still entry 1.
    int prev = Clamp(RoundToInt(c - 0.5f), 0, int(n) - 1);
    int frac = Clamp(RoundToInt(double(c - float(prev)) * 255.0), 0, 255);
    TColor32 result;
    if (frac == 0) {
        result = FStipplePattern[prev];
    } else {
        size_t next = size_t(prev) + 1 == n ? 0 : size_t(prev) + 1;
        result = CombineReg(FStipplePattern[prev], FStipplePattern[next], 255 - frac);
        EMMS();
    }
    FStippleCounter = FStippleCounter + FStippleStep;
    return result;
}
