/*
 * Samples a bitmap at fractional positions by weighing the pixels around them with an exchangeable
 * kernel, and hands whole stretches to ResampleWithKernel. PrepareSampling fetches the outer
 * colour and, in the table modes, fills a table of weights by offset. GetSampleFloat then asks
 * ComputeWeights for one set of weights per axis and sums rows first, columns second. The outer
 * colour is read only in PrepareSampling, so that call has to come before sampling.
 */
#include "raster/kernel_resampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "raster/stretch.h"

namespace {

// An 8.8 weight: nearest, ties to even; NaN gives 0 and the magnitude stays
// far from overflowing the sums.
int RoundWeight(float V) {
    // The test is negated so that NaN, which fails every comparison, is caught here as well.
    if (!(std::fabs(V) < 16777216.0f)) return V > 0 ? 16777216 : V < 0 ? -16777216 : 0;
    return static_cast<int>(std::nearbyint(V));
}

// ceil(V), kept within +-2^30 (NaN gives the low end) so that the taps
// around it never overflow.
int CeilPosition(float V) {
    constexpr double kLimit = 1 << 30;
    double c = std::ceil(double(V));
    if (!(c > -kLimit)) return -(1 << 30);
    if (c > kLimit) return 1 << 30;
    return static_cast<int>(c);
}

// Channel sums in 64 bits, so that large weights do not overflow before Channel makes its cut. A
// row is summed with the horizontal weights, then AddRow scales it by the vertical one, which
// leaves results in 1/65536 units.
struct TAccumulator {
    int64_t B = 0, G = 0, R = 0, A = 0;
    void Add(TColor32 C, int64_t W) {
        B += int64_t(BlueComponent(C)) * W;
        G += int64_t(GreenComponent(C)) * W;
        R += int64_t(RedComponent(C)) * W;
        A += int64_t(AlphaComponent(C)) * W;
    }
    // The colour counts but its alpha does not, so taps beyond an edge make the sample more
    // transparent.
    void AddRGB(TColor32 C, int64_t W) { Add(C & 0x00FFFFFF, W); }
    void AddRow(const TAccumulator& Row, int64_t W) {
        B += Row.B * W;
        G += Row.G * W;
        R += Row.R * W;
        A += Row.A * W;
    }
};

// The sums are those of signed 32-bit accumulators: a wrap in 32 bits, then
// the high 16 bits as a signed value, clamped or cut to 8 bits.
uint32_t Channel(int64_t Sum, bool RangeCheck) {
    // A value of 200 at full weight is 200 x 65536, and the shift brings back 200. A result of -1
    // becomes 0 with RangeCheck and 255 without it.
    auto v = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(Sum) >> 16));
    if (RangeCheck) return uint32_t(std::clamp<int>(v, 0, 255));
    return uint32_t(v) & 0xFFu;
}

} // namespace

// The other methods use FKernel without a null test, so it is filled from the start and SetKernel
// ignores null.
TKernelResampler::TKernelResampler() : FKernel(std::make_unique<TBoxKernel>()) {}

TKernelResampler::TKernelResampler(TBitmap32* Bitmap) : TKernelResampler() { Bind(Bitmap); }

void TKernelResampler::SetKernel(TCustomKernel* Value) {
    // The resampler owns its kernel: resetting to the pointer already held would delete the object
    // still in use.
    if (!Value || Value == FKernel.get()) return;
    FKernel.reset(Value);
    Changed();
}

void TKernelResampler::SetKernelClassName(const WideString& Value) {
    if (Value.empty() || Value == FKernel->ClassName()) return;
    TClass found = KernelList().Find(Value);
    // An unknown name leaves the present kernel in place.
    if (!found) return;
    FKernel.reset(static_cast<const TKernelClass*>(found)->Create());
    Changed();
}

void TKernelResampler::SetKernelMode(TKernelMode Value) {
    if (Value == FKernelMode) return;
    FKernelMode = Value;
    Changed();
}

void TKernelResampler::SetTableSize(int Value) {
    // Offsets are divided by the table size less one, so 2 is the smallest size that works.
    Value = std::max(Value, 2);
    if (Value == FTableSize) return;
    FTableSize = Value;
    Changed();
}

int TKernelResampler::TapRadius() const {
    // The weight arrays hold taps -4 to 4.
    float w = std::ceil(FKernel->GetWidth());
    // The negated test gives radius 0 for NaN too. A width of 1.5 gives radius 2, and kernels
    // wider than 4 are cut at 4.
    if (!(w >= 0.0f)) return 0;
    return w > 4.0f ? 4 : int(w);
}

void TKernelResampler::PrepareSampling() {
    TBitmap32Resampler::PrepareSampling();
    FOuterColor = FBitmap ? FBitmap->OuterColor() : 0;
    FWeightTable.reset();
    if (FKernelMode == kmDynamic) return;
    int w = TapRadius();
    FWeightTable = std::make_unique<TIntegerMap>();
    // Rows run from 0 to FTableSize, one more than the size, because interpolation reads row r + 1
    // with r up to FTableSize - 1.
    FWeightTable->SetSize(2 * w + 1, FTableSize + 1);
    for (int r = 0; r <= FTableSize; ++r) {
        // With a table size of 33, row 16 holds the weights for offset 0.5 and row 32 those for
        // offset 1.
        float f = float(r) / float(FTableSize - 1);
        int sum = 0;
        for (int j = -w; j <= w; ++j) {
            float filtered = FKernel->Filter(float(j) + f);
            int weight = RoundWeight(filtered * 256.0f);
            FWeightTable->SetValue(w + j, r, weight);
            sum += weight;
        }
        // The centre tap takes up the rounding error so that the row adds up to 256; a sum of 258
        // lowers it by 2.
        FWeightTable->SetValue(w, r, FWeightTable->GetValue(w, r) - (sum - 256));
    }
}

void TKernelResampler::FinalizeSampling() {
    FWeightTable.reset();
    TBitmap32Resampler::FinalizeSampling();
}

void TKernelResampler::ComputeWeights(TWeights& Weights, float Offset) const {
    int w = TapRadius();
    // Taps beyond the radius must read as 0, as the loops below set only -w to w.
    std::fill(std::begin(Weights.Values), std::end(Weights.Values), 0);
    int sum = 0;
    if (FKernelMode == kmDynamic || !FWeightTable) {
        for (int i = -w; i <= w; ++i) {
            float filtered = FKernel->Filter(float(i) + Offset);
            Weights[i] = RoundWeight(filtered * 256.0f);
            sum += Weights[i];
        }
        Weights[0] -= sum - 256;
        return;
    }
    float scaled = Offset * float(FTableSize - 1);
    if (FKernelMode == kmTableNearest) {
        int r = std::clamp(RoundWeight(scaled), 0, FTableSize);
        for (int i = -w; i <= w; ++i)
            Weights[i] = FWeightTable->GetValue(w + i, r);
        // The table rows already add up to 256, so no correction is needed here.
        return;
    }
    float fixed = scaled * 65536.0f;
    int f = RoundWeight(fixed);
    // The high part of the fixed-point value picks the row and the low 16 bits the place between
    // two rows: offset 0.3 with size 33 gives 9.6, that is row 9 and fraction 0.6.
    int r = std::clamp(f >> 16, 0, FTableSize - 1);
    int t = f & 0xFFFF;
    for (int i = -w; i <= w; ++i) {
        int lo = FWeightTable->GetValue(w + i, r);
        int hi = FWeightTable->GetValue(w + i, r + 1);
        // Halfway between 100 and 110 this gives 100 + (10 x 32768 + 32767) / 65536 = 105. Each
        // tap is rounded by itself, hence the new correction of the sum below.
        Weights[i] = lo + ((hi - lo) * t + 32767) / 65536;
        sum += Weights[i];
    }
    Weights[0] -= sum - 256;
}

TColor32 TKernelResampler::GetSampleFloat(float X, float Y) {
    int w = TapRadius();
    int cx = CeilPosition(X), cy = CeilPosition(Y);
    const TRect& clip = FClipRect;
    int xlo = -w, xhi = w, ylo = -w, yhi = w;
    bool cut = false;
    // The centre is rounded up, so one equal to clip.Right still passes: its taps to the left can
    // reach the last columns.
    if (FPixelAccessMode == pamSafe || FPixelAccessMode == pamTransparentEdge) {
        // An empty clip rectangle has no pixel to weigh.
        if (cx < clip.Left || cx > clip.Right || cy < clip.Top || cy > clip.Bottom ||
            IsRectEmpty(clip))
            return FPixelAccessMode == pamSafe ? FOuterColor : 0;
        // The limits keep the first pass inside the clip: with clip.Left 0, cx 1 and radius 2, xlo
        // becomes -1.
        if (cx - w < clip.Left) xlo = clip.Left - cx, cut = true;
        if (cx + w >= clip.Right) xhi = clip.Right - cx - 1, cut = true;
        if (cy - w < clip.Top) ylo = clip.Top - cy, cut = true;
        if (cy + w >= clip.Bottom) yhi = clip.Bottom - cy - 1, cut = true;
    } else if (FPixelAccessMode == pamWrap && IsRectEmpty(clip)) {
        return FOuterColor;
    }
    TWeights horz, vert;
    // Tap i reads pixel cx + i, which lies i + ox from X. For X = 2.25, cx is 3 and ox 0.75, so
    // tap -1 is pixel 2 at distance -0.25.
    float ox = float(cx) - X;
    float oy = float(cy) - Y;
    ComputeWeights(horz, ox);
    ComputeWeights(vert, oy);

    TAccumulator sum;
    const TBitmap32& b = *FBitmap;
    if (FPixelAccessMode == pamWrap) {
        TWrapProcEx wrap = WRAP_PROCS_EX[b.WrapMode()];
        for (int j = -w; j <= w; ++j) {
            if (vert[j] == 0) continue;
            // The wrap functions are given the last valid index, hence the - 1 on an exclusive
            // edge.
            int y = wrap(cy + j, clip.Top, clip.Bottom - 1);
            TAccumulator row;
            for (int i = -w; i <= w; ++i)
                row.Add(b.GetPixel(wrap(cx + i, clip.Left, clip.Right - 1), y), horz[i]);
            sum.AddRow(row, vert[j]);
        }
    } else {
        for (int j = ylo; j <= yhi; ++j) {
            if (vert[j] == 0) continue;
            TAccumulator row;
            for (int i = xlo; i <= xhi; ++i)
                row.Add(b.GetPixel(cx + i, cy + j), horz[i]);
            sum.AddRow(row, vert[j]);
        }
        // The second pass adds the taps that the first left out, so the weights again total 256 on
        // each axis.
        if (cut && FPixelAccessMode != pamUnsafe) {
            int right = b.Width() - 1, bottom = b.Height() - 1;
            for (int j = -w; j <= w; ++j) {
                if (vert[j] == 0) continue;
                TAccumulator row;
                for (int i = -w; i <= w; ++i) {
                    if (i >= xlo && i <= xhi && j >= ylo && j <= yhi) continue;
                    // Safe mode fills in the outer colour. Transparent edge takes the nearest
                    // pixel of the bitmap, not of the clip, without its alpha.
                    if (FPixelAccessMode == pamSafe)
                        row.Add(FOuterColor, horz[i]);
                    else
                        row.AddRGB(
                            b.GetPixel(std::clamp(cx + i, 0, right), std::clamp(cy + j, 0, bottom)),
                            horz[i]);
                }
                sum.AddRow(row, vert[j]);
            }
        }
    }
    bool check = FKernel->RangeCheck();
    return Channel(sum.A, check) << 24 | Channel(sum.R, check) << 16 | Channel(sum.G, check) << 8 |
           Channel(sum.B, check);
}

void TKernelResampler::Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip,
                                const TBitmap32* Src, const TRect& SrcRect, TDrawMode CombineOp,
                                const TPixelCombineEvent& CombineCallBack) {
    ResampleWithKernel(Dst, DstRect, DstClip, Src, SrcRect, *FKernel, CombineOp, CombineCallBack);
}

std::span<const TPropInfo> TKernelResampler::PublishedProperties() const {
    using R = TKernelResampler;
    // The list is built on the first call and shared by all instances; being static, it keeps the
    // returned span valid.
    static const std::vector<TPropInfo> kProperties = [this] {
        // The qualified call avoids virtual dispatch, which would lead back into this method.
        std::span<const TPropInfo> base = TBitmap32Resampler::PublishedProperties();
        std::vector<TPropInfo> all(base.begin(), base.end());
        all.push_back(MemberProperty<R, &R::KernelClassName, &R::SetKernelClassName>(
            u"KernelClassName", tkWString));
        all.push_back(
            {u"Kernel", tkClass, nullptr, nullptr, [](const TPersistent& S) -> TPersistent* {
                 return &static_cast<const R&>(S).Kernel();
             }});
        all.push_back(
            MemberProperty<R, &R::KernelMode, &R::SetKernelMode>(u"KernelMode", tkEnumeration));
        all.push_back(MemberProperty<R, &R::TableSize, &R::SetTableSize>(u"TableSize", tkInteger));
        return all;
    }();
    return kProperties;
}
