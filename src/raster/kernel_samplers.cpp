/*
 * Computes filtered pixels by walking an integer matrix over the samples around a position. The
 * base class owns the walk: it copies the start entry into a buffer, hands each nested sample and
 * its cell value to the virtual UpdateBuffer, then turns the buffer into a colour with the virtual
 * ConvertBuffer. Subclasses change the accumulation, the start entry or the conversion, and two of
 * them also wrap the sample calls to set a reference colour or subtract the result. Apply runs one
 * sampler over a whole bitmap, and the five free functions differ only in the sampler type they
 * give it.
 */
#include "raster/kernel_samplers.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "raster/rasterizer.h"

namespace {

// The position in this array is also the channel's byte place in a colour, blue lowest and alpha
// highest. Channel and Pack shift by the same index, so a new order here would swap channels.
constexpr int32_t TBufferEntry::*kChannels[4] = {&TBufferEntry::B, &TBufferEntry::G,
                                                 &TBufferEntry::R, &TBufferEntry::A};

int32_t Channel(TColor32 Color, int Index) { return int32_t((Color >> (8 * Index)) & 255); }

// Accumulators wrap at 32 bits, as the integer arithmetic they stand for.
int32_t WrapAdd(int32_t A, int32_t B) { return int32_t(uint32_t(A) + uint32_t(B)); }
int32_t WrapMul(int32_t A, int32_t B) { return int32_t(uint32_t(A) * uint32_t(B)); }

// Keeps only the low byte of each value, so 256 would become 0 instead of saturating; a caller has
// to bring its values into 0..255 first.
TColor32 Pack(const int32_t (&Channels)[4]) {
    TColor32 c = 0;
    for (int i = 0; i < 4; ++i)
        c |= TColor32(uint8_t(Channels[i])) << (8 * i);
    return c;
}

} // namespace

// --- TKernelSampler ---

TKernelSampler::TKernelSampler(TCustomSampler* ASampler) : TNestedSampler(ASampler) {}

void TKernelSampler::SetKernel(const TIntegerMap& Value) {
    // Assigning the sampler's own matrix stops here, before SetSize touches the cells that would
    // be read.
    if (&Value == &FKernel) return;
    FKernel.SetSize(Value.Width(), Value.Height());
    const size_t cells = size_t(Value.Width()) * size_t(Value.Height());
    // An empty matrix may have no storage, and memcpy must not be given a null pointer even for 0
    // bytes.
    if (cells)
        std::memcpy(FKernel.GetBits(), const_cast<TIntegerMap&>(Value).GetBits(),
                    cells * sizeof(int32_t));
}

// Cell indices are subtracted, so the matrix is applied mirrored, as in a true convolution: with a
// centre of 1 and three columns, columns 0, 1 and 2 read X + 1, X and X - 1. An empty matrix reads
// nothing and converts the start entry as it is.
TColor32 TKernelSampler::GetSampleInt(int X, int Y) {
    TBufferEntry buffer = FStartEntry;
    const int ax = WrapAdd(X, FCenterX), ay = WrapAdd(Y, FCenterY);
    for (int i = 0; i < FKernel.Width(); ++i)
        for (int j = 0; j < FKernel.Height(); ++j)
            UpdateBuffer(buffer, NestedInt(WrapAdd(ax, -i), WrapAdd(ay, -j)),
                         FKernel.GetValue(i, j));
    return ConvertBuffer(buffer);
}

TColor32 TKernelSampler::GetSampleFixed(TFixed X, TFixed Y) {
    TBufferEntry buffer = FStartEntry;
    // Positions here are 16.16 fixed point, so whole cells are scaled by 65536 and the fraction of
    // X and Y reaches the nested sampler unchanged.
    const TFixed ax = WrapAdd(X, WrapMul(FCenterX, 65536));
    const TFixed ay = WrapAdd(Y, WrapMul(FCenterY, 65536));
    for (int i = 0; i < FKernel.Width(); ++i)
        for (int j = 0; j < FKernel.Height(); ++j)
            UpdateBuffer(
                buffer,
                NestedFixed(WrapAdd(ax, WrapMul(-i, 65536)), WrapAdd(ay, WrapMul(-j, 65536))),
                FKernel.GetValue(i, j));
    return ConvertBuffer(buffer);
}

TColor32 TKernelSampler::ConvertBuffer(const TBufferEntry& Buffer) {
    TBufferEntry b = Buffer;
    // Clamping comes before the shift by 8, so negative sums end at 0 and large ones at 255. A
    // weight of 256 on channel 200 gives 51200, hence 200; a weight of 512 gives 102400, is cut to
    // 65535 and yields 255.
    for (auto channel : kChannels)
        b.*channel = std::clamp(b.*channel, 0, 65535);
    return BufferToColor32(b, 8);
}

namespace {

constexpr TPropInfo kCenterX =
    MemberProperty<TKernelSampler, &TKernelSampler::CenterX, &TKernelSampler::SetCenterX>(
        u"CenterX", tkInteger);
constexpr TPropInfo kCenterY =
    MemberProperty<TKernelSampler, &TKernelSampler::CenterY, &TKernelSampler::SetCenterY>(
        u"CenterY", tkInteger);

} // namespace

std::span<const TPropInfo> TKernelSampler::PublishedProperties() const {
    static constexpr TPropInfo kProperties[] = {kCenterX, kCenterY};
    return kProperties;
}

void TKernelSampler::AssignTo(TPersistent* Dest) const {
    // The matrix is not among the published properties, so it has to be copied explicitly. Any
    // other destination skips this and is left to the base class.
    if (auto* kernelSampler = dynamic_cast<TKernelSampler*>(Dest))
        kernelSampler->SetKernel(FKernel);
    TNestedSampler::AssignTo(Dest);
}

// --- Convolvers ---

void TConvolver::UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) {
    for (int i = 0; i < 4; ++i)
        Buffer.*kChannels[i] = WrapAdd(Buffer.*kChannels[i], WrapMul(Weight, Channel(Color, i)));
}

// The reference colour and the weight sums live in fields that UpdateBuffer and ConvertBuffer
// read, so both must be reset before the walk starts, and one instance can work on only one sample
// at a time.
TColor32 TSelectiveConvolver::GetSampleInt(int X, int Y) {
    FRefColor = NestedInt(X, Y);
    FWeightSum = EMPTY_ENTRY;
    return TConvolver::GetSampleInt(X, Y);
}

TColor32 TSelectiveConvolver::GetSampleFixed(TFixed X, TFixed Y) {
    FRefColor = NestedFixed(X, Y);
    FWeightSum = EMPTY_ENTRY;
    return TConvolver::GetSampleFixed(X, Y);
}

// The test is made per channel, so one sample may count for red and not for blue. With a Delta of
// 30 and a reference of 100, 130 is counted and 131 is skipped; a negative Delta counts nothing.
void TSelectiveConvolver::UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) {
    for (int i = 0; i < 4; ++i) {
        int32_t c = Channel(Color, i);
        if (std::abs(Channel(FRefColor, i) - c) > FDelta) continue;
        Buffer.*kChannels[i] = WrapAdd(Buffer.*kChannels[i], WrapMul(Weight, c));
        FWeightSum.*kChannels[i] = WrapAdd(FWeightSum.*kChannels[i], Weight);
    }
}

// Dividing by the counted weights cancels the matrix's scale, so weights need not add up to 256:
// weights 1 and 1 on 100 and 120 give 220 / 2 = 110. The division is done in 64 bits because the
// lowest 32-bit value divided by -1 does not fit in 32.
TColor32 TSelectiveConvolver::ConvertBuffer(const TBufferEntry& Buffer) {
    int32_t channels[4];
    for (int i = 0; i < 4; ++i) {
        int64_t sum = Buffer.*kChannels[i], weights = FWeightSum.*kChannels[i];
        // No weight counted: the centre sample's channel.
        channels[i] = weights == 0 ? Channel(FRefColor, i) : int32_t(sum / weights);
    }
    return Pack(channels);
}

// This list replaces the inherited one when called, so the centre properties are repeated in it.
std::span<const TPropInfo> TSelectiveConvolver::PublishedProperties() const {
    static constexpr TPropInfo kProperties[] = {
        kCenterX,
        kCenterY,
        MemberProperty<TSelectiveConvolver, &TSelectiveConvolver::Delta,
                       &TSelectiveConvolver::SetDelta>(u"Delta", tkInteger),
    };
    return kProperties;
}

// --- Morphology ---

TColor32 TMorphologicalSampler::ConvertBuffer(const TBufferEntry& Buffer) {
    int32_t channels[4];
    // Weights are plain channel offsets here, not 8.8 factors, so there is no shift, and the clamp
    // keeps Pack from wrapping: 250 + 10 ends at 255.
    for (int i = 0; i < 4; ++i)
        channels[i] = std::clamp(Buffer.*kChannels[i], 0, 255);
    return Pack(channels);
}

void TDilater::UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) {
    for (int i = 0; i < 4; ++i)
        Buffer.*kChannels[i] = std::max(Buffer.*kChannels[i], WrapAdd(Weight, Channel(Color, i)));
}

TEroder::TEroder(TCustomSampler* ASampler) : TMorphologicalSampler(ASampler) {
    // A minimum needs a start above any channel value. If the matrix is empty, 65535 survives and
    // is clamped to 255 in each channel.
    FStartEntry = {65535, 65535, 65535, 65535};
}

void TEroder::UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) {
    for (int i = 0; i < 4; ++i)
        Buffer.*kChannels[i] =
            std::min(Buffer.*kChannels[i], WrapAdd(Channel(Color, i), WrapMul(-1, Weight)));
}

// The products stay in 8.8 scale and go through the base ConvertBuffer, so a weight of 256 leaves
// a channel as it is and 128 halves it.
void TExpander::UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) {
    for (int i = 0; i < 4; ++i)
        Buffer.*kChannels[i] = std::max(Buffer.*kChannels[i], WrapMul(Weight, Channel(Color, i)));
}

void TContracter::UpdateBuffer(TBufferEntry& Buffer, TColor32 Color, int32_t Weight) {
    TExpander::UpdateBuffer(Buffer, ~Color, Weight);
}

// The sample calls subtract from FMaxWeight, which is computed only here, so this must run before
// sampling and again after the matrix changes. An empty matrix leaves m at INT32_MIN, whose low
// byte is 0.
void TContracter::PrepareSampling() {
    TExpander::PrepareSampling();
    int32_t m = INT32_MIN;
    TIntegerMap& k = Kernel();
    for (int j = 0; j < k.Height(); ++j)
        for (int i = 0; i < k.Width(); ++i)
            m = std::max(m, k.GetValue(i, j));
    const auto v = static_cast<uint8_t>(std::min(m, 255));
    FMaxWeight = Gray32(v, v);
}

// With a single cell of 256 and a channel of 200, the inverted channel 55 comes back from the
// expander as 55, and 255 - 55 restores 200.
TColor32 TContracter::GetSampleInt(int X, int Y) {
    return ColorSub(FMaxWeight, TExpander::GetSampleInt(X, Y));
}

TColor32 TContracter::GetSampleFixed(TFixed X, TFixed Y) {
    return ColorSub(FMaxWeight, TExpander::GetSampleFixed(X, Y));
}

// --- Whole-bitmap routines ---

namespace {

template <class TSampler>
void Apply(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY) {
    std::unique_ptr<TRasterizer> rasterizer(DefaultRasterizerClass->Create());
    TBitmap32 copy;
    TBitmap32* source = &Src;
    // Each output pixel reads neighbours of its position, so writing in place would feed finished
    // pixels back into later ones. The copy is taken before Dst is resized, and it is declared
    // before the sampler so that it outlives the sampler reading from it.
    if (&Src == &Dst) {
        copy.Assign(&Src);
        source = &copy;
    }
    Dst.SetSizeFrom(source);
    TSampler sampler(source->Resampler());
    sampler.SetKernel(Kernel);
    sampler.SetCenterX(CenterX);
    sampler.SetCenterY(CenterY);
    rasterizer->SetSampler(&sampler);
    rasterizer->Rasterize(Dst);
}

} // namespace

void Convolve(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY) {
    Apply<TConvolver>(Src, Dst, Kernel, CenterX, CenterY);
}

void Dilate(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY) {
    Apply<TDilater>(Src, Dst, Kernel, CenterX, CenterY);
}

void Erode(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY) {
    Apply<TEroder>(Src, Dst, Kernel, CenterX, CenterY);
}

void Expand(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY) {
    Apply<TExpander>(Src, Dst, Kernel, CenterX, CenterY);
}

void Contract(TBitmap32& Src, TBitmap32& Dst, const TIntegerMap& Kernel, int CenterX, int CenterY) {
    Apply<TContracter>(Src, Dst, Kernel, CenterX, CenterY);
}
