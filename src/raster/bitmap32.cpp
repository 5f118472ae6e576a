/*
 * Implements the core of a 32-bit bitmap: allocating its pixels, clipping, sampled reads, property
 * changes, conversion from and to platform pictures, and drawing. Size changes go through
 * ChangeSize, which replaces the surface, drops the canvas bound to it and resets the clip
 * rectangle. Pixel operations end in Changed, which reports an area unless an update is open. In
 * measuring mode they skip the pixels but still report, so a caller can learn what a drawing would
 * touch. Drawing onto another bitmap is directed by the source's settings and clipped by the
 * destination.
 */
#include "raster/bitmap32.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/blit.h"
#include "platform/graphics/clipboard_pictures.h"
#include "platform/graphics/graphics_errors.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/painter_canvas.h"
#include "platform/graphics/picture.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/trace.h"
#include "raster/resamplers.h"
#include "raster/stretch.h"
#include "raster/transfers.h"

TBitmap32::TBitmap32() {
    FFont.OnChange = [this](TObject*) { FontChanged(); };
    // Bound to this bitmap, which owns it, so that sampling it (a transformer
    // over it) reads these pixels.
    new TNearestResampler(this);
}

TBitmap32::~TBitmap32() {
    // A destructor releases only: the owner of a handler may already be gone
    // (a test's recorder declared after the bitmap), so no event runs.
    OnChange = nullptr;
    OnResize = nullptr;
    OnAreaChanged = nullptr;
    OnHandleChanged = nullptr;
    OnPixelCombine = nullptr;
    // The open update and the lock stay in force while SetSize releases the pixels; an exception
    // leaving a destructor would end the program, hence the catch.
    BeginUpdate();
    Lock();
    try {
        SetSize(0, 0);
    } catch (...) {}
    FResampler.reset();
    Unlock();
}

// The pixel memory is zeroed like a fresh device-independent bitmap. The size
// in bytes is computed in 64 bits; one that cannot be had raises instead of
// leaving a short buffer.
void TBitmap32::ChangeSize(int& Width, int& Height, int NewWidth, int NewHeight) {
    // The handle's change event runs in a destructor: what it throws is traced.
    class HandleChangedAtEnd {
    public:
        // Declared before any other step, so its destructor runs last on both the normal and the
        // throwing path, and handlers see the final size and clip rectangle.
        explicit HandleChangedAtEnd(TBitmap32* self) : FSelf(self) {}
        HandleChangedAtEnd(const HandleChangedAtEnd&) = delete;
        HandleChangedAtEnd& operator=(const HandleChangedAtEnd&) = delete;
        ~HandleChangedAtEnd() {
            try {
                FSelf->HandleChanged();
            } catch (...) {
                TraceCaughtException(u"TBitmap32", u"ChangeSize");
            }
        }

    private:
        TBitmap32* FSelf;
    } atEnd{this};
    FontChanged();
    // The canvas paints into the surface, so it has to go before the surface changes.
    DeleteCanvas();
    FSurface.SetSize(0, 0);
    Width = 0;
    Height = 0;
    if (NewWidth > 0 && NewHeight > 0) {
        bool allocated = false;
        // The product needs 64 bits: 65536 x 65536 is 2^32, which would be 0 in 32 bits and pass
        // the test.
        if (uint64_t(NewWidth) * uint64_t(NewHeight) <= uint64_t(kMaxSurfacePixels)) {
            try {
                FSurface.SetSize(NewWidth, NewHeight);
                allocated = true;
            } catch (const EOutOfResources&) {
            } catch (const std::bad_alloc&) {}
        }
        // A refused size and both kinds of failed allocation meet here. The bitmap is left empty
        // and consistent before the exception is raised.
        if (!allocated) {
            FSurface.SetSize(0, 0);
            ResetClipRect();
            throw Exception(u"Can't allocate the DIB handle");
        }
    }
    // ResetClipRect takes the bounds from the bitmap's size, so the new size has to be stored
    // first.
    Width = NewWidth;
    Height = NewHeight;
    ResetClipRect();
}

void TBitmap32::ExchangeSurface(TSurface& Surface) {
    FontChanged();
    // Detached before the exchange, or the canvas would go on painting into pixels that now belong
    // to the caller's surface.
    DeleteCanvas();
    FSurface.Exchange(Surface);
    // A surface with one side of 0 is an empty bitmap, as SetSize makes it.
    FWidth = FSurface.Empty() ? 0 : FSurface.Width();
    FHeight = FSurface.Empty() ? 0 : FSurface.Height();
    ResetClipRect();
    // The events come last, when size, pixels and clip rectangle agree again.
    HandleChanged();
    Changed();
    Resized();
}

// Made on first use and kept until DeleteCanvas. Painting through it reaches the bitmap's own
// change events by way of OnChange.
TCanvas& TBitmap32::Canvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TPainterCanvas>(Handle());
        FCanvas->OnChange = [this](TObject*) { Changed(); };
    }
    return *FCanvas;
}

void TBitmap32::DeleteCanvas() {
    if (!FCanvas) return;
    FCanvas->SetSurface(nullptr);
    FCanvas.reset();
}

// Points an existing canvas at the current surface before the event, so a handler can already
// paint; it does not create one.
void TBitmap32::HandleChanged() {
    if (FCanvas) FCanvas->SetSurface(Handle());
    if (OnHandleChanged) OnHandleChanged(this);
}

void TBitmap32::Clear(TColor32 FillColor) {
    if (Empty()) return;
    if (!FMeasuring) {
        if (FClipping) {
            // Only the rows inside the clip rectangle are filled, each from Left for its width.
            // Without clipping the rows follow each other directly, so one run covers them all.
            for (int y = FClipRect.Top; y < FClipRect.Bottom; ++y)
                FillLongword(GetPixelPtr(FClipRect.Left, y), FClipRect.Width(), FillColor);
        } else {
            FillLongword(Bits(), FWidth * FHeight, FillColor);
        }
    }
    Changed();
}

// Keeps the three forms of the clip rectangle and the flag in step, so FClipRect must not be set
// elsewhere. In a 100 x 50 bitmap (-5, 10, 200, 40) becomes (0, 10, 100, 40), its right edge is
// 25600 in 1/256 pixel, and FClipping is true.
void TBitmap32::SetClipRect(const TRect& R) {
    IntersectRect(FClipRect, R, BoundsRect());
    FFixedClipRect = FixedRect(FClipRect);
    FClipRect256 = {FClipRect.Left << 8, FClipRect.Top << 8, FClipRect.Right << 8,
                    FClipRect.Bottom << 8};
    FClipping = !(FClipRect == BoundsRect());
}

TColor32 TBitmap32::GetPixelS(int X, int Y) const {
    // The clip rectangle lies within the bitmap, so this one test also keeps the read inside the
    // pixel memory.
    return PtInRect(FClipRect, {X, Y}) ? GetPixel(X, Y) : FOuterColor;
}

void TBitmap32::SetPixelS(int X, int Y, TColor32 Value) {
    if (PtInRect(FClipRect, {X, Y})) SetPixel(X, Y, Value);
}

// An empty clip rectangle leaves no pixel to fold onto: the wrapped reads
// give the outer colour, the wrapped writes write nothing.
TColor32 TBitmap32::GetPixelW(int X, int Y) const {
    if (FClipRect.IsEmpty()) return FOuterColor;
    // The fold functions take inclusive limits, hence Right - 1 and Bottom - 1.
    TWrapProcEx fold = WRAP_PROCS_EX[FWrapMode];
    return GetPixel(fold(X, FClipRect.Left, FClipRect.Right - 1),
                    fold(Y, FClipRect.Top, FClipRect.Bottom - 1));
}

TColor32 TBitmap32::GET_T256(int X, int Y) const {
    // The pixel, its right neighbour and the two below are read, so all four must exist. The
    // weights belong to the left and upper pixels: X = 640 is column 2 with fraction 128, and 128
    // ^ 255 gives 127.
    const TColor32* p = GetPixelPtr(X >> 8, Y >> 8);
    return Interpolator(GAMMA_TABLE[(X & 255) ^ 255], GAMMA_TABLE[(Y & 255) ^ 255], p, p + FWidth);
}

TColor32 TBitmap32::GET_TS256(int X, int Y) const {
    if (X < FClipRect256.Left || Y < FClipRect256.Top) return FOuterColor;
    // The last column and row have no further neighbour to blend with. With a clip from 0 to 10, X
    // below 2304 is interpolated, X = 2304 reads column 9 alone, and 2305 gives the outer colour.
    // An empty clip rectangle always ends in the outer colour.
    int xr = FClipRect.Right - 1, yb = FClipRect.Bottom - 1;
    if (X < xr << 8 && Y < yb << 8) return GET_T256(X, Y);
    if (X == xr << 8 && Y <= yb << 8) return GetPixel(xr, Y / 256);
    if (X <= xr << 8 && Y == yb << 8) return GetPixel(X / 256, yb);
    return FOuterColor;
}

TColor32 TBitmap32::GetPixelXW(TFixed X, TFixed Y) const {
    if (FClipRect.IsEmpty()) return FOuterColor;
    TWrapProcEx fold = WRAP_PROCS_EX[FWrapMode];
    int l = FClipRect.Left, r = FClipRect.Right - 1, t = FClipRect.Top, b = FClipRect.Bottom - 1;
    // Each neighbour is folded by itself, so under wmRepeat the last column blends with the first.
    // The shift rounds down: X = -32768 (-0.5) gives columns -1 and 0 before folding, with a
    // weight of 128.
    int x1 = fold(X >> 16, l, r), x2 = fold((X >> 16) + 1, l, r);
    int y1 = fold(Y >> 16, t, b), y2 = fold((Y >> 16) + 1, t, b);
    TColor32 fx = (X >> 8) & 255, fy = (Y >> 8) & 255;
    // fx weights the right-hand pixel and fy the lower row, so a fraction of 0 favours the left
    // and upper ones.
    TColor32 top = CombineReg(GetPixel(x2, y1), GetPixel(x1, y1), fx);
    TColor32 bottom = CombineReg(GetPixel(x2, y2), GetPixel(x1, y2), fx);
    TColor32 result = CombineReg(bottom, top, fy);
    EMMS();
    return result;
}

void TBitmap32::ResetAlpha(uint8_t AlphaValue) {
    if (!FMeasuring && !Empty()) {
        // Alpha is the top byte of 0xAARRGGBB, the fourth in little-endian memory. The whole
        // bitmap is covered, whatever the clip rectangle.
        auto* bytes = reinterpret_cast<uint8_t*>(Bits());
        size_t n = size_t(FWidth) * size_t(FHeight);
        for (size_t i = 0; i < n; ++i)
            bytes[i * 4 + 3] = AlphaValue;
    }
    Changed();
}

void TBitmap32::SetDrawMode(TDrawMode Value) {
    // Setting the value already held raises no event; the setters below keep the same rule.
    if (Value == FDrawMode) return;
    FDrawMode = Value;
    Changed();
}

void TBitmap32::SetCombineMode(TCombineMode Value) {
    if (Value == FCombineMode) return;
    FCombineMode = Value;
    Changed();
}

void TBitmap32::SetWrapMode(TWrapMode Value) {
    if (Value == FWrapMode) return;
    FWrapMode = Value;
    Changed();
}

void TBitmap32::SetMasterAlpha(uint32_t Value) {
    if (Value == FMasterAlpha) return;
    FMasterAlpha = Value;
    Changed();
}

void TBitmap32::SetResampler(TCustomResampler* R) {
    // Ignoring null keeps a resampler in place, which ResamplerClassName dereferences. Resetting a
    // unique_ptr to the pointer it already holds would delete the object still in use.
    if (R == nullptr || R == FResampler.get()) return;
    FResampler.reset(R);
    Changed();
}

WideString TBitmap32::ResamplerClassName() const { return FResampler->ClassName(); }

void TBitmap32::SetResamplerClassName(const WideString& Name) {
    // Naming the present class keeps the current object together with its settings.
    if (Name.empty() || Name == ResamplerClassName()) return;
    CreateResamplerByName(Name, this);
}

void TBitmap32::SetFont(const TFont& F) {
    FFont.Assign(&F);
    FontChanged();
}

// From here to EndMeasuring the callback receives the reported areas in place of OnAreaChanged.
// Only one handler is saved, so the pairs must not be nested.
void TBitmap32::BeginMeasuring(TAreaChangedEvent Callback) {
    FMeasuring = true;
    FOldOnAreaChanged = std::move(OnAreaChanged);
    OnAreaChanged = std::move(Callback);
}

void TBitmap32::EndMeasuring() {
    FMeasuring = false;
    OnAreaChanged = std::move(FOldOnAreaChanged);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    FOldOnAreaChanged = nullptr;
}

void TBitmap32::CopyMapTo(TBitmap32* Dst) const {
    Dst->SetSize(FWidth, FHeight);
    // An empty bitmap has no pixel pointer to copy from.
    if (Empty()) return;
    std::memcpy(Dst->Bits(), Bits(), size_t(FWidth) * size_t(FHeight) * sizeof(TColor32));
}

void TBitmap32::CopyPropertiesTo(TBitmap32* Dst) const {
    Dst->SetDrawMode(FDrawMode);
    Dst->SetCombineMode(FCombineMode);
    Dst->SetWrapMode(FWrapMode);
    Dst->SetMasterAlpha(FMasterAlpha);
    Dst->FOuterColor = FOuterColor;
    // The class comes first, so that Assign then works between resamplers of the same class.
    Dst->SetResamplerClassName(ResamplerClassName());
    if (Dst->FResampler && FResampler) Dst->FResampler->Assign(FResampler.get());
    Dst->FFont.Assign(&FFont);
}

void TBitmap32::Assign(const TPersistent* Source) {
    // Holds back the area events of the steps below; atExit closes the update even when a branch
    // returns early or throws.
    BeginUpdate();
    // The change event runs in a destructor: what it throws is traced.
    class EndAtExit {
    public:
        explicit EndAtExit(TBitmap32* self) : FSelf(self) {}
        EndAtExit(const EndAtExit&) = delete;
        EndAtExit& operator=(const EndAtExit&) = delete;
        ~EndAtExit() {
            try {
                // The update has to be closed first, or Changed would still find the count raised.
                FSelf->EndUpdate();
                FSelf->Changed();
            } catch (...) {
                TraceCaughtException(u"TBitmap32", u"Assign");
            }
        }

    private:
        TBitmap32* FSelf;
    } atExit{this};
    // A picture stands for the graphic it holds, which then goes through the branches below.
    // Without one the bitmap is emptied and Source remains the picture.
    if (const auto* picture = dynamic_cast<const TPicture*>(Source)) {
        if (picture->Graphic() == nullptr)
            SetSize(0, 0);
        else
            Source = picture->Graphic();
    }
    if (Source == nullptr) {
        SetSize(0, 0);
    } else if (const auto* bitmap = dynamic_cast<const TBitmap32*>(Source)) {
        bitmap->CopyMapTo(this);
        bitmap->CopyPropertiesTo(this);
    } else if (const auto* platform = dynamic_cast<const TBitmap*>(Source)) {
        AssignPlatformBitmap(*platform);
    } else if (dynamic_cast<const TPictureClipboard*>(Source)) {
        // The clipboard's picture, alpha kept.
        TBitmap taken;
        taken.LoadFromClipboardFormat();
        AssignPlatformBitmap(taken);
    } else if (const auto* icon = dynamic_cast<const TIcon*>(Source)) {
        // Tested before the general graphic branch, which would accept an icon too and make its
        // transparent parts opaque.
        AssignMaskedGraphic(*icon);
    } else if (const auto* graphic = dynamic_cast<const TGraphic*>(Source)) {
        SetSize(graphic->Width(), graphic->Height());
        if (Empty()) return;
        TPainterCanvas canvas(Handle());
        const_cast<TGraphic*>(graphic)->Draw(canvas, BoundsRect());
        // Replaces whatever alpha the drawing left, so the result is opaque.
        ResetAlpha();
    } else if (!dynamic_cast<const TPicture*>(Source)) {
        // A picture that still arrives here held no graphic and has been dealt with, so it is kept
        // from the base class.
        TCustomMap::Assign(Source);
    }
}

void TBitmap32::AssignPlatformBitmap(const TBitmap& Source) {
    SetSize(Source.Width(), Source.Height());
    if (Empty()) return;
    BitBlt(Handle(), 0, 0, FWidth, FHeight, const_cast<TSurface*>(&Source.Surface()), 0, 0,
           SRCCOPY);
    if (Source.PixelFormat() != TPixelFormat::pf32bit) ResetAlpha();
    // Follows ResetAlpha, which would otherwise undo it. With white as the transparent colour,
    // 0xFFFFFFFF becomes 0x00FFFFFF.
    if (Source.Transparent()) {
        TColor32 t = Color32(Source.TransparentColor()) & 0x00FFFFFF;
        TColor32* p = Bits();
        for (size_t i = 0, n = size_t(FWidth) * size_t(FHeight); i < n; ++i)
            if ((p[i] & 0x00FFFFFF) == t) p[i] = t;
    }
    FFont.Assign(&const_cast<TBitmap&>(Source).Canvas().Font());
}

// A graphic with transparent parts (an icon), drawn over white here and over
// red in a second bitmap: a pixel both drawings leave alike is the graphic's
// (alpha 255), one that differs is the background showing through (alpha 0).
void TBitmap32::AssignMaskedGraphic(const TGraphic& Source) {
    SetSize(Source.Width(), Source.Height());
    if (Empty()) return;
    TBitmap32 overRed;
    overRed.SetSize(FWidth, FHeight);
    for (TBitmap32* target : {this, &overRed}) {
        target->Clear(target == this ? 0xFFFFFFFF : 0xFFFF0000);
        TPainterCanvas canvas(target->Handle());
        const_cast<TGraphic&>(Source).Draw(canvas, BoundsRect());
    }
    TColor32* p = Bits();
    const TColor32* red = overRed.Bits();
    for (size_t i = 0, n = size_t(FWidth) * size_t(FHeight); i < n; ++i) {
        // Alpha is masked off, so only colours are compared. Blue in both drawings becomes
        // 0xFF0000FF; an untouched pixel is white here and red there, and becomes 0x00FFFFFF.
        const TColor32 colour = p[i] & 0x00FFFFFF;
        p[i] = (red[i] & 0x00FFFFFF) == colour ? colour | 0xFF000000 : colour;
    }
}

void TBitmap32::AssignTo(TPersistent* Dest) const {
    TBitmap* bitmap = dynamic_cast<TBitmap*>(Dest);
    auto* picture = dynamic_cast<TPicture*>(Dest);
    auto* clipboard = dynamic_cast<TPictureClipboard*>(Dest);
    TBitmap made;
    // Pictures and the clipboard are served through a local platform bitmap, so the three targets
    // share the steps below.
    if (picture || clipboard) bitmap = &made;
    if (!bitmap) {
        TCustomMap::AssignTo(Dest);
        return;
    }
    bitmap->SetPixelFormat(TPixelFormat::pf32bit);
    bitmap->Canvas().Font().Assign(&FFont);
    bitmap->SetSize(FWidth, FHeight);
    // The device context form copies plainly, so the draw mode and master alpha leave the pixels
    // as they are.
    DrawTo(bitmap->Canvas().Handle(), 0, 0);
    if (picture) picture->SetGraphic(bitmap);
    if (clipboard) bitmap->SaveToClipboardFormat();
}

void TBitmap32::Changed() { Changed(BoundsRect(), AREAINFO_RECT); }

void TBitmap32::Changed(const TRect& Area, uint32_t Info) {
    // Measuring gets its areas even inside an open update, while the ordinary change notification
    // is withheld, since no pixel has changed.
    if ((FUpdateCount == 0 || FMeasuring) && OnAreaChanged) OnAreaChanged(this, Area, Info);
    if (!FMeasuring) TNotifiablePersistent::Changed();
}

void TBitmap32::Draw(int DstX, int DstY, const TBitmap32* Src) {
    // The work is handed to Src, so its draw mode and combine event apply, not this bitmap's.
    if (Src) Src->DrawTo(this, DstX, DstY);
}

void TBitmap32::Draw(int DstX, int DstY, const TRect& SrcRect, const TBitmap32* Src) {
    if (Src) Src->DrawTo(this, DstX, DstY, SrcRect);
}

void TBitmap32::Draw(const TRect& DstRect, const TRect& SrcRect, const TBitmap32* Src) {
    if (Src) Src->DrawTo(this, DstRect, SrcRect);
}

void TBitmap32::DrawTo(TBitmap32* Dst) const { DrawTo(Dst, 0, 0); }

void TBitmap32::DrawTo(TBitmap32* Dst, int DstX, int DstY) const {
    DrawTo(Dst, DstX, DstY, BoundsRect());
}

void TBitmap32::DrawTo(TBitmap32* Dst, int DstX, int DstY, const TRect& SrcRect) const {
    // A null Dst is passed on with an empty clip rectangle instead of being dereferenced here.
    BlockTransfer(Dst, DstX, DstY, Dst ? Dst->ClipRect() : TRect{}, this, SrcRect, FDrawMode,
                  OnPixelCombine);
}

void TBitmap32::DrawTo(TBitmap32* Dst, const TRect& DstRect) const {
    DrawTo(Dst, DstRect, BoundsRect());
}

void TBitmap32::DrawTo(TBitmap32* Dst, const TRect& DstRect, const TRect& SrcRect) const {
    StretchTransfer(Dst, DstRect, Dst ? Dst->ClipRect() : TRect{}, this, SrcRect, FResampler.get(),
                    FDrawMode, OnPixelCombine);
}

void TBitmap32::Draw(const TRect& DstRect, const TRect& SrcRect, HDC hSrc) {
    if (Empty()) return;
    if (!FMeasuring)
        StretchBlt(Handle(), DstRect.Left, DstRect.Top, DstRect.Width(), DstRect.Height(), hSrc,
                   SrcRect.Left, SrcRect.Top, SrcRect.Width(), SrcRect.Height(), SRCCOPY);
    Changed(DstRect, AREAINFO_RECT);
}

void TBitmap32::DrawTo(HDC hDst, int DstX, int DstY) const {
    // Handle is null while the bitmap is empty, so there is nothing to copy from.
    if (!Empty()) BitBlt(hDst, DstX, DstY, FWidth, FHeight, Handle(), 0, 0, SRCCOPY);
}

void TBitmap32::DrawTo(HDC hDst, const TRect& DstRect, const TRect& SrcRect) const {
    if (Empty()) return;
    StretchBlt(hDst, DstRect.Left, DstRect.Top, DstRect.Width(), DstRect.Height(), Handle(),
               SrcRect.Left, SrcRect.Top, SrcRect.Width(), SrcRect.Height(), SRCCOPY);
}

void TBitmap32::TileTo(HDC hDst, const TRect& DstRect, const TRect& SrcRect) const {
    constexpr int kTile = 1024;
    int dstW = DstRect.Width(), dstH = DstRect.Height();
    // Rounded up to cover a partial last tile: a width of 2500 gives 3 tiles of 1024, 1024 and
    // 452. A width or height of 0 gives none.
    int tilesX = (dstW + kTile - 1) / kTile, tilesY = (dstH + kTile - 1) / kTile;
    TBitmap32 temp;
    for (int j = 0; j < tilesY; ++j) {
        for (int i = 0; i < tilesX; ++i) {
            TRect t{i * kTile, j * kTile, std::min((i + 1) * kTile, dstW),
                    std::min((j + 1) * kTile, dstH)};
            int x = t.Left, y = t.Top;
            OffsetRect(t, -x, -y);
            TRect r = DstRect;
            // The whole destination is expressed relative to the tile's corner, so every tile uses
            // the same scale and the pieces join. At width 2500 the second tile sees it from -1024
            // to 1476 and t clips it to 0 to 1024.
            OffsetRect(r, -x - DstRect.Left, -y - DstRect.Top);
            temp.SetSize(t.Width(), t.Height());
            StretchTransfer(&temp, r, t, this, SrcRect, FResampler.get(), FDrawMode,
                            OnPixelCombine);
            BitBlt(hDst, DstRect.Left + x, DstRect.Top + y, t.Width(), t.Height(), temp.Handle(), 0,
                   0, SRCCOPY);
        }
    }
}
