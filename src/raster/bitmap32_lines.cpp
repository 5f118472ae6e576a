// TBitmap32's runs and lines.
#include <cmath>
#include <cstdint>
#include <utility>

#include "raster/bitmap32.h"
#include "raster/lowlevel.h"

namespace {

constexpr uint32_t kLineReport = AREAINFO_LINE + 2;

// Bresenham from (X1, Y1): the major axis steps every pixel, the minor one
// when the error reaches the major extent; the end point only when L.
template <class Plot> void PlainLine(int X1, int Y1, int X2, int Y2, bool L, Plot plot) {
    int dx = X2 - X1, dy = Y2 - Y1;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    dx = std::abs(dx);
    dy = std::abs(dy);
    int x = X1, y = Y1;
    if (dx > dy) {
        int e = dx / 2;
        for (int i = 0; i < dx; ++i) {
            plot(x, y);
            x += sx;
            e += dy;
            if (e >= dx) y += sy, e -= dx;
        }
    } else {
        int e = dy / 2;
        for (int i = 0; i < dy; ++i) {
            plot(x, y);
            y += sy;
            e += dx;
            if (e >= dy) x += sx, e -= dy;
        }
    }
    if (L) plot(x, y);
}

} // namespace

void TBitmap32::HorzLine(int X1, int Y, int X2, TColor32 Value) {
    if (X2 >= X1) FillLongword(GetPixelPtr(X1, Y), X2 - X1 + 1, Value);
}

void TBitmap32::HorzLineS(int X1, int Y, int X2, TColor32 Value) {
    if (FMeasuring) return Changed({X1, Y, X2, Y + 1});
    if (Y < FClipRect.Top || Y >= FClipRect.Bottom) return;
    if (!TestClip(X1, X2, FClipRect.Left, FClipRect.Right)) return;
    HorzLine(X1, Y, X2, Value);
    Changed({X1, Y, X2, Y + 1});
}

void TBitmap32::HorzLineT(int X1, int Y, int X2, TColor32 Value) {
    if (X2 < X1) return;
    TBlendMem blend = BLEND_MEM[FCombineMode];
    for (TColor32* p = GetPixelPtr(X1, Y); X1 <= X2; ++X1, ++p)
        blend(Value, *p);
    EMMS();
}

void TBitmap32::HorzLineTS(int X1, int Y, int X2, TColor32 Value) {
    if (FMeasuring) return Changed({X1, Y, X2, Y + 1});
    if (Y < FClipRect.Top || Y >= FClipRect.Bottom) return;
    if (!TestClip(X1, X2, FClipRect.Left, FClipRect.Right)) return;
    HorzLineT(X1, Y, X2, Value);
    Changed({X1, Y, X2, Y + 1});
}

void TBitmap32::VertLine(int X, int Y1, int Y2, TColor32 Value) {
    for (; Y1 <= Y2; ++Y1)
        SetPixel(X, Y1, Value);
}

void TBitmap32::VertLineS(int X, int Y1, int Y2, TColor32 Value) {
    if (FMeasuring) return Changed({X, Y1, X + 1, Y2});
    if (X < FClipRect.Left || X >= FClipRect.Right) return;
    if (!TestClip(Y1, Y2, FClipRect.Top, FClipRect.Bottom)) return;
    VertLine(X, Y1, Y2, Value);
    Changed({X, Y1, X + 1, Y2});
}

void TBitmap32::VertLineT(int X, int Y1, int Y2, TColor32 Value) {
    TBlendMem blend = BLEND_MEM[FCombineMode];
    for (; Y1 <= Y2; ++Y1)
        blend(Value, *GetPixelPtr(X, Y1));
    EMMS();
}

void TBitmap32::VertLineTS(int X, int Y1, int Y2, TColor32 Value) {
    if (FMeasuring) return Changed({X, Y1, X + 1, Y2});
    if (X < FClipRect.Left || X >= FClipRect.Right) return;
    if (!TestClip(Y1, Y2, FClipRect.Top, FClipRect.Bottom)) return;
    VertLineT(X, Y1, Y2, Value);
    Changed({X, Y1, X + 1, Y2});
}

void TBitmap32::Line(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
    PlainLine(X1, Y1, X2, Y2, L, [&](int x, int y) { SetPixel(x, y, Value); });
    Changed({X1, Y1, X2, Y2}, kLineReport);
}

void TBitmap32::LineT(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
    TBlendMem blend = BLEND_MEM[FCombineMode];
    PlainLine(X1, Y1, X2, Y2, L, [&](int x, int y) { blend(Value, *GetPixelPtr(x, y)); });
    EMMS();
    Changed({X1, Y1, X2, Y2}, kLineReport);
}

// The clipped Bresenham: the line is turned to run right and down with the
// larger extent along the first axis, its first and last pixels inside the
// clip rectangle are found with the same error arithmetic as the plain line,
// and only those in between are plotted.
template <class Plot>
bool TBitmap32::ClippedLine(int X1, int Y1, int X2, int Y2, bool L, Plot plot) {
    int64_t cx1 = FClipRect.Left, cx2 = FClipRect.Right - 1;
    int64_t cy1 = FClipRect.Top, cy2 = FClipRect.Bottom - 1;
    int64_t x1 = X1, y1 = Y1, x2 = X2, y2 = Y2, dx = x2 - x1, dy = y2 - y1;
    int sx = 1, sy = 1;
    if (dx > 0) {
        if (x1 > cx2 || x2 < cx1) return false;
    } else {
        if (x2 > cx2 || x1 < cx1) return false;
        sx = -1, x1 = -x1, x2 = -x2, dx = -dx;
        std::swap(cx1, cx2), cx1 = -cx1, cx2 = -cx2;
    }
    if (dy > 0) {
        if (y1 > cy2 || y2 < cy1) return false;
    } else {
        if (y2 > cy2 || y1 < cy1) return false;
        sy = -1, y1 = -y1, y2 = -y2, dy = -dy;
        std::swap(cy1, cy2), cy1 = -cy1, cy2 = -cy2;
    }
    bool swapped = dx < dy;
    if (swapped) {
        std::swap(x1, y1), std::swap(x2, y2), std::swap(dx, dy);
        std::swap(cx1, cy1), std::swap(cx2, cy2), std::swap(sx, sy);
    }
    int64_t dx2 = 2 * dx, dy2 = 2 * dy, xs = x1, ys = y1, e = dy2 - dx, term = x2;
    bool settled = false;
    if (y1 < cy1) {
        int64_t t = dx2 * (cy1 - y1) - dx;
        xs = x1 + t / dy2;
        int64_t rem = t % dy2;
        if (xs > cx2) return false;
        if (xs >= cx1) {
            ys = cy1;
            e -= rem + dx;
            if (rem > 0) ++xs, e += dy2;
            settled = true;
        }
    }
    if (!settled && x1 < cx1) {
        int64_t t = dy2 * (cx1 - x1);
        ys = y1 + t / dx2;
        int64_t rem = t % dx2;
        if (ys > cy2 || (ys == cy2 && rem >= dx)) return false;
        xs = cx1;
        e += rem;
        if (rem >= dx) ++ys, e -= dx2;
    }
    bool endClipped = false;
    if (y2 > cy2) {
        int64_t t = dx2 * (cy2 - y1) + dx;
        term = x1 + t / dy2;
        if (t % dy2 == 0) --term;
        endClipped = true;
    }
    if (term > cx2) term = cx2, endClipped = true;
    ++term;
    if (!L && !endClipped) --term;
    dx2 -= dy2;
    for (int64_t a = xs, b = ys; a < term; ++a) {
        int u = int(sx * a), v = int(sy * b);
        swapped ? plot(v, u) : plot(u, v);
        if (e < 0) {
            e += dy2;
        } else {
            ++b;
            e -= dx2;
        }
    }
    return true;
}

void TBitmap32::LineS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
    if (!FMeasuring) {
        int dx = X2 - X1, dy = Y2 - Y1;
        if (dx == 0 || dy == 0) {
            if (dx == 0 && dy != 0)
                VertLineS(X1, dy > 0 ? Y1 : Y2 + 1, dy > 0 ? Y2 - 1 : Y1, Value);
            if (dy == 0 && dx != 0)
                HorzLineS(dx > 0 ? X1 : X2 + 1, Y1, dx > 0 ? X2 - 1 : X1, Value);
            if (L) SetPixelS(X2, Y2, Value);
            return Changed();
        }
        if (!ClippedLine(X1, Y1, X2, Y2, L, [&](int x, int y) { SetPixel(x, y, Value); })) return;
    }
    Changed({X1, Y1, X2, Y2}, kLineReport);
}

void TBitmap32::LineTS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
    if (!FMeasuring) {
        int dx = X2 - X1, dy = Y2 - Y1;
        if (dx == 0 || dy == 0) {
            if (dx == 0 && dy != 0)
                VertLineTS(X1, dy > 0 ? Y1 : Y2 + 1, dy > 0 ? Y2 - 1 : Y1, Value);
            if (dy == 0 && dx != 0)
                HorzLineTS(dx > 0 ? X1 : X2 + 1, Y1, dx > 0 ? X2 - 1 : X1, Value);
            if (L) SetPixelTS(X2, Y2, Value);
            return Changed();
        }
        TBlendMem blend = BLEND_MEM[FCombineMode];
        bool drawn =
            ClippedLine(X1, Y1, X2, Y2, L, [&](int x, int y) { blend(Value, *GetPixelPtr(x, y)); });
        EMMS();
        if (!drawn) return;
    }
    Changed({X1, Y1, X2, Y2}, kLineReport);
}

void TBitmap32::LineToS(int X, int Y) {
    LineS(FPenPos.X, FPenPos.Y, X, Y, FPenColor);
    FPenPos = {X, Y};
}

void TBitmap32::LineToTS(int X, int Y) {
    LineTS(FPenPos.X, FPenPos.Y, X, Y, FPenColor);
    FPenPos = {X, Y};
}

bool ClipLine(int& X1, int& Y1, int& X2, int& Y2, int MinX, int MinY, int MaxX, int MaxY) {
    auto code = [&](int x, int y) {
        return (x < MinX ? 1 : 0) | (x > MaxX ? 2 : 0) | (y < MinY ? 4 : 0) | (y > MaxY ? 8 : 0);
    };
    int c1 = code(X1, Y1), c2 = code(X2, Y2);
    if ((c1 | c2) == 0) return true;
    if (c1 & c2) return false;
    auto xBits = [&](int x) { return (x < MinX ? 1 : 0) | (x > MaxX ? 2 : 0); };
    if (c1 & 12) {
        int y = Y1 > MaxY ? MaxY : MinY;
        X1 += MulDiv(y - Y1, X2 - X1, Y2 - Y1);
        Y1 = y;
        c1 = xBits(X1);
    }
    if (c2 & 12) {
        int y = (c2 & 8) ? MaxY : MinY;
        X2 += MulDiv(y - Y2, X2 - X1, Y2 - Y1);
        Y2 = y;
        c2 = xBits(X2);
    }
    if (c1 & c2) return false;
    if ((c1 | c2) == 0) return true;
    if (c1) {
        int x = c1 == 1 ? MinX : MaxX;
        Y1 += MulDiv(x - X1, Y2 - Y1, X2 - X1);
        X1 = x;
    }
    if (c2) {
        int x = c2 == 1 ? MinX : MaxX;
        Y2 += MulDiv(x - X2, Y2 - Y1, X2 - X1);
        X2 = x;
    }
    return true;
}

// Points 1 pixel apart from (X1, Y1) toward (X2, Y2), spread over their four
// neighbours (clipped or not), then a last point between the last full one
// and the end, its alpha scaled by the part of a pixel left.
void TBitmap32::SubPixelLine(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, TColor32 Value, bool L,
                             bool Clipped, bool Stipple) {
    int64_t dx = int64_t(X2) - X1, dy = int64_t(Y2) - Y1;
    int64_t x = int64_t(X1) + 127, y = int64_t(Y1) + 127;
    int64_t n = int64_t(std::nearbyint(std::hypot(double(dx), double(dy))));
    if (L) n += 65536;
    if (n <= 255) return;
    auto put = [&](int64_t px, int64_t py, TColor32 c) {
        if (Clipped)
            SET_TS256(int(px), int(py), c);
        else
            SET_T256(int(px), int(py), c);
        EMMS();
    };
    int64_t k = n / 65536;
    if (k > 0) {
        if (Stipple) {
            dx = int64_t(std::nearbyint(double(dx) / double(n) * 65536.0));
            dy = int64_t(std::nearbyint(double(dy) / double(n) * 65536.0));
        } else {
            float step = 65536.0f / float(n);
            dx = int64_t(std::nearbyint(double(dx) * double(step)));
            dy = int64_t(std::nearbyint(double(dy) * double(step)));
        }
        for (int64_t i = 0; i < k; ++i, x += dx, y += dy)
            put(x >> 8, y >> 8, Stipple ? GetStippleColor() : Value);
    }
    TColor32 c = Stipple ? GetStippleColor() : Value;
    uint32_t r = uint32_t(n - k * 65536);
    c = (c & 0x00FFFFFF) | (((c >> 24) * r << 8) & 0xFF000000);
    put((x + X2 + 127 - dx) >> 9, (y + Y2 + 127 - dy) >> 9, c);
}

void TBitmap32::LineX(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, TColor32 Value, bool L) {
    SubPixelLine(X1, Y1, X2, Y2, Value, L, false, false);
    Changed(MakeRect(TFixedRect{X1, Y1, X2, Y2}, rrClosest), kLineReport);
}

void TBitmap32::LineF(float X1, float Y1, float X2, float Y2, TColor32 Value, bool L) {
    LineX(Fixed(X1), Fixed(Y1), Fixed(X2), Fixed(Y2), Value, L);
}

void TBitmap32::LineXP(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, bool L) {
    SubPixelLine(X1, Y1, X2, Y2, 0, L, false, true);
    Changed(MakeRect(TFixedRect{X1, Y1, X2, Y2}, rrClosest), kLineReport);
}

void TBitmap32::LineFP(float X1, float Y1, float X2, float Y2, bool L) {
    LineXP(Fixed(X1), Fixed(Y1), Fixed(X2), Fixed(Y2), L);
}

namespace {

float FixedLength(int64_t X1, int64_t Y1, int64_t X2, int64_t Y2) {
    return float(std::hypot(double(X2 - X1), double(Y2 - Y1)) / 65536.0);
}

} // namespace

void TBitmap32::LineXSClipped(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, TColor32 Value, bool L,
                              bool Stipple) {
    TFixedRect report{X1, Y1, X2, Y2};
    if (!FMeasuring) {
        const TFixedRect& f = FFixedClipRect;
        int ox1 = X1, oy1 = Y1, ox2 = X2, oy2 = Y2;
        if (!ClipLine(X1, Y1, X2, Y2, f.Left - 65536, f.Top - 65536, f.Right, f.Bottom)) {
            if (Stipple) AdvanceStippleCounter(FixedLength(ox1, oy1, ox2, oy2) - (L ? 1 : 0));
            return;
        }
        bool startCut = X1 != ox1 || Y1 != oy1, endCut = X2 != ox2 || Y2 != oy2;
        bool origL = L;
        if (endCut) L = true;
        auto inside = [&](TFixed x, TFixed y) {
            return f.Left < x && x < f.Right - 131072 && f.Top < y && y < f.Bottom - 131072;
        };
        if (inside(X1, Y1) && inside(X2, Y2)) {
            if (Stipple)
                LineXP(X1, Y1, X2, Y2, L);
            else
                LineX(X1, Y1, X2, Y2, Value, L);
            return;
        }
        if (Stipple && startCut) AdvanceStippleCounter(FixedLength(ox1, oy1, X1, Y1));
        SubPixelLine(X1, Y1, X2, Y2, Value, L, true, Stipple);
        if (Stipple && endCut)
            AdvanceStippleCounter(FixedLength(X2, Y2, ox2, oy2) - (origL ? 1 : 0));
        report = {X1, Y1, X2, Y2};
    }
    Changed(MakeRect(report, rrClosest), kLineReport);
}

void TBitmap32::LineXS(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, TColor32 Value, bool L) {
    LineXSClipped(X1, Y1, X2, Y2, Value, L, false);
}

void TBitmap32::LineFS(float X1, float Y1, float X2, float Y2, TColor32 Value, bool L) {
    LineXS(Fixed(X1), Fixed(Y1), Fixed(X2), Fixed(Y2), Value, L);
}

void TBitmap32::LineXSP(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, bool L) {
    LineXSClipped(X1, Y1, X2, Y2, 0, L, true);
}

void TBitmap32::LineFSP(float X1, float Y1, float X2, float Y2, bool L) {
    LineXSP(Fixed(X1), Fixed(Y1), Fixed(X2), Fixed(Y2), L);
}

void TBitmap32::MoveToF(float X, float Y) { FFixedPenPos = {Fixed(X), Fixed(Y)}; }

void TBitmap32::LineToXS(TFixed X, TFixed Y) {
    LineXS(FFixedPenPos.X, FFixedPenPos.Y, X, Y, FPenColor);
    FFixedPenPos = {X, Y};
}

void TBitmap32::LineToFS(float X, float Y) { LineToXS(Fixed(X), Fixed(Y)); }

void TBitmap32::LineToXSP(TFixed X, TFixed Y) {
    LineXSP(FFixedPenPos.X, FFixedPenPos.Y, X, Y);
    FFixedPenPos = {X, Y};
}

void TBitmap32::LineToFSP(float X, float Y) { LineToXSP(Fixed(X), Fixed(Y)); }

// A stippled run: the counter moves over the pixels left out by the clip as
// if they had been drawn.
void TBitmap32::HorzLineTSP(int X1, int Y, int X2) {
    if (FMeasuring) return Changed({X1, Y, X2, Y + 1});
    if (Empty()) return;
    const TRect& c = FClipRect;
    if (Y < c.Top || Y >= c.Bottom || (X1 < c.Left && X2 < c.Left) ||
        (X1 >= c.Right && X2 >= c.Right)) {
        AdvanceStippleCounter(float(std::abs(int64_t(X2) - X1) + 1));
        return;
    }
    if (X1 < c.Left) {
        AdvanceStippleCounter(float(c.Left - X1));
        X1 = c.Left;
    } else if (X1 >= c.Right) {
        AdvanceStippleCounter(float(X1 - c.Right + 1));
        X1 = c.Right - 1;
    }
    int n = 0;
    if (X2 < c.Left) {
        n = c.Left - X2, X2 = c.Left;
    } else if (X2 >= c.Right) {
        n = X2 - c.Right + 1, X2 = c.Right - 1;
    }
    int step = X2 >= X1 ? 1 : -1;
    for (int x = X1;; x += step) {
        SetPixelT(x, Y, GetStippleColor());
        if (x == X2) break;
    }
    Changed({X1, Y, X2, Y + 1});
    if (n >= 1) AdvanceStippleCounter(float(n));
}

void TBitmap32::VertLineTSP(int X, int Y1, int Y2) {
    if (FMeasuring) return Changed({X, Y1, X + 1, Y2});
    if (Empty()) return;
    const TRect& c = FClipRect;
    if (X < c.Left || X >= c.Right || (Y1 < c.Top && Y2 < c.Top) ||
        (Y1 >= c.Bottom && Y2 >= c.Bottom)) {
        AdvanceStippleCounter(float(std::abs(int64_t(Y2) - Y1) + 1));
        return;
    }
    if (Y1 < c.Top) {
        AdvanceStippleCounter(float(c.Top - Y1));
        Y1 = c.Top;
    } else if (Y1 >= c.Bottom) {
        AdvanceStippleCounter(float(Y1 - c.Bottom + 1));
        Y1 = c.Bottom - 1;
    }
    int n = 0;
    if (Y2 < c.Top) {
        n = c.Top - Y2, Y2 = c.Top;
    } else if (Y2 >= c.Bottom) {
        n = Y2 - c.Bottom + 1, Y2 = c.Bottom - 1;
    }
    int step = Y2 >= Y1 ? 1 : -1;
    for (int y = Y1;; y += step) {
        SetPixelT(X, y, GetStippleColor());
        if (y == Y2) break;
    }
    Changed({X, Y1, X + 1, Y2});
    if (n >= 1) AdvanceStippleCounter(float(n));
}
