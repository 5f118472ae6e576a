/*
 * Answers a sample request by asking another sampler, either at one mapped position or at several
 * whose colours are averaged. Preparation runs down the chain: the nested sampler is checked and
 * prepared, and a transformer also readies its transformation and the colour for unmapped points.
 * Sampling uses the nested sampler and transformation pointers unchecked, so PrepareSampling has
 * to come first. The grid and pattern averages sum channels in a TBufferEntry, multiply by a 16.16
 * reciprocal of the count and drop 16 bits, while the adaptive sampler averages colours in pairs
 * as its recursion returns.
 */
#include "raster/nested_samplers.h"

#include <algorithm>

#include "raster/blend.h"
#include "raster/random.h"
#include "raster/transformation.h"

namespace {

// Fixed-point positions add and accumulators multiply modulo 2^32.
TFixed Add(TFixed A, TFixed B) { return static_cast<TFixed>(uint32_t(A) + uint32_t(B)); }
TFixed Sub(TFixed A, TFixed B) { return static_cast<TFixed>(uint32_t(A) - uint32_t(B)); }
int32_t Mul(int32_t A, int32_t B) { return static_cast<int32_t>(uint32_t(A) * uint32_t(B)); }

// Distances from a pixel's centre, per axis: half a pixel to its corners, a quarter to the centres
// of its quadrants.
constexpr TFixed kHalf = 0x8000;
constexpr TFixed kQuarter = 0x4000;

} // namespace

void IncBuffer(TBufferEntry& Buffer, TColor32 Color) {
    Buffer.B = Add(Buffer.B, int32_t(BlueComponent(Color)));
    Buffer.G = Add(Buffer.G, int32_t(GreenComponent(Color)));
    Buffer.R = Add(Buffer.R, int32_t(RedComponent(Color)));
    Buffer.A = Add(Buffer.A, int32_t(AlphaComponent(Color)));
}

void MultiplyBuffer(TBufferEntry& Buffer, int32_t W) {
    Buffer.B = Mul(Buffer.B, W);
    Buffer.G = Mul(Buffer.G, W);
    Buffer.R = Mul(Buffer.R, W);
    Buffer.A = Mul(Buffer.A, W);
}

void ShrBuffer(TBufferEntry& Buffer, int Shift) {
    // Shifting a 32-bit value by 32 or more is undefined, hence the mask.
    unsigned n = unsigned(Shift) & 31u;
    Buffer.B = int32_t(uint32_t(Buffer.B) >> n);
    Buffer.G = int32_t(uint32_t(Buffer.G) >> n);
    Buffer.R = int32_t(uint32_t(Buffer.R) >> n);
    Buffer.A = int32_t(uint32_t(Buffer.A) >> n);
}

TColor32 BufferToColor32(const TBufferEntry& Buffer, int Shift) {
    unsigned n = unsigned(Shift) & 31u;
    // The mask keeps a channel that overflowed out of its neighbour's bits, but a value of 256
    // then reads as 0, so callers have to scale the sums to at most 255.
    auto channel = [n](int32_t v) { return (uint32_t(v) >> n) & 0xFFu; };
    return channel(Buffer.A) << 24 | channel(Buffer.R) << 16 | channel(Buffer.G) << 8 |
           channel(Buffer.B);
}

// --- TNestedSampler ---

const TCustomSampler& TNestedSampler::Nested() const {
    if (!FSampler) throw ENestedException(u"Nested sampler is nil");
    return *FSampler;
}

void TNestedSampler::PrepareSampling() {
    // Called only for its check, which throws before the null pointer would be used.
    Nested();
    FSampler->PrepareSampling();
}

void TNestedSampler::FinalizeSampling() {
    Nested();
    FSampler->FinalizeSampling();
}

bool TNestedSampler::HasBounds() const { return Nested().HasBounds(); }

TRect TNestedSampler::GetSampleBounds() const { return Nested().GetSampleBounds(); }

void TNestedSampler::AssignTo(TPersistent* Dest) const {
    auto* nested = dynamic_cast<TNestedSampler*>(Dest);
    if (!nested) {
        TCustomSampler::AssignTo(Dest);
        return;
    }
    // The sampler link is not in the published list that SmartAssign copies, so it is handed over
    // separately.
    nested->SetSampler(FSampler);
    SmartAssign(this, Dest);
}

// --- TTransformer ---

TTransformer::TTransformer(TCustomSampler* ASampler, TTransformation* ATransformation) {
    SetTransformation(ATransformation);
    SetSampler(ASampler);
}

TTransformation& TTransformer::CheckedTransformation() const {
    if (!FTransformation) throw ENestedException(u"Transformation is nil");
    return *FTransformation;
}

void TTransformer::PrepareSampling() {
    // Checked first, so that a failure leaves the nested sampler unprepared.
    TTransformation& transformation = CheckedTransformation();
    TNestedSampler::PrepareSampling();
    // Skipped when the transformation is still valid, so repeated preparation does not redo that
    // work.
    if (!transformation.TransformValid()) transformation.PrepareTransform();
    // Two pixels above and left of the nested bounds: the kernel resampler's
    // taps reach one pixel past a position, so this point lies outside them
    // in every safe access mode.
    TRect bounds = FSampler->GetSampleBounds();
    // The range is what the integer part of a 16.16 number can hold, since this point is converted
    // to fixed point later. Subtracting in 64 bits keeps a Left or Top near INT_MIN from
    // overflowing. Bounds starting at 0 give -2.
    FOutside = {int(std::clamp<int64_t>(int64_t{bounds.Left} - 2, -32768, 32767)),
                int(std::clamp<int64_t>(int64_t{bounds.Top} - 2, -32768, 32767))};
    auto* resampler = dynamic_cast<TBitmap32Resampler*>(FSampler);
    if (resampler && resampler->PixelAccessMode() == pamUnsafe)
        // An unchecked read there would leave the pixel memory.
        FOutsideColor = resampler->Bitmap() ? resampler->Bitmap()->OuterColor() : 0;
    else
        FOutsideColor = NestedInt(FOutside.X, FOutside.Y);
}

TFixedPoint TTransformer::ReverseFixed(TFixed X, TFixed Y) const {
    // The result starts at the outside point, so a transformation that writes nothing leaves it
    // there, and callers recognise the unmapped case by comparing.
    TFixedPoint p = FixedPoint(FOutside);
    FTransformation->ReverseTransformFixed(X, Y, p.X, p.Y);
    return p;
}

TFloatPoint TTransformer::ReverseFloat(float X, float Y) const {
    TFloatPoint p = FloatPoint(FOutside);
    FTransformation->ReverseTransformFloat(X, Y, p.X, p.Y);
    return p;
}

TColor32 TTransformer::GetSampleInt(int X, int Y) { return GetSampleFixed(Fixed(X), Fixed(Y)); }

TColor32 TTransformer::GetSampleFixed(TFixed X, TFixed Y) {
    TFixedPoint p = ReverseFixed(X, Y);
    // A position mapped exactly onto the outside point cannot be told from an unmapped one; both
    // take the stored colour.
    if (p == FixedPoint(FOutside)) return FOutsideColor;
    return NestedFixed(p.X, p.Y);
}

TColor32 TTransformer::GetSampleFloat(float X, float Y) {
    TFloatPoint p = ReverseFloat(X, Y);
    if (p == FloatPoint(FOutside)) return FOutsideColor;
    return NestedFloat(p.X, p.Y);
}

bool TTransformer::HasBounds() const {
    // A missing transformation throws here rather than answering false. The nested sampler is
    // asked only if the transformation has bounds.
    return CheckedTransformation().HasTransformedBounds() && TNestedSampler::HasBounds();
}

TRect TTransformer::GetSampleBounds() const {
    return CheckedTransformation().GetTransformedBounds(
        FloatRect(TNestedSampler::GetSampleBounds()));
}

void TTransformer::AssignTo(TPersistent* Dest) const {
    if (auto* transformer = dynamic_cast<TTransformer*>(Dest))
        transformer->SetTransformation(FTransformation);
    // Runs for every destination, so a nested sampler that is not a transformer still receives the
    // nested sampler and published values.
    TNestedSampler::AssignTo(Dest);
}

// --- TNearestTransformer ---

TColor32 TNearestTransformer::GetSampleInt(int X, int Y) {
    // The integer reverse mapping is used directly, with the same outside-point convention as the
    // other two forms.
    TPoint p = FOutside;
    FTransformation->ReverseTransformInt(X, Y, p.X, p.Y);
    if (p == FOutside) return OutsideColor();
    return NestedInt(p.X, p.Y);
}

TColor32 TNearestTransformer::GetSampleFixed(TFixed X, TFixed Y) {
    TFixedPoint p = ReverseFixed(X, Y);
    if (p == FixedPoint(FOutside)) return OutsideColor();
    // The arithmetic shift rounds down, so 1.75 reads pixel 1 and -0.25 reads pixel -1.
    return NestedInt(p.X >> 16, p.Y >> 16);
}

TColor32 TNearestTransformer::GetSampleFloat(float X, float Y) {
    TFloatPoint p = ReverseFloat(X, Y);
    if (p == FloatPoint(FOutside)) return OutsideColor();
    TPoint q = Point(p); // nearest, ties to even; NaN gives 0
    return NestedInt(q.X, q.Y);
}

// --- TSuperSampler ---

TSuperSampler::TSuperSampler(TCustomSampler* ASampler) : TNestedSampler(ASampler) {
    // The setters also derive the distances, offsets and scale, which would otherwise stay 0.
    SetSamplingX(4);
    SetSamplingY(4);
}

namespace {

// The step between sub-samples, fixed(1 / n), and the first one's offset,
// fixed((1 / n - 1) / 2), in single precision.
void SubSampleSteps(TSamplingRange Count, TFixed& Distance, TFixed& Offset) {
    // For a count of 4 the step is 0.25 (16384) and the offset -0.375 (-24576), placing samples at
    // -0.375, -0.125, 0.125 and 0.375, symmetric about the position.
    float step = 1.0f / float(Count);
    Distance = Fixed(step);
    float offset = (step - 1.0f) / 2.0f;
    Offset = Fixed(offset);
}

} // namespace

void TSuperSampler::SetSamplingX(TSamplingRange Value) {
    FSamplingX = Value;
    SubSampleSteps(Value, FDistanceX, FOffsetX);
    UpdateScale();
}

void TSuperSampler::SetSamplingY(TSamplingRange Value) {
    FSamplingY = Value;
    SubSampleSteps(Value, FDistanceY, FOffsetY);
    UpdateScale();
}

void TSuperSampler::UpdateScale() {
    // Both setters end here because the scale depends on both counts: 4 x 4 gives 1/16, stored as
    // 4096.
    int32_t count = Mul(FSamplingX, FSamplingY);
    float scale = 1.0f / float(count);
    FScale = Fixed(scale);
}

TColor32 TSuperSampler::GetSampleFixed(TFixed X, TFixed Y) {
    TBufferEntry buffer = EMPTY_ENTRY;
    TFixed y = Add(Y, FOffsetY);
    for (int j = 0; j < FSamplingY; ++j) {
        // Each row starts again from the leftmost sub-sample.
        TFixed x = Add(X, FOffsetX);
        for (int i = 0; i < FSamplingX; ++i) {
            IncBuffer(buffer, NestedFixed(x, y));
            x = Add(x, FDistanceX);
        }
        y = Add(y, FDistanceY);
    }
    // With 4 x 4 samples of 255 the sum is 4080; times 4096 that is 16711680, and the shift by 16
    // gives back 255.
    MultiplyBuffer(buffer, FScale);
    // The scale, rounded to 16 bits, exceeds 1 / count for some counts: a
    // sum of 255s then reaches 256, whose low 8 bits would be 0.
    auto channel = [](int32_t v) { return std::min<uint32_t>(uint32_t(v) >> 16, 255u); };
    return channel(buffer.A) << 24 | channel(buffer.R) << 16 | channel(buffer.G) << 8 |
           channel(buffer.B);
}

std::span<const TPropInfo> TSuperSampler::PublishedProperties() const {
    // Static storage keeps the returned span valid after the call.
    static constexpr TPropInfo kProperties[] = {
        MemberProperty<TSuperSampler, &TSuperSampler::SamplingY, &TSuperSampler::SetSamplingY>(
            u"SamplingY", tkInteger),
        MemberProperty<TSuperSampler, &TSuperSampler::SamplingX, &TSuperSampler::SetSamplingX>(
            u"SamplingX", tkInteger)};
    return kProperties;
}

// --- TAdaptiveSuperSampler ---

TAdaptiveSuperSampler::TAdaptiveSuperSampler(TCustomSampler* ASampler) : TNestedSampler(ASampler) {
    SetLevel(4);
    SetTolerance(256);
}

// FMinOffset is the smallest offset at which a quadrant may still split. Level 4 gives 1/16, or
// 4096, so splitting can happen at offsets 16384, 8192 and 4096 and stops at 2048. The shift count
// is masked because 32 or more would be undefined.
void TAdaptiveSuperSampler::SetLevel(int Value) {
    FLevel = Value;
    auto power = static_cast<int32_t>(1u << (unsigned(Value) & 31u));
    float offset = 1.0f / float(power);
    FMinOffset = Fixed(offset);
}

bool TAdaptiveSuperSampler::CompareColors(TColor32 C1, TColor32 C2) const {
    // Alpha is left out, so colours that differ only in opacity do not cause a split. A difference
    // equal to the tolerance does not either.
    TColor32 d = ColorDifference(C1, C2);
    return FTolerance < RedComponent(d) + GreenComponent(d) + BlueComponent(d);
}

TColor32 TAdaptiveSuperSampler::GetSampleFixed(TFixed X, TFixed Y) {
    // Corners are named clockwise from the top left. Together with the centre they give each
    // quadrant two known, diagonally opposite corners.
    TColor32 tl = NestedFixed(Sub(X, kHalf), Sub(Y, kHalf));
    TColor32 tr = NestedFixed(Add(X, kHalf), Sub(Y, kHalf));
    TColor32 br = NestedFixed(Add(X, kHalf), Add(Y, kHalf));
    TColor32 bl = NestedFixed(Sub(X, kHalf), Add(Y, kHalf));
    TColor32 m = NestedFixed(X, Y);
    TColor32 result = DoRecurse(X, Y, kQuarter, tl, tr, br, bl, m);
    // Ends any MMX state left by the colour helpers, so that floating-point code can follow.
    EMMS();
    return result;
}

// A, B, C and D are the corner colours clockwise from the top left, and E is the centre. X and Y
// are the centre of the square, and Offset is the distance from there to the quadrant centres
// along each axis. The four quadrants count equally in the result.
TColor32 TAdaptiveSuperSampler::DoRecurse(TFixed X, TFixed Y, TFixed Offset, TColor32 A, TColor32 B,
                                          TColor32 C, TColor32 D, TColor32 E) {
    // The flag tells which diagonal is known: top left to bottom right for the first and third
    // quadrants, top right to bottom left for the other two. The argument order has to match, with
    // the upper corner first.
    TColor32 q1 = QuadrantColor(A, E, Sub(X, Offset), Sub(Y, Offset), Offset, true);
    TColor32 q2 = QuadrantColor(B, E, Add(X, Offset), Sub(Y, Offset), Offset, false);
    TColor32 q3 = QuadrantColor(E, C, Add(X, Offset), Add(Y, Offset), Offset, true);
    TColor32 q4 = QuadrantColor(E, D, Sub(X, Offset), Add(Y, Offset), Offset, false);
    return ColorAverage(ColorAverage(q1, q2), ColorAverage(q3, q4));
}

TColor32 TAdaptiveSuperSampler::QuadrantColor(TColor32 C1, TColor32 C2, TFixed X, TFixed Y,
                                              TFixed Offset, bool DiagonalAC) {
    // An offset of 0 never splits: from level 17 on the minimum offset is 0,
    // and a quadrant of size 0 whose corners still disagree (an edge between
    // a corner passed down and the centre) split without end.
    if (CompareColors(C1, C2) && Offset >= FMinOffset && Offset > 0)
        return DiagonalAC ? RecurseAC(X, Y, Offset, C1, C2) : RecurseBD(X, Y, Offset, C1, C2);
    // An unsplit quadrant is estimated from its two known corners, without another sample.
    return ColorAverage(C1, C2);
}

// Samples the two missing corners and the centre, then treats the quadrant as a square of its own.
// Offset is half the quadrant's side here, and is halved again for the next level.
TColor32 TAdaptiveSuperSampler::RecurseAC(TFixed X, TFixed Y, TFixed Offset, TColor32 A,
                                          TColor32 C) {
    EMMS();
    TColor32 b = NestedFixed(Add(X, Offset), Sub(Y, Offset));
    TColor32 d = NestedFixed(Sub(X, Offset), Add(Y, Offset));
    TColor32 e = NestedFixed(X, Y);
    return DoRecurse(X, Y, TFixed(uint32_t(Offset) >> 1), A, b, C, d, e);
}

// The counterpart of RecurseAC for the other diagonal: B and D are known, so the top left and
// bottom right are sampled.
TColor32 TAdaptiveSuperSampler::RecurseBD(TFixed X, TFixed Y, TFixed Offset, TColor32 B,
                                          TColor32 D) {
    EMMS();
    TColor32 a = NestedFixed(Sub(X, Offset), Sub(Y, Offset));
    TColor32 c = NestedFixed(Add(X, Offset), Add(Y, Offset));
    TColor32 e = NestedFixed(X, Y);
    return DoRecurse(X, Y, TFixed(uint32_t(Offset) >> 1), a, B, c, D, e);
}

std::span<const TPropInfo> TAdaptiveSuperSampler::PublishedProperties() const {
    using S = TAdaptiveSuperSampler;
    static constexpr TPropInfo kProperties[] = {
        MemberProperty<S, &S::Level, &S::SetLevel>(u"Level", tkInteger),
        MemberProperty<S, &S::Tolerance, &S::SetTolerance>(u"Tolerance", tkInteger)};
    return kProperties;
}

// --- TPatternSampler ---

void TPatternSampler::SetPattern(const TFixedSamplePattern& Value) {
    // Keeps the previous pattern. Empty rows or cells inside a pattern are accepted here and
    // handled while sampling.
    if (Value.empty()) return;
    FPattern = Value;
}

TColor32 TPatternSampler::GetSampleFixed(TFixed X, TFixed Y) {
    // Without a pattern, or in a row without cells or a cell without points,
    // there is nothing to average: transparent black.
    if (FPattern.empty()) return 0;
    // The shift rounds down and Wrap folds negatives, so the pattern repeats without a seam at 0:
    // with 3 rows, row -1 uses row 2.
    const auto& row = FPattern[size_t(Wrap(Y >> 16, int(FPattern.size()) - 1))];
    if (row.empty()) return 0;
    const TArrayOfFixedPoint& cell = row[size_t(Wrap(X >> 16, int(row.size()) - 1))];
    if (cell.empty()) return 0;
    TBufferEntry buffer = EMPTY_ENTRY;
    for (const TFixedPoint& p : cell)
        IncBuffer(buffer, NestedFixed(Add(X, p.X), Add(Y, p.Y)));
    // The truncated reciprocal cannot push a channel past 255, so no cap is needed. Three points
    // give 21845, and three 255s come out as 254.
    MultiplyBuffer(buffer, int32_t(65536 / int64_t(cell.size())));
    return BufferToColor32(buffer, 16);
}

TFixedSamplePattern CreateJitteredPattern(int TileWidth, int TileHeight, int SamplesX,
                                          int SamplesY) {
    TFixedSamplePattern pattern(size_t(std::max(TileHeight, 0)));
    // A count of 0 leaves the cells without points, which GetSampleFixed answers with transparent
    // black.
    size_t count = SamplesX > 0 && SamplesY > 0 ? size_t(SamplesX) * size_t(SamplesY) : 0;
    for (auto& row : pattern) {
        row.resize(size_t(std::max(TileWidth, 0)));
        for (TArrayOfFixedPoint& cell : row) {
            cell.resize(count);
            if (count == 0) continue;
            for (int a = 0; a < SamplesX; ++a)
                for (int b = 0; b < SamplesY; ++b) {
                    // Separate statements fix the order of the draws, x before y, so the same
                    // random sequence gives the same pattern.
                    int64_t r1 = RasterRandomInt(65536);
                    int64_t r2 = RasterRandomInt(65536);
                    // With SamplesX = 4, a = 1 and r1 = 32768, x is 98304 / 4 - 32768 = -8192, or
                    // -0.125, the middle of the stratum from -0.25 to 0.
                    cell[size_t(a) + size_t(SamplesX) * size_t(b)] = {
                        TFixed((r1 + int64_t{a} * 65536) / SamplesX - 32768),
                        TFixed((r2 + int64_t{b} * 65536) / SamplesY - 32768)};
                }
        }
    }
    return pattern;
}
