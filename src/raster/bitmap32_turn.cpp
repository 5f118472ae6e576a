// TBitmap32's whole-image operations: rolling, mirroring, turning by right
// angles, comparing, and the component-stream form of its pixels.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "raster/bitmap32.h"
#include "raster/changed_at_exit.h"

void TBitmap32::Roll(int Dx, int Dy, bool FillBack, TColor32 FillColor) {
    if (Empty() || (Dx == 0 && Dy == 0)) return;
    if (std::abs(int64_t(Dx)) >= FWidth || std::abs(int64_t(Dy)) >= FHeight) {
        if (FillBack) Clear(FillColor);
        return;
    }
    int64_t shift = int64_t(Dx) + int64_t(Dy) * FWidth;
    int64_t count = int64_t(FWidth) * FHeight - std::abs(shift);
    TColor32* p = Bits();
    if (shift < 0)
        std::memmove(p, p - shift, size_t(count) * sizeof(TColor32));
    else
        std::memmove(p + shift, p, size_t(count) * sizeof(TColor32));
    if (FillBack) {
        TRect r = BoundsRect();
        OffsetRect(r, Dx, Dy);
        IntersectRect(r, r, BoundsRect());
        if (r.Top > 0)
            FillRect(0, 0, FWidth, r.Top, FillColor);
        else if (r.Top == 0)
            FillRect(0, r.Bottom, FWidth, FHeight, FillColor);
        if (r.Left > 0)
            FillRect(0, r.Top, r.Left, r.Bottom, FillColor);
        else if (r.Left == 0)
            FillRect(r.Right, r.Top, FWidth, r.Bottom, FillColor);
    }
    Changed();
}

void TBitmap32::FlipHorz(TBitmap32* Dst) {
    if (!Dst || Dst == this) {
        for (int y = 0; y < FHeight; ++y)
            std::reverse(GetScanLine(y), GetScanLine(y) + FWidth);
        return Changed();
    }
    Dst->BeginUpdate();
    Dst->SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y)
        std::reverse_copy(GetScanLine(y), GetScanLine(y) + FWidth, Dst->GetScanLine(y));
    Dst->EndUpdate();
    Dst->Changed();
}

void TBitmap32::FlipVert(TBitmap32* Dst) {
    size_t row = size_t(FWidth) * sizeof(TColor32);
    if (!Dst || Dst == this) {
        for (int y = 0; y < FHeight / 2; ++y)
            std::swap_ranges(GetScanLine(y), GetScanLine(y) + FWidth, GetScanLine(FHeight - 1 - y));
        return Changed();
    }
    Dst->SetSize(FWidth, FHeight);
    for (int y = 0; y < FHeight; ++y)
        std::memcpy(Dst->GetScanLine(FHeight - 1 - y), GetScanLine(y), row);
    Dst->Changed();
}

// A quarter turn into Dst, which is never this bitmap: (x, y) goes to
// (Height - 1 - y, x) clockwise, to (y, Width - 1 - x) counter-clockwise.
void TBitmap32::TurnInto(TBitmap32* Dst, bool Clockwise) const {
    Dst->SetSize(FHeight, FWidth);
    for (int y = 0; y < FHeight; ++y) {
        const TColor32* s = GetScanLine(y);
        for (int x = 0; x < FWidth; ++x) {
            if (Clockwise)
                Dst->SetPixel(FHeight - 1 - y, x, s[x]);
            else
                Dst->SetPixel(y, FWidth - 1 - x, s[x]);
        }
    }
}

// Turning into the bitmap itself would free the pixels being read: that goes
// through a temporary, as without Dst.
void TBitmap32::QuarterTurn(TBitmap32* Dst, bool Clockwise) {
    if (!Dst || Dst == this) {
        TBitmap32 turned;
        TurnInto(&turned, Clockwise);
        turned.CopyMapTo(this);
        return;
    }
    Dst->BeginUpdate();
    TurnInto(Dst, Clockwise);
    Dst->EndUpdate();
    Dst->Changed();
}

void TBitmap32::Rotate180(TBitmap32* Dst) {
    size_t n = size_t(FWidth) * size_t(FHeight);
    if (!Dst || Dst == this) {
        if (n) std::reverse(Bits(), Bits() + n);
        return Changed();
    }
    Dst->SetSize(FWidth, FHeight);
    if (n) std::reverse_copy(Bits(), Bits() + n, Dst->Bits());
    Dst->Changed();
}

// Pixels and size compared directly: the same answer as comparing the two
// bitmaps' stored files, which hold exactly those.
bool TBitmap32::Equal(const TBitmap32* B) const {
    if (!B) return false;
    if (Empty() || B->Empty()) return Empty() && B->Empty();
    if (typeid(*B) != typeid(*this)) return false;
    if (B->FWidth != FWidth || B->FHeight != FHeight) return false;
    return std::memcmp(Bits(), B->Bits(), size_t(FWidth) * size_t(FHeight) * 4) == 0;
}

namespace {

void WriteLE32(TStream& S, int32_t V) {
    uint8_t b[4] = {uint8_t(V), uint8_t(V >> 8), uint8_t(V >> 16), uint8_t(V >> 24)};
    S.WriteBuffer(b, 4);
}

int32_t ReadLE32(TStream& S) {
    uint8_t b[4];
    S.ReadBuffer(b, 4);
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                   uint32_t(b[3]) << 24);
}

// Pixel memory through a stream in pieces a 32-bit count can hold.
template <class Transfer> void InPieces(uint8_t* Bytes, uint64_t Count, Transfer transfer) {
    constexpr uint64_t kPiece = 1u << 30;
    for (uint64_t done = 0; done < Count; done += kPiece)
        transfer(Bytes + done, int32_t(std::min(kPiece, Count - done)));
}

} // namespace

void TBitmap32::WriteData(TStream& Stream) const {
    WriteLE32(Stream, FWidth);
    WriteLE32(Stream, FHeight);
    if (Empty()) return;
    InPieces(reinterpret_cast<uint8_t*>(Bits()), uint64_t(FWidth) * uint64_t(FHeight) * 4,
             [&](uint8_t* p, int32_t n) { Stream.WriteBuffer(p, n); });
}

// The size read is checked against the bytes the stream still holds, and
// against what a bitmap can hold, before anything is allocated: a short or
// damaged stream raises EReadError and leaves the bitmap as it was.
void TBitmap32::ReadData(TStream& Stream) {
    TChangedAtExit changed(*this, u"TBitmap32", u"ReadData");
    int32_t w = std::max(ReadLE32(Stream), 0), h = std::max(ReadLE32(Stream), 0);
    uint64_t bytes = uint64_t(w) * uint64_t(h) * 4;
    int64_t left = Stream.Size() - Stream.Position();
    if (left < 0 || bytes > uint64_t(left)) throw EReadError(rtl::kReadErrorText);
    if (w > kMaxSurfaceSide || h > kMaxSurfaceSide || bytes / 4 > uint64_t(kMaxSurfacePixels))
        throw EReadError(rtl::kReadErrorText);
    SetSize(w, h);
    if (Empty()) return;
    InPieces(reinterpret_cast<uint8_t*>(Bits()), bytes,
             [&](uint8_t* p, int32_t n) { Stream.ReadBuffer(p, n); });
}
