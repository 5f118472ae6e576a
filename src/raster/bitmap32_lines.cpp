// TBitmap32's runs and lines.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "raster/bitmap32.h"
#include "raster/lowlevel.h"

namespace {

// Draws horizontal, vertical and sloped lines into a TBitmap32: plain, blended, spread over
// neighbouring pixels, or coloured by the stipple counter. The unclipped methods write straight to
// the pixels and need coordinates inside the bitmap; the clipping ones first cut the run or line
// to the clip rectangle. While FMeasuring is set, the clipping methods draw nothing and only hand
// their uncut extent to Changed. Whole-pixel lines run through PlainLine or ClippedLine,
// fixed-point ones through SubPixelLine, and the float forms convert and forward. Pen positions
// and the stipple counter carry over between calls, so call order affects the result.
constexpr uint32_t kLineReport = AREAINFO_LINE + 2;

__extension__ typedef __int128 TInt128;

// A x B / C rounded to nearest, halves away from zero, as MulDiv rounds; C is
// not 0 and the quotient fits 64 bits.
int64_t MulDivRound(int64_t A, int64_t B, int64_t C) {
    // The product needs 128 bits because two 64-bit factors can exceed 64. Signs are removed
    // before dividing so that the remainder test rounds both directions alike: 7 x 1 / 2 leaves
    // remainder 1, 2 x 1 >= 2 raises 3 to 4, and -7 gives -4.
    TInt128 p = TInt128{A} * B, c = C;
    bool negative = (p < 0) != (c < 0);
    if (p < 0) p = -p;
    if (c < 0) c = -c;
    TInt128 q = p / c;
    if (2 * (p % c) >= c) ++q;
    return int64_t(negative ? -q : q);
}

// Bresenham from (X1, Y1): the major axis steps every pixel, the minor one
// when the error reaches the major extent; the end point only when L.
template <class Plot> void PlainLine(int X1, int Y1, int X2, int Y2, bool L, Plot plot) {
    int dx = X2 - X1, dy = Y2 - Y1;
    int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    dx = std::abs(dx);
    dy = std::abs(dy);
    int x = X1, y = Y1;
    if (dx > dy) {
        // Starting at half the major extent centres the minor steps. From (0,0) to (5,2), e runs
        // 2, 4, 6 and wraps to 1, so y steps after the second pixel, and again after the fourth;
        // the pixels are (0,0), (1,0), (2,1), (3,1), (4,2).
        int e = dx / 2;
        for (int i = 0; i < dx; ++i) {
            plot(x, y);
            x += sx;
            e += dy;
            if (e >= dx) y += sy, e -= dx;
        }
    } else {
        // Diagonals and single points come here too. With dx equal to dy the error reaches dy at
        // each step, so both axes move together; with both zero the loop does not run and only L
        // can plot the point.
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
    // X2 is inclusive, hence the + 1, and a reversed run draws nothing. There is no bounds check,
    // so the whole run has to lie in row Y of the bitmap.
    if (X2 >= X1) FillLongword(GetPixelPtr(X1, Y), X2 - X1 + 1, Value);
}

void TBitmap32::HorzLineS(int X1, int Y, int X2, TColor32 Value) {
    if (FMeasuring) return Changed({X1, Y, X2, Y + 1});
    if (Y < FClipRect.Top || Y >= FClipRect.Bottom) return;
    // TestClip must leave X1 and X2 within the clip columns, because HorzLine writes from them
    // unchecked and Changed reports them.
    if (!TestClip(X1, X2, FClipRect.Left, FClipRect.Right)) return;
    HorzLine(X1, Y, X2, Value);
    Changed({X1, Y, X2, Y + 1});
}

void TBitmap32::HorzLineT(int X1, int Y, int X2, TColor32 Value) {
    // A reversed run leaves before a pixel address is formed from X1.
    if (X2 < X1) return;
    TBlendMem blend = BLEND_MEM[FCombineMode];
    for (TColor32* p = GetPixelPtr(X1, Y); X1 <= X2; ++X1, ++p)
        blend(Value, *p);
    // One EMMS after the whole run is enough, since nothing but blends happens inside the loop.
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
    // Both ends are inclusive, and Y1 > Y2 draws nothing. Consecutive pixels are a row apart, so
    // this cannot use one fill as HorzLine does.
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
    // No clipping happens on this path: each plotted pixel goes directly to SetPixel, so both end
    // points must be inside the bitmap.
    PlainLine(X1, Y1, X2, Y2, L, [&](int x, int y) { SetPixel(x, y, Value); });
    Changed({X1, Y1, X2, Y2}, kLineReport);
}

void TBitmap32::LineT(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
    TBlendMem blend = BLEND_MEM[FCombineMode];
    PlainLine(X1, Y1, X2, Y2, L, [&](int x, int y) { blend(Value, *GetPixelPtr(x, y)); });
    EMMS();
    Changed({X1, Y1, X2, Y2}, kLineReport);
}

namespace {

// A line turned to run right and down, with the larger extent along the
// first axis: the clip edges turn with it, Point turns a pixel back.
struct TOrientedLine {
    // Everything is held in 64 bits so that negating a coordinate or subtracting two far-apart int
    // ends cannot overflow. After Orient, dx >= dy >= 0, and cx1..cx2 and cy1..cy2 are inclusive
    // edges in the turned axes.
    int64_t x1, y1, x2, y2, dx, dy, cx1, cx2, cy1, cy2;
    int sx = 1, sy = 1;
    bool swapped = false;

    // False when the line lies wholly beside the clip rectangle.
    bool Orient(int X1, int Y1, int X2, int Y2, const TRect& Clip) {
        cx1 = Clip.Left, cx2 = Clip.Right - 1, cy1 = Clip.Top, cy2 = Clip.Bottom - 1;
        x1 = X1, y1 = Y1, x2 = X2, y2 = Y2, dx = x2 - x1, dy = y2 - y1;
        if (!Turn(x1, x2, dx, cx1, cx2, sx) || !Turn(y1, y2, dy, cy1, cy2, sy)) return false;
        // The signs are swapped along with the coordinates, so sx stays with the first axis
        // whichever real axis that is. A diagonal is not swapped.
        swapped = dx < dy;
        if (swapped) {
            std::swap(x1, y1), std::swap(x2, y2), std::swap(dx, dy);
            std::swap(cx1, cy1), std::swap(cx2, cy2), std::swap(sx, sy);
        }
        return true;
    }
    static bool Turn(int64_t& A1, int64_t& A2, int64_t& D, int64_t& C1, int64_t& C2, int& S) {
        // A rising axis needs no turning, only the overlap test. A zero extent falls through to
        // the mirrored case, which is harmless because Point undoes the sign.
        if (D > 0) return !(A1 > C2 || A2 < C1);
        if (A2 > C2 || A1 < C1) return false;
        // Mirroring negates both the line and the edges, and the edges trade places to stay in
        // ascending order. A run from 9 to 2 against edges 0..5 becomes -9 to -2 against -5..0,
        // with D = 7.
        S = -1, A1 = -A1, A2 = -A2, D = -D;
        std::swap(C1, C2), C1 = -C1, C2 = -C2;
        return true;
    }
    std::pair<int, int> Point(int64_t A, int64_t B) const {
        // Signs are undone before the axes are exchanged, the reverse of the order in Orient,
        // because sx and sy belong to the turned axes.
        int u = int(sx * A), v = int(sy * B);
        return swapped ? std::pair{v, u} : std::pair{u, v};
    }
};

} // namespace

// The clipped Bresenham: the line is turned to run right and down with the
// larger extent along the first axis, its first and last pixels inside the
// clip rectangle are found with the same error arithmetic as the plain line,
// and only those in between are plotted.
template <class Plot>
bool TBitmap32::ClippedLine(int X1, int Y1, int X2, int Y2, bool L, Plot plot) {
    // Both extents must be nonzero, as dy2 is a divisor below; LineS and LineTS send axis-parallel
    // lines elsewhere. A false result means nothing was plotted, and those callers then skip their
    // report.
    TOrientedLine o;
    if (!o.Orient(X1, Y1, X2, Y2, FClipRect)) return false;
    int64_t x1 = o.x1, y1 = o.y1, x2 = o.x2, y2 = o.y2, dx = o.dx, dy = o.dy;
    int64_t cx1 = o.cx1, cx2 = o.cx2, cy1 = o.cy1, cy2 = o.cy2;
    int64_t dx2 = 2 * dx, dy2 = 2 * dy, xs = x1, ys = y1, e = dy2 - dx, term = x2;
    bool settled = false;
    if (y1 < cy1) {
        // Finds the first column on the top clipped row: the plain loop reaches row k at the first
        // offset a with 2·dy·a >= 2·dx·k - dx. For (0,0) to (10,4) with the top edge at 2, t = 30
        // and 30 / 8 leaves 3 remainder 6, so xs becomes 4.
        TInt128 t = TInt128{dx2} * (cy1 - y1) - dx;
        if (x1 + t / dy2 > cx2) return false;
        xs = int64_t(x1 + t / dy2);
        int64_t rem = int64_t(t % dy2);
        // If the row is entered left of the clip, xs and e are not settled here; the left-edge
        // step below recomputes the start from the line's own beginning.
        if (xs >= cx1) {
            ys = cy1;
            // Sets e to what the unclipped loop would hold at this pixel, so the clipped line
            // covers the same pixels. In the example above, -2 - (6 + 10) + 8 = -10.
            e -= rem + dx;
            if (rem > 0) ++xs, e += dy2;
            settled = true;
        }
    }
    if (!settled && x1 < cx1) {
        // Finds the row at the left clip edge; a remainder of at least dx means the line has
        // already rounded to the next row. For the same line with the edge at column 3, t = 24
        // gives row 1 remainder 4, and e = -2 + 4 = 2.
        TInt128 t = TInt128{dy2} * (cx1 - x1);
        ys = int64_t(y1 + t / dx2);
        int64_t rem = int64_t(t % dx2);
        if (ys > cy2 || (ys == cy2 && rem >= dx)) return false;
        xs = cx1;
        e += rem;
        if (rem >= dx) ++ys, e -= dx2;
    }
    bool endClipped = false;
    if (y2 > cy2) {
        // Finds the last column still on the bottom clipped row. With the bottom edge at 2 in the
        // same example, t = 50 and 50 / 8 gives column 6. An exact division lands on the first
        // column of the next row, so one is taken off.
        TInt128 t = TInt128{dx2} * (cy2 - y1) + dx;
        term = int64_t(x1 + t / dy2);
        if (t % dy2 == 0) --term;
        endClipped = true;
    }
    if (term > cx2) term = cx2, endClipped = true;
    // The limit becomes exclusive. Without L the last column is dropped only if it is the line's
    // real end; where the clip cut the line, that pixel is an inner one and must be drawn.
    ++term;
    if (!L && !endClipped) --term;
    // Lets the loop do a minor step and a major step with one subtraction. It has to follow the
    // divisions above, which need the full 2·dx.
    dx2 -= dy2;
    for (int64_t a = xs, b = ys; a < term; ++a) {
        auto [px, py] = o.Point(a, b);
        plot(px, py);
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
        int64_t dx = int64_t{X2} - X1, dy = int64_t{Y2} - Y1;
        // Axis-parallel lines become runs that leave out the end point, which L then adds
        // separately. From X1 = 5 to X2 = 2 the run is 3..5 and pixel 2 is drawn only with L. If
        // both extents are zero, only that last step can draw.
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
        int64_t dx = int64_t{X2} - X1, dy = int64_t{Y2} - Y1;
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
        // EMMS comes before the early return because it is needed whether or not pixels were
        // blended.
        EMMS();
        if (!drawn) return;
    }
    Changed({X1, Y1, X2, Y2}, kLineReport);
}

void TBitmap32::LineToS(int X, int Y) {
    LineS(FPenPos.X, FPenPos.Y, X, Y, FPenColor);
    // The pen moves to the requested point, not the clipped one, so the next segment starts where
    // this one was meant to end.
    FPenPos = {X, Y};
}

void TBitmap32::LineToTS(int X, int Y) {
    LineTS(FPenPos.X, FPenPos.Y, X, Y, FPenColor);
    FPenPos = {X, Y};
}

// In 64 bits with a 128-bit product: the differences of far end points (a
// line of fixed-point ends more than 32,768 pixels long) would overflow 32
// bits. The moved ends lie between the old ones, so they fit again.
bool ClipLine(int& X1, int& Y1, int& X2, int& Y2, int MinX, int MinY, int MaxX, int MaxY) {
    int64_t x1 = X1, y1 = Y1, x2 = X2, y2 = Y2;
    // One bit per side: 1 left, 2 right, 4 above, 8 below, with limits inclusive. A shared bit
    // puts both ends beyond the same side. The references are written only on success, so a
    // rejected line keeps its coordinates.
    auto code = [&](int64_t x, int64_t y) {
        return (x < MinX ? 1 : 0) | (x > MaxX ? 2 : 0) | (y < MinY ? 4 : 0) | (y > MaxY ? 8 : 0);
    };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    if ((c1 | c2) == 0) return true;
    if (c1 & c2) return false;
    auto xBits = [&](int64_t x) { return (x < MinX ? 1 : 0) | (x > MaxX ? 2 : 0); };
    // Rows are cut before columns, after which c1 and c2 hold only column bits. From (0,0) to
    // (10,5) in 2..8 by 1..4, the first end moves to (2,1) and the second to (8,4).
    if (c1 & 12) {
        int64_t y = y1 > MaxY ? MaxY : MinY;
        x1 += MulDivRound(y - y1, x2 - x1, y2 - y1);
        y1 = y;
        c1 = xBits(x1);
    }
    if (c2 & 12) {
        int64_t y = (c2 & 8) ? MaxY : MinY;
        x2 += MulDivRound(y - y2, x2 - x1, y2 - y1);
        y2 = y;
        c2 = xBits(x2);
    }
    // Cutting the rows can move both ends beyond the same side, so the test is repeated. Passing
    // it also means that an end still outside has a different x from the other, which keeps the
    // divisions below from hitting zero.
    if (c1 & c2) return false;
    if (c1) {
        int64_t x = c1 == 1 ? MinX : MaxX;
        y1 += MulDivRound(x - x1, y2 - y1, x2 - x1);
        x1 = x;
    }
    if (c2) {
        int64_t x = c2 == 1 ? MinX : MaxX;
        y2 += MulDivRound(x - x2, y2 - y1, x2 - x1);
        x2 = x;
    }
    X1 = int(x1), Y1 = int(y1), X2 = int(x2), Y2 = int(y2);
    return true;
}

// Points 1 pixel apart from (X1, Y1) toward (X2, Y2), spread over their four
// neighbours (clipped or not), then a last point between the last full one
// and the end, its alpha scaled by the part of a pixel left.
void TBitmap32::SubPixelLine(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, TColor32 Value, bool L,
                             bool Clipped, bool Stipple) {
    int64_t dx = int64_t(X2) - X1, dy = int64_t(Y2) - Y1;
    // The added 127 rounds the later shift by 8, which turns 16.16 positions into the 24.8 ones
    // that put takes.
    int64_t x = int64_t(X1) + 127, y = int64_t(Y1) + 127;
    int64_t n = int64_t(std::nearbyint(std::hypot(double(dx), double(dy))));
    if (L) n += 65536;
    // A length below 256/65536 of a pixel draws nothing and takes no stipple colour.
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
            // Turns the full extent into one step. For a 3 by 4 pixel line without L, n is 5
            // pixels and the step is 0.6 by 0.8, or 39322 by 52429. The plain branch goes through
            // a single-precision factor, so the two branches can round differently and are not
            // interchangeable.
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
    // The remainder r scales alpha in 1/65536: alpha 200 with r = 32768 becomes 100. The product
    // stays below 2^24, so the shift by 8 fits 32 bits.
    uint32_t r = uint32_t(n - k * 65536);
    c = (c & 0x00FFFFFF) | (((c >> 24) * r << 8) & 0xFF000000);
    // x is already one step past the last full point, so dx is taken back before averaging with
    // X2; the shift by 9 halves the sum and converts to 24.8. When no full step was made, dx is
    // still the whole extent and the point falls on the start.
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
    // The colour 0 is a placeholder: with Stipple set, SubPixelLine takes each colour from
    // GetStippleColor.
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
        // The area is one pixel wider at the left and top because a point there still spreads onto
        // the first clipped column or row.
        if (!ClipLine(X1, Y1, X2, Y2, f.Left - 65536, f.Top - 65536, f.Right, f.Bottom)) {
            if (Stipple) AdvanceStippleCounter(FixedLength(ox1, oy1, ox2, oy2) - (L ? 1 : 0));
            return;
        }
        bool startCut = X1 != ox1 || Y1 != oy1, endCut = X2 != ox2 || Y2 != oy2;
        bool origL = L;
        // A cut end is not the line's real end, so the drawing must include it.
        if (endCut) L = true;
        auto inside = [&](TFixed x, TFixed y) {
            // The two-pixel margin at the right and bottom leaves room for the neighbours each
            // point spreads to, so the unclipped routines can be used. An end that was cut lies on
            // the border of the widened area and fails this test, so no counter correction is
            // needed on this path.
            return f.Left < x && x < f.Right - 131072 && f.Top < y && y < f.Bottom - 131072;
        };
        if (inside(X1, Y1) && inside(X2, Y2)) {
            if (Stipple)
                LineXP(X1, Y1, X2, Y2, L);
            else
                LineX(X1, Y1, X2, Y2, Value, L);
            return;
        }
        // The counter must pass over the cut-off start before drawing, and over the cut-off end
        // only afterwards, to keep the pattern in phase.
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

// This pen is separate from FPenPos: the fixed-point and float LineTo methods use it, while
// LineToS, LineToTS and LineToAS use the integer one.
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
        // Counts pixels with both ends included, in 64 bits so that far-apart ends cannot overflow
        // the difference.
        AdvanceStippleCounter(float(std::abs(int64_t(X2) - X1) + 1));
        return;
    }
    // X1 may lie right of X2, and the pattern runs from X1, so either edge can cut the start. With
    // clip columns 0..9 and a run from -3 to 12, the counter skips 3, ten pixels are drawn, and n
    // = 3 remains: 16 in all.
    if (X1 < c.Left) {
        AdvanceStippleCounter(float(int64_t{c.Left} - X1));
        X1 = c.Left;
    } else if (X1 >= c.Right) {
        AdvanceStippleCounter(float(int64_t{X1} - c.Right + 1));
        X1 = c.Right - 1;
    }
    int64_t n = 0;
    if (X2 < c.Left) {
        n = int64_t{c.Left} - X2, X2 = c.Left;
    } else if (X2 >= c.Right) {
        n = int64_t{X2} - c.Right + 1, X2 = c.Right - 1;
    }
    int step = X2 >= X1 ? 1 : -1;
    // Testing for X2 after drawing serves both directions and draws at least one pixel, which is
    // valid since both ends were brought inside the clip.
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
        AdvanceStippleCounter(float(int64_t{c.Top} - Y1));
        Y1 = c.Top;
    } else if (Y1 >= c.Bottom) {
        AdvanceStippleCounter(float(int64_t{Y1} - c.Bottom + 1));
        Y1 = c.Bottom - 1;
    }
    // n holds the pixels cut from the far end until the visible ones have taken their colours;
    // advancing earlier would shift the pattern.
    int64_t n = 0;
    if (Y2 < c.Top) {
        n = int64_t{c.Top} - Y2, Y2 = c.Top;
    } else if (Y2 >= c.Bottom) {
        n = int64_t{Y2} - c.Bottom + 1, Y2 = c.Bottom - 1;
    }
    int step = Y2 >= Y1 ? 1 : -1;
    for (int y = Y1;; y += step) {
        SetPixelT(X, y, GetStippleColor());
        if (y == Y2) break;
    }
    Changed({X, Y1, X + 1, Y2});
    if (n >= 1) AdvanceStippleCounter(float(n));
}

namespace {

// The 16-bit error step of an anti-aliased line: Minor / Major in 1/65536,
// at least 1 (a line more than 65,536 times longer than its minor extent
// would otherwise never move and, clipped, divide by zero); 65536 (a
// diagonal) wraps to 0 and steps the minor axis every pixel.
uint32_t ErrorStep(int64_t Minor, int64_t Major) {
    return uint32_t(std::max<int64_t>(1, Minor * 65536 / Major)) & 0xFFFF;
}

// B must be positive. Integer division truncates toward zero, which is already the ceiling for
// negative A: 7 / 2 gives 4 and -7 / 2 gives -3.
int64_t CeilDiv(int64_t A, int64_t B) { return A >= 0 ? (A + B - 1) / B : -(-A / B); }

} // namespace

void TBitmap32::LineA(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
    if (X1 == X2 || Y1 == Y2) return LineT(X1, Y1, X2, Y2, Value, L);
    int sx = X2 > X1 ? 1 : -1, sy = Y2 > Y1 ? 1 : -1;
    int dx = std::abs(X2 - X1), dy = std::abs(Y2 - Y1);
    TBlendMemEx blend = BLEND_MEM_EX[FCombineMode];
    // The start pixel gets full colour here, and the loop steps before it draws, so it begins with
    // the second pixel.
    BLEND_MEM[FCombineMode](Value, *GetPixelPtr(X1, Y1));
    bool yMajor = dy > dx;
    int major = yMajor ? dy : dx;
    uint32_t ea = ErrorStep(yMajor ? dx : dy, major), ec = 0;
    if (!L) --major;
    int x = X1, y = Y1;
    for (int i = 0; i < major; ++i) {
        uint32_t t = ec;
        ec = (ec + ea) & 0xFFFF;
        // A sum that wraps past 65536 moves the minor axis. For 8 by 3, ea = 24576 and ec runs
        // 24576, 49152, 8192, so the third step moves y. The equality covers a diagonal, where ea
        // is 0 and each step must move.
        if (ec <= t) (yMajor ? x : y) += yMajor ? sx : sy;
        (yMajor ? y : x) += yMajor ? sy : sx;
        // The top eight bits split the colour between the two pixels: 24576 gives w = 96, so the
        // table is read at 159 for the near pixel and 96 for the far one. The far pixel is passed
        // to blend even at w = 0, so it must exist in the bitmap.
        uint32_t w = ec >> 8;
        blend(Value, *GetPixelPtr(x, y), GAMMA_TABLE[w ^ 255]);
        if (yMajor)
            blend(Value, *GetPixelPtr(x + sx, y), GAMMA_TABLE[w]);
        else
            blend(Value, *GetPixelPtr(x, y + sy), GAMMA_TABLE[w]);
    }
    EMMS();
    Changed({X1, Y1, X2, Y2}, kLineReport);
}

// The clipped anti-aliased line: pairs whose second pixel is the first one
// inside the clip are finished first, the last clipped row gets single
// pixels, and no pixel outside the clip rectangle is ever touched.
void TBitmap32::LineAS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L) {
    if (FMeasuring) return Changed({X1, Y1, X2, Y2}, kLineReport);
    if (FClipRect.Width() <= 0 || FClipRect.Height() <= 0) return;
    int64_t dx = int64_t(X2) - X1, dy = int64_t(Y2) - Y1;
    // Taking diagonals out here, single points included, keeps ea from wrapping to 0, which
    // matters because it is a divisor below.
    if (std::abs(dx) == std::abs(dy)) return LineTS(X1, Y1, X2, Y2, Value, L);
    if (dx == 0 || dy == 0) {
        if (dy == 0) HorzLineTS(dx > 0 ? X1 : X2 + 1, Y1, dx > 0 ? X2 - 1 : X1, Value);
        if (dx == 0) VertLineTS(X1, dy > 0 ? Y1 : Y2 + 1, dy > 0 ? Y2 - 1 : Y1, Value);
        if (L) SetPixelTS(X2, Y2, Value);
        return;
    }
    TOrientedLine o;
    if (!o.Orient(X1, Y1, X2, Y2, FClipRect)) return;
    const int64_t cx1 = o.cx1, cx2 = o.cx2, cy1 = o.cy1, cy2 = o.cy2;
    TBlendMemEx blend = BLEND_MEM_EX[FCombineMode];
    auto put = [&](int64_t m, int64_t n, uint32_t w) {
        if (m < cx1 || m > cx2 || n < cy1 || n > cy2) return;
        auto [x, y] = o.Point(m, n);
        blend(Value, *GetPixelPtr(x, y), w);
    };
    const int64_t ea = ErrorStep(o.dy, o.dx);
    uint32_t ec = 0;
    int64_t m = o.x1, n = o.y1;
    bool settled = false, last = false;
    if (n < cy1) {
        int64_t rise = (cy1 - n) << 16;
        // s counts columns until the first pixel of a pair reaches the top clipped row, and run
        // counts those whose second pixel is already there. For 8 by 3 starting one row above, s =
        // 3 and run = 3, so columns 0 to 2 get single pixels.
        int64_t s = CeilDiv(rise, ea), run = s - CeilDiv(rise - 65536, ea);
        // The entry never passes the last pixel drawn: the end point's own
        // column only when L.
        int64_t mEntry = std::min(m + s, o.x2 + (L ? 1 : 0));
        // Pairs from first = M + S0 on have their second pixel on the first
        // clipped row.
        int64_t first = m + s - run;
        ec = uint32_t(((mEntry - m) * ea) & 0xFFFF);
        bool past = false;
        if (mEntry > cx2) {
            if (first > cx2) return;
            past = true;
        }
        // An entry left of the clip leaves m and n at the line's start, because the left-edge step
        // below computes from there.
        if (mEntry >= cx1 || past) {
            n = cy1;
            uint32_t t = (ec - ea) & 0xFFFF;
            int64_t start = SwapConstrain(int(std::clamp<int64_t>(first, INT32_MIN, INT32_MAX)),
                                          int(cx1), int(cx2));
            int64_t walk = mEntry;
            if (past) {
                // Winds the error back to the last clipped column, so the single pixels keep their
                // weights when the entry lies beyond the right edge.
                t = uint32_t(t - ea * (mEntry - cx2 - 1)) & 0xFFFF;
                walk = cx2 + 1;
            }
            // Walks backwards from the entry, lowering the error each time. In the 8 by 3 case t
            // runs 49152, 24576, 0 for columns 2, 1, 0.
            for (int64_t p = walk - 1; p >= start; --p, t = (t - ea) & 0xFFFF)
                put(p, cy1, GAMMA_TABLE[t >> 8]);
            EMMS();
            if (past) return Changed();
            m = mEntry;
            settled = true;
        }
    }
    if (!settled && m < cx1) {
        int64_t p = (cx1 - m) * ea;
        n += p >> 16;
        ec = uint32_t(p & 0xFFFF);
        m = cx1;
        if (n > cy2) return;
        last = n == cy2;
    }
    int64_t end = o.x2, tailEnd = 0;
    bool cut = false, tail = false;
    if (o.y2 > cy2) {
        int64_t q = (cy2 - o.y1) << 16;
        // The last column whose pair fits entirely above the bottom edge; an exact division would
        // already put the first pixel on the last row. For ea = 24576 and one row of room, end is
        // 2 and tailEnd is 6, so columns 3 to 5 get single pixels.
        end = o.x1 + q / ea - (q % ea == 0 ? 1 : 0);
        if (end < cx2) {
            tailEnd = std::min(o.x1 + CeilDiv(q + 65536, ea), cx2 + 1);
            tail = true;
        }
        cut = true;
    }
    if (end > cx2) end = cx2, cut = true;
    ++end;
    if (!last) {
        if (!L && !cut && !tail) --end;
        for (; m < end; ++m) {
            // Weights are read before stepping, unlike in LineA, so the start pixel gets its full
            // weight from ec = 0 without a separate blend.
            uint32_t w = ec >> 8;
            put(m, n, GAMMA_TABLE[w ^ 255]);
            put(m, n + 1, GAMMA_TABLE[w]);
            uint32_t before = ec;
            ec = (ec + uint32_t(ea)) & 0xFFFF;
            if (ec <= before) ++n;
        }
        EMMS();
    }
    if (tail) {
        for (; m < tailEnd; ++m, ec = (ec + uint32_t(ea)) & 0xFFFF)
            put(m, n, GAMMA_TABLE[(ec >> 8) ^ 255]);
        EMMS();
    }
    Changed({X1, Y1, X2, Y2}, kLineReport);
}

void TBitmap32::LineToAS(int X, int Y) {
    LineAS(FPenPos.X, FPenPos.Y, X, Y, FPenColor);
    FPenPos = {X, Y};
}
