/*
 * Computes how one 32-bit colour is mixed with, merged onto or arithmetically combined with
 * another, for single values, pixels in memory and whole lines. Callers go through global function
 * pointers, which begin with the portable forms and are switched by InitBlendFunctions according
 * to the processor's features. The arrays indexed by combine mode hold copies of those pointers,
 * so they have to be refreshed whenever the pointers change. The merge functions work from tables
 * built at compile time, but take the BlendReg pointer for an opaque background. A static
 * initialiser at the end runs the setup.
 */
#include "raster/blend.h"

#include <algorithm>

#include "raster/stretch.h"
#include "raster/system.h"

namespace {

// Both tables take the alpha as row and the channel as column: Product[128][200] is 100, and
// Quotient[128][100] is 199.
struct TTables {
    uint8_t Product[256][256];
    uint8_t Quotient[256][256];
};

// Exact integer forms of round-to-nearest-even of a x c / 255 and c x 255 / a.
constexpr TTables MakeTables() {
    TTables t{};
    for (int c = 0; c < 256; ++c) {
        for (int a = 0; a < 256; ++a) {
            int n = a * c, q = n / 255, r = n % 255;
            // No tie can occur here, as 255 is odd and 2 * r is even; the quotient below does need
            // its tie rule.
            t.Product[a][c] = static_cast<uint8_t>(2 * r > 255 ? q + 1 : q);
            if (a == 0) {
                t.Quotient[a][c] = 0;
                continue;
            }
            n = c * 255;
            q = n / a;
            r = n % a;
            if (2 * r > a || (2 * r == a && q % 2 != 0)) ++q;
            // The cast keeps the low byte, so an entry is the true quotient only while c does not
            // exceed a.
            t.Quotient[a][c] = static_cast<uint8_t>(q);
        }
    }
    return t;
}

// Built at compile time, so static initialisers in other files can already read it.
constexpr TTables kTables = MakeTables();

inline uint32_t Ch(TColor32 c, int shift) { return (c >> shift) & 0xFF; }

// Portable mix: ((X x W + 128) >> 8) + ((Y x (255 - W) + 128) >> 8) per channel.
inline TColor32 PortableMix(TColor32 X, TColor32 Y, uint32_t W, bool withAlpha) {
    TColor32 r = 0;
    for (int s = 0; s < (withAlpha ? 32 : 24); s += 8) {
        // The halves are rounded separately: X = 200, Y = 100 and W = 128 give 100 + 50 = 150. W
        // must not exceed 255, or 255 - W wraps around. Without withAlpha the result's alpha byte
        // stays 0.
        uint32_t v = ((Ch(X, s) * W + 128) >> 8) + ((Ch(Y, s) * (255 - W) + 128) >> 8);
        r |= (v & 0xFF) << s;
    }
    return r;
}

// MMX mix: (W x X + (256 - W) x Y + 128) >> 8 per channel.
inline TColor32 MmxMix(TColor32 X, TColor32 Y, uint32_t W) {
    TColor32 r = 0;
    for (int s = 0; s < 32; s += 8) {
        // The weights add up to 256, so equal colours come out unchanged, but W = 255 still leaves
        // Y a share: 255 over 0 gives 254.
        uint32_t v = (W * Ch(X, s) + (256 - W) * Ch(Y, s) + 128) >> 8;
        r |= (v & 0xFF) << s;
    }
    return r;
}

// Adding 1 to M lets a master alpha of 255 keep the colour's alpha as it is; M = 127 with alpha
// 200 gives 100.
inline uint32_t ExWeight(TColor32 F, TColor32 M) { return ((M + 1) * (F >> 24)) >> 8; }

// Portable forms.
TColor32 CombineRegP(TColor32 X, TColor32 Y, TColor32 W) {
    // The two ends need their own returns: at weight 0 the mix would turn a 255 in Y into 254.
    if (W == 0) return Y;
    if (W == 255) return X;
    return PortableMix(X, Y, W, true);
}
void CombineMemP(TColor32 F, TColor32& B, TColor32 W) { B = CombineRegP(F, B, W); }
void CombineLineP(const TColor32* Src, TColor32* Dst, int Count, TColor32 W) {
    for (int i = 0; i < Count; ++i)
        CombineMemP(Src[i], Dst[i], W);
}
TColor32 BlendRegP(TColor32 F, TColor32 B) {
    uint32_t a = F >> 24;
    if (a == 0) return B;
    if (a == 255) return F;
    return PortableMix(F, B, a, true);
}
void BlendMemP(TColor32 F, TColor32& B) { B = BlendRegP(F, B); }
TColor32 BlendRegExP(TColor32 F, TColor32 B, TColor32 M) {
    uint32_t w = ExWeight(F, M);
    if ((F >> 24) == 0 || w == 0) return B;
    // Mixes the three colour channels alone and returns alpha 0, unlike BlendRegP, which mixes the
    // alpha as well.
    return PortableMix(F, B, w, false);
}
void BlendMemExP(TColor32 F, TColor32& B, TColor32 M) { B = BlendRegExP(F, B, M); }
void BlendLineP(const TColor32* Src, TColor32* Dst, int Count) {
    for (int i = 0; i < Count; ++i)
        BlendMemP(Src[i], Dst[i]);
}
void BlendLineExP(const TColor32* Src, TColor32* Dst, int Count, TColor32 M) {
    for (int i = 0; i < Count; ++i)
        BlendMemExP(Src[i], Dst[i], M);
}

// MMX forms.
TColor32 CombineRegM(TColor32 X, TColor32 Y, TColor32 W) { return MmxMix(X, Y, W); }
// Weight 255 copies F exactly, where CombineRegM runs the mix and may come out one lower.
void CombineMemM(TColor32 F, TColor32& B, TColor32 W) {
    if (W == 0) return;
    B = W == 255 ? F : MmxMix(F, B, W);
}
void CombineLineM(const TColor32* Src, TColor32* Dst, int Count, TColor32 W) {
    if (Count <= 0 || W == 0) return;
    for (int i = 0; i < Count; ++i)
        Dst[i] = W == 255 ? Src[i] : MmxMix(Src[i], Dst[i], W);
}
TColor32 BlendRegM(TColor32 F, TColor32 B) { return MmxMix(F, B, F >> 24); }
void BlendMemM(TColor32 F, TColor32& B) {
    uint32_t a = F >> 24;
    if (a == 0) return;
    B = a == 255 ? F : MmxMix(F, B, a);
}
TColor32 BlendRegExM(TColor32 F, TColor32 B, TColor32 M) {
    uint32_t w = ExWeight(F, M);
    return w == 0 ? B : MmxMix(F, B, w);
}
void BlendMemExM(TColor32 F, TColor32& B, TColor32 M) {
    uint32_t w = ExWeight(F, M);
    if ((F >> 24) == 0 || w == 0) return;
    B = MmxMix(F, B, w);
}
void BlendLineM(const TColor32* Src, TColor32* Dst, int Count) {
    for (int i = 0; i < Count; ++i)
        BlendMemM(Src[i], Dst[i]);
}
void BlendLineExM(const TColor32* Src, TColor32* Dst, int Count, TColor32 M) {
    for (int i = 0; i < Count; ++i) {
        uint32_t a = Src[i] >> 24;
        if (a == 0) continue;
        // The 1 is added to the alpha here, not to M as in ExWeight, so the two can differ by one:
        // alpha 200 with M = 127 gives 99 here and 100 there.
        uint32_t w = ((a + 1) * M) >> 8;
        if (w != 0) Dst[i] = MmxMix(Src[i], Dst[i], w);
    }
}

// The merge family, one form.
TColor32 MergeRegI(TColor32 F, TColor32 B) {
    uint32_t fa = F >> 24, ba = B >> 24;
    if (fa == 0) return B;
    // On an opaque background the result is opaque too, so a plain blend with the alpha forced to
    // 255 replaces the table work.
    if (ba == 255) return (BlendReg(F, B) & 0x00FFFFFF) | 0xFF000000;
    if (fa == 255 || ba == 0) return F;
    // Combined coverage: alphas of 128 and 128 give 128 + 128 - 64 = 192. It cannot be 0 here,
    // since fa is at least 1.
    uint32_t ra = (fa + ba - kTables.Product[ba][fa]) & 0xFF;
    TColor32 r = ra << 24;
    for (int s = 0; s < 24; s += 8) {
        // x is the background channel scaled by its alpha, y moves it towards F by fa, and the
        // quotient takes the combined alpha out again. With both alphas 128, F = 200 and B = 100:
        // x = 50, d = 150, y = 125, and the result is 166.
        int x = kTables.Product[ba][Ch(B, s)];
        int d = int(Ch(F, s)) - x;
        // A table index cannot be negative, so the sign of d is handled by adding or subtracting.
        int y = d >= 0 ? x + kTables.Product[fa][d] : x - kTables.Product[fa][-d];
        r |= TColor32(kTables.Quotient[ra][y & 0xFF]) << s;
    }
    return r;
}
inline TColor32 WithMasterAlpha(TColor32 F, TColor32 M) {
    return (F & 0x00FFFFFF) | (TColor32(kTables.Product[M & 0xFF][F >> 24]) << 24);
}
void MergeMemI(TColor32 F, TColor32& B) { B = MergeRegI(F, B); }
TColor32 MergeRegExI(TColor32 F, TColor32 B, TColor32 M) {
    return MergeRegI(WithMasterAlpha(F, M), B);
}
void MergeMemExI(TColor32 F, TColor32& B, TColor32 M) { B = MergeRegExI(F, B, M); }
void MergeLineI(const TColor32* Src, TColor32* Dst, int Count) {
    for (int i = 0; i < Count; ++i)
        Dst[i] = MergeRegI(Src[i], Dst[i]);
}
void MergeLineExI(const TColor32* Src, TColor32* Dst, int Count, TColor32 M) {
    for (int i = 0; i < Count; ++i)
        Dst[i] = MergeRegExI(Src[i], Dst[i], M);
}

// Runs op on the alpha as well as the colours. The result is masked to a byte, so an op that can
// leave 0 to 255 must clamp by itself.
template <class Op> TColor32 PerChannel(TColor32 A, TColor32 B, Op op) {
    TColor32 r = 0;
    for (int s = 0; s < 32; s += 8)
        r |= (TColor32(op(int(Ch(A, s)), int(Ch(B, s)))) & 0xFF) << s;
    return r;
}

TColor32 ColorAddI(TColor32 A, TColor32 B) {
    return PerChannel(A, B, [](int a, int b) { return std::min(255, a + b); });
}
TColor32 ColorSubI(TColor32 A, TColor32 B) {
    return PerChannel(A, B, [](int a, int b) { return std::max(0, a - b); });
}
TColor32 ColorDivP(TColor32 A, TColor32 B) {
    // A is the divisor: a = 128 and b = 64 give 128. A zero divisor yields 255 without dividing.
    return PerChannel(A, B, [](int a, int b) { return a == 0 ? 255 : std::min(255, b * 256 / a); });
}
TColor32 ColorModulateI(TColor32 A, TColor32 B) {
    return PerChannel(A, B, [](int a, int b) { return (a * b) >> 8; });
}
TColor32 ColorMaxI(TColor32 A, TColor32 B) {
    return PerChannel(A, B, [](int a, int b) { return std::max(a, b); });
}
TColor32 ColorMinI(TColor32 A, TColor32 B) {
    return PerChannel(A, B, [](int a, int b) { return std::min(a, b); });
}
TColor32 ColorDifferenceI(TColor32 A, TColor32 B) {
    return PerChannel(A, B, [](int a, int b) { return a > b ? a - b : b - a; });
}
TColor32 ColorAverageP(TColor32 A, TColor32 B) {
    return PerChannel(A, B, [](int a, int b) { return (a + b) >> 1; });
}
TColor32 ColorAverageE(TColor32 A, TColor32 B) {
    // Rounds halves up, where ColorAverageP rounds down: 10 and 11 average to 11 here and to 10
    // there.
    return PerChannel(A, B, [](int a, int b) { return (a + b + 1) >> 1; });
}
TColor32 ColorExclusionI(TColor32 A, TColor32 B) {
    return PerChannel(A, B, [](int a, int b) { return std::max(0, a + b - ((a * b) >> 7)); });
}
// A weight above 255 brightens, up to the cap: 200 with W = 384 gives 255. ColorScaleM keeps only
// the low byte of W, 128 in this case, and gives 100.
TColor32 ColorScaleP(TColor32 K, TColor32 W) {
    TColor32 r = 0;
    for (int s = 0; s < 32; s += 8)
        r |= std::min<TColor32>(255, (Ch(K, s) * W) >> 8) << s;
    return r;
}
TColor32 ColorScaleM(TColor32 K, TColor32 W) {
    TColor32 r = 0;
    for (int s = 0; s < 32; s += 8)
        r |= ((Ch(K, s) * (W & 0xFF)) >> 8) << s;
    return r;
}

} // namespace

const uint8_t (&ProductTable)[256][256] = kTables.Product;
const uint8_t (&QuotientTable)[256][256] = kTables.Quotient;
bool MMX_ACTIVE = false;

// The pointers start with portable forms, so a static initialiser in another file that runs before
// the setup still finds functions to call.
TCombineReg CombineReg = CombineRegP;
TCombineMem CombineMem = CombineMemP;
TCombineLine CombineLine = CombineLineP;
TBlendReg BlendReg = BlendRegP;
TBlendMem BlendMem = BlendMemP;
TBlendRegEx BlendRegEx = BlendRegExP;
TBlendMemEx BlendMemEx = BlendMemExP;
TBlendLine BlendLine = BlendLineP;
TBlendLineEx BlendLineEx = BlendLineExP;
TBlendReg MergeReg = MergeRegI;
TBlendMem MergeMem = MergeMemI;
TBlendRegEx MergeRegEx = MergeRegExI;
TBlendMemEx MergeMemEx = MergeMemExI;
TBlendLine MergeLine = MergeLineI;
TBlendLineEx MergeLineEx = MergeLineExI;
TBlendReg ColorAdd = ColorAddI;
TBlendReg ColorSub = ColorSubI;
TBlendReg ColorDiv = ColorDivP;
TBlendReg ColorModulate = ColorModulateI;
TBlendReg ColorMax = ColorMaxI;
TBlendReg ColorMin = ColorMinI;
TBlendReg ColorDifference = ColorDifferenceI;
TBlendReg ColorAverage = ColorAverageP;
TBlendReg ColorExclusion = ColorExclusionI;
TBlendReg ColorScale = ColorScaleP;

// The first entry is the blend form and the second the merge form; SetPixelT picks one by the
// combine mode.
TBlendReg BLEND_REG[2] = {BlendRegP, MergeRegI};
TBlendMem BLEND_MEM[2] = {BlendMemP, MergeMemI};
TBlendRegEx BLEND_REG_EX[2] = {BlendRegExP, MergeRegExI};
TBlendMemEx BLEND_MEM_EX[2] = {BlendMemExP, MergeMemExI};
TBlendLine BLEND_LINE[2] = {BlendLineP, MergeLineI};
TBlendLineEx BLEND_LINE_EX[2] = {BlendLineExP, MergeLineExI};

TColor32 Lighten(TColor32 C, int Amount) {
    // The alpha is carried over unchanged; a negative Amount darkens.
    TColor32 r = C & 0xFF000000;
    for (int s = 0; s < 24; s += 8)
        r |= TColor32(Clamp(int(Ch(C, s)) + Amount)) << s;
    return r;
}

void InitBlendFunctions() {
    MMX_ACTIVE = HasMMX();
    bool mmx = MMX_ACTIVE;
    CombineReg = mmx ? CombineRegM : CombineRegP;
    CombineMem = mmx ? CombineMemM : CombineMemP;
    CombineLine = mmx ? CombineLineM : CombineLineP;
    BlendReg = mmx ? BlendRegM : BlendRegP;
    BlendMem = mmx ? BlendMemM : BlendMemP;
    BlendRegEx = mmx ? BlendRegExM : BlendRegExP;
    BlendMemEx = mmx ? BlendMemExM : BlendMemExP;
    BlendLine = mmx ? BlendLineM : BlendLineP;
    BlendLineEx = mmx ? BlendLineExM : BlendLineExP;
    ColorScale = mmx ? ColorScaleM : ColorScaleP;
    ColorDiv = ColorDivP;
    bool emmx = HasEMMX();
    ColorMax = ColorMaxI;
    ColorMin = ColorMinI;
    ColorAverage = emmx ? ColorAverageE : ColorAverageP;
    // Must follow the assignments above, since the arrays copy the pointers' current values. The
    // merge entries keep their initial functions.
    BLEND_REG[cmBlend] = BlendReg;
    BLEND_MEM[cmBlend] = BlendMem;
    BLEND_REG_EX[cmBlend] = BlendRegEx;
    BLEND_MEM_EX[cmBlend] = BlendMemEx;
    BLEND_LINE[cmBlend] = BlendLine;
    BLEND_LINE_EX[cmBlend] = BlendLineEx;
}

void RasterStartup() {
    InitBlendFunctions();
    InitStretchFunctions();
}

namespace {
// The constant exists for its initialiser: the comma expression runs the setup during static
// initialisation, with no call needed from elsewhere.
const bool kStarted = (RasterStartup(), true);
} // namespace
