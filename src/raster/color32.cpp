/*
 * Converts colours between packed, platform and HSL forms, and points and rectangles between
 * integer, 16.16 and float forms. Float results reach integers through RoundF or ToInt, which
 * saturate instead of overflowing. The rectangle operations are templates shared by the integer
 * and float overloads. The only state is the gamma table, filled during static initialisation and
 * replaced by later SetGamma calls.
 */
#include "raster/color32.h"

#include <algorithm>
#include <cmath>

// Holds zeros until the initialiser of kGammaSet runs, so a static initialiser in another source
// file may still read zeros.
uint8_t GAMMA_TABLE[256];

// Raises each level, scaled to 0..1, to the power Gamma. A positive Gamma keeps 0 and 255 fixed,
// and one below 1 lifts the levels between: with 0.7, level 128 becomes 157. Gamma must not be
// negative, because the power of level 0 would then be infinite.
void SetGamma(double Gamma) {
    for (int i = 0; i < 256; ++i)
        GAMMA_TABLE[i] = static_cast<uint8_t>(std::nearbyint(std::pow(i / 255.0, Gamma) * 255));
}

namespace {
// The gamma of every bitmap operation that reads between pixels.
const bool kGammaSet = (SetGamma(0.7), true);

// A whole double as an int: beyond the int range the nearest end, NaN 0.
int ToInt(double v) {
    // Only NaN differs from itself. This and the two range tests must precede the cast, which is
    // undefined for a value that does not fit an int.
    if (!(v == v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(v);
}

int RoundF(double v) { return ToInt(std::nearbyint(v)); }
} // namespace

TColor32 Color32(TColor WinColor) {
    auto c = static_cast<uint32_t>(ColorToRGB(WinColor));
    // ColorToRGB's result has red in the low byte, so red and blue trade places: 0x0000FF becomes
    // 0xFFFF0000.
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

TColor WinColor(TColor32 Color) {
    return static_cast<TColor>(((Color >> 16) & 0xFF) | (Color & 0xFF00) | ((Color & 0xFF) << 16));
}

TArrayOfColor32 ArrayOfColor32(std::initializer_list<TColor32> Colors) { return Colors; }

void Color32ToRGB(TColor32 Color, uint8_t& R, uint8_t& G, uint8_t& B) {
    R = RedComponent(Color);
    G = GreenComponent(Color);
    B = BlueComponent(Color);
}

void Color32ToRGBA(TColor32 Color, uint8_t& R, uint8_t& G, uint8_t& B, uint8_t& A) {
    Color32ToRGB(Color, R, G, B);
    A = AlphaComponent(Color);
}

TColor32Components Color32Components(bool R, bool G, bool B, bool A) {
    // The enum values serve as shift counts: R and A alone give 4 + 8 = 12.
    return static_cast<TColor32Components>((B << ccBlue) | (G << ccGreen) | (R << ccRed) |
                                           (A << ccAlpha));
}

int Intensity(TColor32 Color) {
    // The weights add up to 256, so the shift by 8 brings white back to exactly 255.
    return (RedComponent(Color) * 61 + GreenComponent(Color) * 174 + BlueComponent(Color) * 21) >>
           8;
}

TColor32 SetAlpha(TColor32 Color, int NewAlpha) {
    // Without the clamp, 256 would be shifted out of the word and turn an opaque request into
    // alpha 0.
    NewAlpha = std::clamp(NewAlpha, 0, 255);
    return (Color & 0x00FFFFFF) | (TColor32(NewAlpha) << 24);
}

namespace {

// Traces one channel round the hue circle: it climbs from M1 to M2 in the first sixth, stays at M2
// up to a half, falls back by two thirds and then rests at M1. Taking away the floor wraps Hue
// into one turn, so callers may pass H plus or minus a third.
float HueChannel(float M1, float M2, float Hue) {
    Hue = Hue - std::floor(Hue);
    if (6 * Hue < 1) return M1 + (M2 - M1) * Hue * 6;
    if (2 * Hue < 1) return M2;
    if (3 * Hue < 2) return M1 + (M2 - M1) * (2.0f / 3 - Hue) * 6;
    return M1;
}

} // namespace

TColor32 HSLtoRGB(float H, float S, float L) {
    if (S == 0) {
        auto v = static_cast<uint8_t>(RoundF(L * 255));
        return Color32(v, v, v);
    }
    // m2 is the highest channel value and m1 the lowest, placed evenly about L. H 0, S 1, L 0.5
    // gives m2 = 1 and m1 = 0, hence opaque red. S and L are expected in 0..1, since the cast to
    // uint8_t keeps only the low byte.
    float m2 = L <= 0.5f ? L * (1 + S) : L + S - L * S;
    float m1 = 2 * L - m2;
    auto channel = [&](float hue) {
        return static_cast<uint8_t>(RoundF(HueChannel(m1, m2, hue) * 255));
    };
    return Color32(channel(H + 1.0f / 3), channel(H), channel(H - 1.0f / 3));
}

void RGBtoHSL(TColor32 Color, float& H, float& S, float& L) {
    float r = RedComponent(Color) / 255.0f, g = GreenComponent(Color) / 255.0f,
          b = BlueComponent(Color) / 255.0f;
    float mx = std::max({r, g, b}), mn = std::min({r, g, b});
    L = (mx + mn) / 2;
    // Greys have no hue, and leaving here keeps the divisions below from dividing by zero.
    if (mx == mn) {
        H = S = 0;
        return;
    }
    float d = mx - mn;
    S = L < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
    if (mx == r)
        H = (g - b) / d;
    else if (mx == g)
        H = 2 + (b - r) / d;
    else
        H = 4 + (r - g) / d;
    H = H / 6;
    // Hue is negative when red is the maximum and blue exceeds green: magenta gives -1/6, stored
    // as 5/6.
    if (H < 0) H = H + 1;
}

TColor32 HSLtoRGB(int H, int S, int L) {
    // v is the highest channel and m the lowest. H x 6 splits into a sector (high bits) and a
    // position within it (low 8 bits), from which m1 rises and m2 falls. For H 85, S 255, L 127: v
    // = 253, m = 1, sector 1, position 254, f = 250, giving red 3, green 253, blue 1. The alpha
    // byte stays 0, unlike in the float form.
    int v = L <= 127 ? ((S + 256) * L) >> 8 : L + S - (L * S) / 255;
    if (v <= 0) return 0;
    int m = 2 * L - v;
    int h6 = H * 6;
    int f = ((v - m) * (h6 & 255)) >> 8;
    int m1 = m + f, m2 = v - f;
    auto rgb = [](int r, int g, int b) {
        return (TColor32(r & 255) << 16) | (TColor32(g & 255) << 8) | TColor32(b & 255);
    };
    switch (h6 >> 8) {
    case 0:
        return rgb(v, m1, m);
    case 1:
        return rgb(m2, v, m);
    case 2:
        return rgb(m, v, m1);
    case 3:
        return rgb(m, m2, v);
    case 4:
        return rgb(m1, m, v);
    case 5:
        return rgb(v, m, m2);
    default:
        return 0;
    }
}

void RGBtoHSL(TColor32 Color, uint8_t& H, uint8_t& S, uint8_t& L) {
    int r = RedComponent(Color), g = GreenComponent(Color), b = BlueComponent(Color);
    int mx = std::max({r, g, b}), mn = std::min({r, g, b});
    L = static_cast<uint8_t>((mx + mn) / 2);
    if (mx == mn) {
        H = S = 0;
        return;
    }
    int d = (mx - mn) * 255;
    S = static_cast<uint8_t>(L > 127 ? d / (510 - mx - mn) : d / (mx + mn));
    // d is now 1530 times the channel spread, so each quotient below is a channel difference over
    // the spread, times 42.5: a sixth of the 255-step circle to either side. Green and blue are
    // centred on 85 and 170. Red is tested first and wins ties.
    d *= 6;
    int h;
    if (r == mx)
        h = (g - b) * 65025 / d;
    else if (g == mx)
        h = (b - r) * 65025 / d + 85;
    else
        h = (r - g) * 65025 / d + 170;
    if (h < 0) h += 510;
    H = static_cast<uint8_t>(h);
}

// Saturates outside the 16.16 range, whereas the int overload wraps; 1.5 becomes 98304.
TFixed Fixed(float S) { return RoundF(double{S} * 65536); }

TPoint Point(const TFloatPoint& P) { return {RoundF(P.X), RoundF(P.Y)}; }
TPoint Point(const TFixedPoint& P) { return {FixedRound(P.X), FixedRound(P.Y)}; }
TFloatPoint FloatPoint(const TPoint& P) { return {float(P.X), float(P.Y)}; }
TFloatPoint FloatPoint(const TFixedPoint& P) { return {P.X / 65536.0f, P.Y / 65536.0f}; }
TFixedPoint FixedPoint(int X, int Y) { return {Fixed(X), Fixed(Y)}; }
TFixedPoint FixedPoint(float X, float Y) { return {Fixed(X), Fixed(Y)}; }
TFixedPoint FixedPoint(const TPoint& P) { return FixedPoint(P.X, P.Y); }
TFixedPoint FixedPoint(const TFloatPoint& P) { return FixedPoint(P.X, P.Y); }

TRect MakeRect(const TFloatRect& FR, TRectRounding Rounding) {
    auto fl = [](float v) { return ToInt(std::floor(v)); };
    auto ce = [](float v) { return ToInt(std::ceil(v)); };
    switch (Rounding) {
    case rrClosest:
        return {RoundF(FR.Left), RoundF(FR.Top), RoundF(FR.Right), RoundF(FR.Bottom)};
    case rrOutside:
        return {fl(FR.Left), fl(FR.Top), ce(FR.Right), ce(FR.Bottom)};
    case rrInside:
        break;
    }
    TRect r{ce(FR.Left), ce(FR.Top), fl(FR.Right), fl(FR.Bottom)};
    // A span lying between two pixel edges would come out inverted: 1.2 to 1.8 gives Left 2 and
    // Right 1, so Right is raised to 2 and the width is 0.
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    return r;
}

TRect MakeRect(const TFixedRect& FR, TRectRounding Rounding) {
    switch (Rounding) {
    case rrClosest:
        return {FixedRound(FR.Left), FixedRound(FR.Top), FixedRound(FR.Right),
                FixedRound(FR.Bottom)};
    case rrOutside:
        return {FixedFloor(FR.Left), FixedFloor(FR.Top), FixedCeil(FR.Right), FixedCeil(FR.Bottom)};
    case rrInside:
        break;
    }
    TRect r{FixedCeil(FR.Left), FixedCeil(FR.Top), FixedFloor(FR.Right), FixedFloor(FR.Bottom)};
    r.Right = std::max(r.Right, r.Left);
    r.Bottom = std::max(r.Bottom, r.Top);
    return r;
}

TFixedRect FixedRect(const TRect& R) {
    return {Fixed(R.Left), Fixed(R.Top), Fixed(R.Right), Fixed(R.Bottom)};
}
TFixedRect FixedRect(const TFloatRect& R) {
    return {Fixed(R.Left), Fixed(R.Top), Fixed(R.Right), Fixed(R.Bottom)};
}
TFloatRect FloatRect(const TRect& R) {
    return {float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)};
}
TFloatRect FloatRect(const TFixedRect& R) {
    return {R.Left / 65536.0f, R.Top / 65536.0f, R.Right / 65536.0f, R.Bottom / 65536.0f};
}

namespace {

template <class Rect> bool Intersect(Rect& Dst, const Rect& R1, const Rect& R2) {
    // The new value is built in full before it is assigned, so Dst may be R1 or R2 itself.
    Dst = {std::max(R1.Left, R2.Left), std::max(R1.Top, R2.Top), std::min(R1.Right, R2.Right),
           std::min(R1.Bottom, R2.Bottom)};
    // Rectangles that merely touch count as meeting: 0..10 and 10..20 return true with zero width.
    // A caller that needs area must also test IsRectEmpty.
    if (Dst.Right >= Dst.Left && Dst.Bottom >= Dst.Top) return true;
    Dst = {};
    return false;
}

template <class Rect> bool Union(Rect& Dst, const Rect& R1, const Rect& R2) {
    // Dst may be the same object as R1 but not as R2, which this assignment would overwrite before
    // it is read.
    Dst = R1;
    if (!IsRectEmpty(R2)) {
        Dst = {std::min(Dst.Left, R2.Left), std::min(Dst.Top, R2.Top),
               std::max(Dst.Right, R2.Right), std::max(Dst.Bottom, R2.Bottom)};
    }
    if (!IsRectEmpty(Dst)) return true;
    Dst = {};
    return false;
}

} // namespace

bool IntersectRect(TRect& Dst, const TRect& R1, const TRect& R2) { return Intersect(Dst, R1, R2); }
bool IntersectRect(TFloatRect& Dst, const TFloatRect& R1, const TFloatRect& R2) {
    return Intersect(Dst, R1, R2);
}
bool UnionRect(TRect& Dst, const TRect& R1, const TRect& R2) { return Union(Dst, R1, R2); }
bool UnionRect(TFloatRect& Dst, const TFloatRect& R1, const TFloatRect& R2) {
    return Union(Dst, R1, R2);
}

bool EqualRectSize(const TRect& R1, const TRect& R2) {
    return R1.Width() == R2.Width() && R1.Height() == R2.Height();
}

bool EqualRectSize(const TFloatRect& R1, const TFloatRect& R2) {
    // Edges are rounded to 1/65536 first, so float differences that vanish in that rounding do not
    // make the sizes unequal.
    TFixedRect a = FixedRect(R1), b = FixedRect(R2);
    return a.Right - a.Left == b.Right - b.Left && a.Bottom - a.Top == b.Bottom - b.Top;
}

void InflateRect(TRect& R, int Dx, int Dy) {
    R = {R.Left - Dx, R.Top - Dy, R.Right + Dx, R.Bottom + Dy};
}
void InflateRect(TFloatRect& R, float Dx, float Dy) {
    R = {R.Left - Dx, R.Top - Dy, R.Right + Dx, R.Bottom + Dy};
}
void OffsetRect(TRect& R, int Dx, int Dy) {
    R = {R.Left + Dx, R.Top + Dy, R.Right + Dx, R.Bottom + Dy};
}
void OffsetRect(TFloatRect& R, float Dx, float Dy) {
    R = {R.Left + Dx, R.Top + Dy, R.Right + Dx, R.Bottom + Dy};
}
bool IsRectEmpty(const TRect& R) { return !(R.Left < R.Right && R.Top < R.Bottom); }
// The negated form makes a rectangle with a NaN edge empty, as every ordered comparison with NaN
// is false.
bool IsRectEmpty(const TFloatRect& R) { return !(R.Left < R.Right && R.Top < R.Bottom); }
// Right and bottom edges are outside, so adjoining rectangles never share a point.
bool PtInRect(const TRect& R, const TPoint& P) {
    return R.Left <= P.X && P.X < R.Right && R.Top <= P.Y && P.Y < R.Bottom;
}
