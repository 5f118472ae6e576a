// TBitmap32's filled, framed and raised rectangles.
#include <algorithm>
#include <cstdint>

#include "raster/bitmap32.h"
#include "raster/lowlevel.h"

// X2 and Y2 are exclusive. The sides are used as given, so the rectangle must already lie inside
// the bitmap; FillRectS gets there through ClampToClip.
void TBitmap32::FillRect(int X1, int Y1, int X2, int Y2, TColor32 Value) {
    for (int y = Y1; y < Y2; ++y)
        FillLongword(GetPixelPtr(X1, y), X2 - X1, Value);
    Changed({X1, Y1, X2, Y2});
}

// True when the rectangle is not empty and meets the clip rectangle; its
// sides are then clamped into it.
bool TBitmap32::ClampToClip(int& X1, int& Y1, int& X2, int& Y2) const {
    const TRect& c = FClipRect;
    if (X1 >= X2 || Y1 >= Y2 || X2 <= c.Left || X1 >= c.Right || Y2 <= c.Top || Y1 >= c.Bottom)
        return false;
    // Because the rectangles are known to overlap, the clamped one still holds at least one pixel.
    // On a false return the sides stay untouched, and the callers go on to report them.
    X1 = Constrain(X1, c.Left, c.Right);
    Y1 = Constrain(Y1, c.Top, c.Bottom);
    X2 = Constrain(X2, c.Left, c.Right);
    Y2 = Constrain(Y2, c.Top, c.Bottom);
    return true;
}

void TBitmap32::FillRectS(int X1, int Y1, int X2, int Y2, TColor32 Value) {
    // When drawing, FillRect reports the clamped rectangle. When measuring, or when the clip
    // rectangle is missed, no pixel is written and the full rectangle is reported below.
    if (!FMeasuring && ClampToClip(X1, Y1, X2, Y2)) return FillRect(X1, Y1, X2, Y2, Value);
    Changed({X1, Y1, X2, Y2});
}

void TBitmap32::FillRectS(const TRect& R, TColor32 Value) {
    if (FMeasuring) return Changed(R);
    FillRectS(R.Left, R.Top, R.Right, R.Bottom, Value);
}

void TBitmap32::FillRectT(int X1, int Y1, int X2, int Y2, TColor32 Value) {
    uint32_t alpha = Value >> 24;
    // An opaque colour replaces the pixels in either combine mode, so the plain fill does. A fully
    // transparent one returns without reporting a change.
    if (alpha == 255) return FillRect(X1, Y1, X2, Y2, Value);
    if (alpha == 0) return;
    for (int y = Y1; y < Y2; ++y) {
        TColor32* p = GetPixelPtr(X1, y);
        for (int x = X1; x < X2; ++x, ++p) {
            if (FCombineMode == cmMerge)
                MergeMem(Value, *p);
            else
                CombineMem(Value, *p, alpha);
        }
    }
    EMMS();
    Changed({X1, Y1, X2, Y2});
}

void TBitmap32::FillRectTS(int X1, int Y1, int X2, int Y2, TColor32 Value) {
    if (!FMeasuring && ClampToClip(X1, Y1, X2, Y2)) return FillRectT(X1, Y1, X2, Y2, Value);
    Changed({X1, Y1, X2, Y2});
}

void TBitmap32::FillRectTS(const TRect& R, TColor32 Value) {
    if (FMeasuring) return Changed(R);
    FillRectTS(R.Left, R.Top, R.Right, R.Bottom, Value);
}

namespace {

// The same test as in ClampToClip, but it leaves the sides alone: a frame drawn from clamped sides
// would show edges along the clip border where the rectangle has none.
bool MissesClip(int X1, int Y1, int X2, int Y2, const TRect& C) {
    return X1 >= X2 || Y1 >= Y2 || X2 <= C.Left || X1 >= C.Right || Y2 <= C.Top || Y1 >= C.Bottom;
}

} // namespace

void TBitmap32::FrameRectS(int X1, int Y1, int X2, int Y2, TColor32 Value) {
    if (MissesClip(X1, Y1, X2, Y2, FClipRect)) return;
    HorzLineS(X1, Y1, X2 - 1, Value);
    // The guards keep a rectangle one pixel high or wide from having the same line drawn twice.
    // For 0, 0, 4, 3 the rows are 0 and 2, and the columns 0 and 3 are drawn on row 1 alone.
    if (Y1 < Y2 - 1) HorzLineS(X1, Y2 - 1, X2 - 1, Value);
    if (Y1 + 1 < Y2 - 1) {
        VertLineS(X1, Y1 + 1, Y2 - 2, Value);
        if (X1 < X2 - 1) VertLineS(X2 - 1, Y1 + 1, Y2 - 2, Value);
    }
}

void TBitmap32::FrameRectTS(int X1, int Y1, int X2, int Y2, TColor32 Value) {
    if (MissesClip(X1, Y1, X2, Y2, FClipRect)) return;
    // Here the guards also matter for the colour: a pixel covered by two sides would be blended
    // twice and come out stronger.
    HorzLineTS(X1, Y1, X2 - 1, Value);
    if (Y1 < Y2 - 1) HorzLineTS(X1, Y2 - 1, X2 - 1, Value);
    if (Y1 + 1 < Y2 - 1) {
        VertLineTS(X1, Y1 + 1, Y2 - 2, Value);
        if (X1 < X2 - 1) VertLineTS(X2 - 1, Y1 + 1, Y2 - 2, Value);
    }
}

// Clockwise, each side without its last pixel, so that the pattern runs on
// around the corners.
void TBitmap32::FrameRectTSP(int X1, int Y1, int X2, int Y2) {
    if (X1 >= X2 || Y1 >= Y2 || X1 >= FWidth || Y1 >= FHeight || X2 <= 0 || Y2 <= 0) return;
    if (X1 == X2 - 1 && Y1 == Y2 - 1) {
        // Inside the bitmap by the test above; the clip rectangle decides.
        if (PtInRect(FClipRect, {X1, Y1})) SetPixelT(X1, Y1, GetStippleColor());
        return Changed({X1, Y1, X1 + 1, Y1 + 1});
    }
    if (X1 == X2 - 1) return VertLineTSP(X1, Y1, Y2 - 1);
    if (Y1 == Y2 - 1) return HorzLineTSP(X1, Y1, X2 - 1);
    // The four calls share the stipple counter, so their order and direction count. For 0, 0, 4, 3
    // they cover 3, 2, 3 and 2 pixels, the 10 pixels of the outline, each once.
    HorzLineTSP(X1, Y1, X2 - 2);
    VertLineTSP(X2 - 1, Y1, Y2 - 2);
    HorzLineTSP(X2 - 1, Y2 - 1, X1 + 1);
    VertLineTSP(X1, Y2 - 1, Y1 + 1);
}

void TBitmap32::RaiseRectTS(int X1, int Y1, int X2, int Y2, int Contrast) {
    if (MissesClip(X1, Y1, X2, Y2, FClipRect) || Contrast == 0) return;
    // Widened to 64 bits because negating the smallest int would overflow, as could the products
    // below.
    int64_t amount = Contrast > 0 ? int64_t(Contrast) : -int64_t(Contrast);
    // White grows about twice as fast as black: a contrast of 25 gives alpha 128 for white and 63
    // for black. White is already capped at 255 from a contrast of 50.
    TColor32 white = SetAlpha(clWhite32, int(std::min<int64_t>(amount * 512 / 100, 255)));
    TColor32 black = SetAlpha(clBlack32, int(std::min<int64_t>(amount * 255 / 100, 255)));
    TColor32 light = Contrast > 0 ? white : black, dark = Contrast > 0 ? black : white;
    HorzLineTS(X1, Y1, X2 - 1, light);
    HorzLineTS(X1, Y2 - 1, X2 - 1, dark);
    VertLineTS(X1, Y1 + 1, Y2 - 2, light);
    VertLineTS(X2 - 1, Y1 + 1, Y2 - 2, dark);
}
