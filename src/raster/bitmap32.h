#pragma once
// TBitmap32: a Width x Height array of 0xAARRGGBB pixels, rows top-down, each
// directly after the previous one, zeroed when made. It reports changes
// (OnChange, OnAreaChanged), clips drawing to ClipRect, and draws itself onto
// other bitmaps through the block and stretch transfers, by its DrawMode,
// CombineMode, MasterAlpha and OuterColor. The pixel memory is a platform
// surface, so the bitmap is its own device context (Handle) and its canvas
// paints into the same pixels, without a copy.
#include <functional>
#include <memory>

#include "platform/graphics/font.h"
#include "platform/graphics/surface.h"
#include "raster/blend.h"
#include "raster/notifiable.h"

enum TDrawMode { dmOpaque, dmBlend, dmCustom, dmTransparent };
enum TWrapMode { wmClamp, wmRepeat, wmMirror };

using TPixelCombineEvent = std::function<void(TColor32 F, TColor32& B, TColor32 M)>;
using TAreaChangedEvent = std::function<void(TObject* Sender, const TRect& Area, uint32_t Info)>;
inline constexpr uint32_t AREAINFO_RECT = 0x80000000;
// A line's report: its end points as the corners, and the line width.
inline constexpr uint32_t AREAINFO_LINE = 0x40000000;

class TCustomResampler;
class TStream;
class TBitmap;
class TCanvas;
class TFiler;
class TGraphic;
class TPainterCanvas;

// A 16.16 position in 1/256 pixel, rounded as the sub-pixel accessors round
// it; taken in 64 bits, so a position at the end of the range does not wrap.
inline int FixedTo256(TFixed V) { return int((int64_t{V} + 127) >> 8); }

class TBitmap32 : public TCustomMap {
public:
    TBitmap32();
    TBitmap32(const TBitmap32&) = delete;
    TBitmap32& operator=(const TBitmap32&) = delete;
    ~TBitmap32() override;
    WideString ClassName() const override { return u"TBitmap32"; }

    bool Empty() const override { return FSurface.Empty() || FWidth == 0 || FHeight == 0; }
    void Clear() { Clear(clBlack32); }
    void Clear(TColor32 FillColor);
    TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
    const TRect& ClipRect() const { return FClipRect; }
    const TFixedRect& FixedClipRect() const { return FFixedClipRect; }
    const TRect& ClipRect256() const { return FClipRect256; }
    bool Clipping() const { return FClipping; }
    void SetClipRect(const TRect& R);
    void ResetClipRect() { SetClipRect(BoundsRect()); }

    TColor32* Bits() const { return FSurface.Empty() ? nullptr : FSurface.Bits(); }
    TColor32* GetScanLine(int Y) const { return Bits() + ptrdiff_t(Y) * FWidth; }
    TColor32* GetPixelPtr(int X, int Y) const { return GetScanLine(Y) + X; }
    TColor32 GetPixel(int X, int Y) const { return *GetPixelPtr(X, Y); }
    void SetPixel(int X, int Y, TColor32 Value) { *GetPixelPtr(X, Y) = Value; }
    TColor32 GetPixelS(int X, int Y) const;
    void SetPixelS(int X, int Y, TColor32 Value);
    // The pixel at (X, Y) folded into ClipRect by WrapMode.
    TColor32 GetPixelW(int X, int Y) const;
    // Bilinear reads between pixels: positions in 1/256 pixel (GET_T256,
    // unchecked; GET_TS256 inside ClipRect, else OuterColor) or in 16.16
    // (GetPixelX, GetPixelXS; GetPixelXW folds by WrapMode, linear weights).
    TColor32 GET_T256(int X, int Y) const;
    TColor32 GET_TS256(int X, int Y) const;
    TColor32 GetPixelX(TFixed X, TFixed Y) const { return GET_T256(FixedTo256(X), FixedTo256(Y)); }
    TColor32 GetPixelXS(TFixed X, TFixed Y) const {
        return GET_TS256(FixedTo256(X), FixedTo256(Y));
    }
    TColor32 GetPixelXW(TFixed X, TFixed Y) const;
    // The pixel nearest (X, Y) inside the bitmap.
    TColor32 GetPixelB(int X, int Y) const;
    // Blends Value onto a pixel by CombineMode; the pointer form moves on.
    void SetPixelT(int X, int Y, TColor32 Value);
    void SetPixelT(TColor32*& Ptr, TColor32 Value);
    void SetPixelTS(int X, int Y, TColor32 Value);
    void SetPixelW(int X, int Y, TColor32 Value);
    TColor32 GetPixelF(float X, float Y) const;
    TColor32 GetPixelFS(float X, float Y) const;
    TColor32 GetPixelFW(float X, float Y) const;
    TColor32 GetPixelR(float X, float Y) const;
    // Spreads Value over the four pixels around a point in 1/256 pixel,
    // unchecked (SET_T256) or only onto those inside ClipRect (SET_TS256).
    void SET_T256(int X, int Y, TColor32 Value);
    void SET_TS256(int X, int Y, TColor32 Value);
    void SetPixelF(float X, float Y, TColor32 Value);
    void SetPixelFS(float X, float Y, TColor32 Value);
    void SetPixelX(TFixed X, TFixed Y, TColor32 Value) {
        SET_T256(FixedTo256(X), FixedTo256(Y), Value);
    }
    void SetPixelXS(TFixed X, TFixed Y, TColor32 Value) {
        SET_TS256(FixedTo256(X), FixedTo256(Y), Value);
    }
    void SetPixelXW(TFixed X, TFixed Y, TColor32 Value);
    void SetPixelFW(float X, float Y, TColor32 Value);

    // The stipple: a colour pattern read at a moving fractional counter.
    void SetStipple(const TArrayOfColor32& Pattern);
    void SetStipple(std::initializer_list<TColor32> Pattern) {
        SetStipple(TArrayOfColor32(Pattern));
    }
    void AdvanceStippleCounter(float LengthPixels);
    TColor32 GetStippleColor();
    float StippleCounter() const { return FStippleCounter; }
    void SetStippleCounter(float Value) { FStippleCounter = Value; }
    float StippleStep() const { return FStippleStep; }
    void SetStippleStep(float Value) { FStippleStep = Value; }
    void ResetAlpha() { ResetAlpha(255); }
    void ResetAlpha(uint8_t AlphaValue);

    // Runs and lines. S: clipped to ClipRect; T: blended by CombineMode;
    // X and F: 16.16 or float end points drawn with sub-pixel points; P:
    // coloured by the stipple. L: whether the end point itself is drawn.
    void HorzLine(int X1, int Y, int X2, TColor32 Value);
    void HorzLineS(int X1, int Y, int X2, TColor32 Value);
    void HorzLineT(int X1, int Y, int X2, TColor32 Value);
    void HorzLineTS(int X1, int Y, int X2, TColor32 Value);
    void HorzLineTSP(int X1, int Y, int X2);
    void VertLine(int X, int Y1, int Y2, TColor32 Value);
    void VertLineS(int X, int Y1, int Y2, TColor32 Value);
    void VertLineT(int X, int Y1, int Y2, TColor32 Value);
    void VertLineTS(int X, int Y1, int Y2, TColor32 Value);
    void VertLineTSP(int X, int Y1, int Y2);
    void Line(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
    void LineT(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
    void LineS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
    void LineTS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
    // Anti-aliased (Wu): each step blends a pair of pixels across the line.
    void LineA(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
    void LineAS(int X1, int Y1, int X2, int Y2, TColor32 Value, bool L = false);
    void LineX(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, TColor32 Value, bool L = false);
    void LineF(float X1, float Y1, float X2, float Y2, TColor32 Value, bool L = false);
    void LineXS(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, TColor32 Value, bool L = false);
    void LineFS(float X1, float Y1, float X2, float Y2, TColor32 Value, bool L = false);
    void LineXP(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, bool L = false);
    void LineFP(float X1, float Y1, float X2, float Y2, bool L = false);
    void LineXSP(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, bool L = false);
    void LineFSP(float X1, float Y1, float X2, float Y2, bool L = false);
    void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
    void LineToS(int X, int Y);
    void LineToTS(int X, int Y);
    void LineToAS(int X, int Y);
    void MoveToX(TFixed X, TFixed Y) { FFixedPenPos = {X, Y}; }
    void MoveToF(float X, float Y);
    void LineToXS(TFixed X, TFixed Y);
    void LineToFS(float X, float Y);
    void LineToXSP(TFixed X, TFixed Y);
    void LineToFSP(float X, float Y);
    TPoint PenPos() const { return FPenPos; }
    TFixedPoint FixedPenPos() const { return FFixedPenPos; }

    // Rectangles, right and bottom edges exclusive.
    void FillRect(int X1, int Y1, int X2, int Y2, TColor32 Value);
    void FillRectS(int X1, int Y1, int X2, int Y2, TColor32 Value);
    void FillRectS(const TRect& R, TColor32 Value);
    void FillRectT(int X1, int Y1, int X2, int Y2, TColor32 Value);
    void FillRectTS(int X1, int Y1, int X2, int Y2, TColor32 Value);
    void FillRectTS(const TRect& R, TColor32 Value);
    void FrameRectS(int X1, int Y1, int X2, int Y2, TColor32 Value);
    void FrameRectS(const TRect& R, TColor32 Value) {
        FrameRectS(R.Left, R.Top, R.Right, R.Bottom, Value);
    }
    void FrameRectTS(int X1, int Y1, int X2, int Y2, TColor32 Value);
    void FrameRectTS(const TRect& R, TColor32 Value) {
        FrameRectTS(R.Left, R.Top, R.Right, R.Bottom, Value);
    }
    void FrameRectTSP(int X1, int Y1, int X2, int Y2);
    // A raised (Contrast above 0) or sunken frame, Contrast in percent.
    void RaiseRectTS(int X1, int Y1, int X2, int Y2, int Contrast);
    void RaiseRectTS(const TRect& R, int Contrast) {
        RaiseRectTS(R.Left, R.Top, R.Right, R.Bottom, Contrast);
    }

    // Text in the bitmap's Font: plain through the canvas, or rendered with
    // its own anti-aliasing (AALevel -1 to 4: -1 and 0 the platform's glyphs,
    // 1 to 4 supersampled 2^AALevel times) and blended with Color's alpha.
    TSize TextExtentW(const WideString& Text);
    TSize TextExtent(const WideString& Text) { return TextExtentW(Text); }
    int TextWidthW(const WideString& Text) { return TextExtentW(Text).cx; }
    int TextHeightW(const WideString& Text) { return TextExtentW(Text).cy; }
    int TextWidth(const WideString& Text) { return TextWidthW(Text); }
    int TextHeight(const WideString& Text) { return TextHeightW(Text); }
    void TextoutW(int X, int Y, const WideString& Text);
    void TextoutW(int X, int Y, const TRect& ClipRect, const WideString& Text);
    void TextoutW(TRect DstRect, uint32_t Flags, const WideString& Text);
    void Textout(int X, int Y, const WideString& Text) { TextoutW(X, Y, Text); }
    void Textout(int X, int Y, const TRect& ClipRect, const WideString& Text) {
        TextoutW(X, Y, ClipRect, Text);
    }
    void Textout(TRect DstRect, uint32_t Flags, const WideString& Text) {
        TextoutW(DstRect, Flags, Text);
    }
    void RenderTextW(int X, int Y, const WideString& Text, int AALevel, TColor32 Color);
    void RenderText(int X, int Y, const WideString& Text, int AALevel, TColor32 Color) {
        RenderTextW(X, Y, Text, AALevel, Color);
    }

    // Shifts the pixel memory by Dx + Dy x Width pixels as one run (across
    // row ends); FillBack fills what was uncovered.
    void Roll(int Dx, int Dy, bool FillBack, TColor32 FillColor);
    // Mirrors and turns, in place when Dst is null or this bitmap.
    void FlipHorz(TBitmap32* Dst);
    void FlipVert(TBitmap32* Dst);
    void Rotate90(TBitmap32* Dst) { QuarterTurn(Dst, true); }
    void Rotate180(TBitmap32* Dst);
    void Rotate270(TBitmap32* Dst) { QuarterTurn(Dst, false); }
    bool Equal(const TBitmap32* B) const;
    // The component-stream form: Width, Height (32-bit little-endian), then
    // the pixels, rows top-down.
    void WriteData(TStream& Stream) const;
    void ReadData(TStream& Stream);
    // The binary property "Data" (the form above), stored when the ancestor
    // is not a TBitmap32 equal to this one or, without one, when this bitmap
    // is not empty.
    virtual void DefineProperties(TFiler& Filer);
    // The platform's bitmap file format, 32 bits a pixel; files are replaced
    // whole through a temporary file. A load signals Changed also when it
    // fails.
    void SaveToStream(TStream& Stream) const;
    void LoadFromStream(TStream& Stream);
    void SaveToFile(const WideString& FileName) const;
    // Any picture format the platform knows.
    void LoadFromFile(const WideString& FileName);
    // A bitmap compiled into the program, by name or by number ("#<ResID>");
    // the program is one module, so no module is named.
    void LoadFromResourceName(const AnsiString& ResName);
    void LoadFromResourceID(int ResID);

    TDrawMode DrawMode() const { return FDrawMode; }
    void SetDrawMode(TDrawMode Value);
    TCombineMode CombineMode() const { return FCombineMode; }
    void SetCombineMode(TCombineMode Value);
    TWrapMode WrapMode() const { return FWrapMode; }
    void SetWrapMode(TWrapMode Value);
    uint32_t MasterAlpha() const { return FMasterAlpha; }
    void SetMasterAlpha(uint32_t Value);
    TColor32 OuterColor() const { return FOuterColor; }
    void SetOuterColor(TColor32 Value) { FOuterColor = Value; }
    TColor32 PenColor() const { return FPenColor; }
    void SetPenColor(TColor32 Value) { FPenColor = Value; }

    TCustomResampler* Resampler() const { return FResampler.get(); }
    // Takes ownership of R (nothing when R is null or already the resampler).
    void SetResampler(TCustomResampler* R);
    WideString ResamplerClassName() const;
    void SetResamplerClassName(const WideString& Name);

    // Exchanges pixels and size with a surface by moving memory, not copying
    // it: the bitmap takes the surface's pixels and the surface the bitmap's.
    // Change and resize events as for SetSize.
    void ExchangeSurface(TSurface& Surface);

    // The device context: the pixel surface, null while the bitmap is empty.
    HDC Handle() const { return Empty() ? nullptr : &FSurface; }
    TCanvas& Canvas();
    bool CanvasAllocated() const { return FCanvas != nullptr; }
    void DeleteCanvas();

    TFont& Font() { return FFont; }
    void SetFont(const TFont& F);

    bool Measuring() const { return FMeasuring; }
    void BeginMeasuring(TAreaChangedEvent Callback);
    void EndMeasuring();

    void CopyMapTo(TBitmap32* Dst) const;
    void CopyPropertiesTo(TBitmap32* Dst) const;
    // From another bitmap (pixels and properties), a platform bitmap (its
    // pixels; alpha 255 unless 32 bits a pixel; its transparent colour with
    // alpha 0), another platform graphic (drawn, alpha 255) or a picture.
    void Assign(const TPersistent* Source) override;

    void Changed() override;
    void Changed(const TRect& Area, uint32_t Info = AREAINFO_RECT);
    virtual void HandleChanged();

    void Draw(int DstX, int DstY, const TBitmap32* Src);
    void Draw(int DstX, int DstY, const TRect& SrcRect, const TBitmap32* Src);
    void Draw(const TRect& DstRect, const TRect& SrcRect, const TBitmap32* Src);
    void DrawTo(TBitmap32* Dst) const;
    void DrawTo(TBitmap32* Dst, int DstX, int DstY) const;
    void DrawTo(TBitmap32* Dst, int DstX, int DstY, const TRect& SrcRect) const;
    void DrawTo(TBitmap32* Dst, const TRect& DstRect) const;
    void DrawTo(TBitmap32* Dst, const TRect& DstRect, const TRect& SrcRect) const;
    // Plain copies from and to device contexts (no draw mode, no alpha).
    void Draw(const TRect& DstRect, const TRect& SrcRect, HDC hSrc);
    void DrawTo(HDC hDst, int DstX, int DstY) const;
    void DrawTo(HDC hDst, const TRect& DstRect, const TRect& SrcRect) const;
    // Stretches SrcRect onto DstRect of hDst through tiles of at most
    // 1024 x 1024 pixels, each copied plainly.
    void TileTo(HDC hDst, const TRect& DstRect, const TRect& SrcRect) const;

    TPixelCombineEvent OnPixelCombine;
    TAreaChangedEvent OnAreaChanged;
    TNotifyEvent OnHandleChanged;

protected:
    // To a platform bitmap (32 bits a pixel, alpha kept) or a picture.
    void AssignTo(TPersistent* Dest) const override;
    void ChangeSize(int& Width, int& Height, int NewWidth, int NewHeight) override;

private:
    void AssignPlatformBitmap(const TBitmap& Source);
    void AssignMaskedGraphic(const TGraphic& Source);
    void FontChanged() {}

    mutable TSurface FSurface;
    std::unique_ptr<TPainterCanvas> FCanvas;
    TRect FClipRect;
    TFixedRect FFixedClipRect;
    TRect FClipRect256;
    bool FClipping = false;
    TDrawMode FDrawMode = dmOpaque;
    TCombineMode FCombineMode = cmBlend;
    TWrapMode FWrapMode = wmClamp;
    TFont FFont;
    uint32_t FMasterAlpha = 255;
    TColor32 FOuterColor = 0;
    TColor32 FPenColor = clWhite32;
    TAreaChangedEvent FOldOnAreaChanged;
    bool FMeasuring = false;
    std::unique_ptr<TCustomResampler> FResampler;
    void UpdateFont();
    void TurnInto(TBitmap32* Dst, bool Clockwise) const;
    void QuarterTurn(TBitmap32* Dst, bool Clockwise);
    bool ClampToClip(int& X1, int& Y1, int& X2, int& Y2) const;
    template <class Plot> bool ClippedLine(int X1, int Y1, int X2, int Y2, bool L, Plot plot);
    void SubPixelLine(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, TColor32 Value, bool L,
                      bool Clipped, bool Stipple);
    void LineXSClipped(TFixed X1, TFixed Y1, TFixed X2, TFixed Y2, TColor32 Value, bool L,
                       bool Stipple);

    TPoint FPenPos{0, 0};
    TFixedPoint FFixedPenPos{0, 0};
    float FStippleCounter = 0;
    float FStippleStep = 1;
    TArrayOfColor32 FStipplePattern;
};

// Clips the segment to [MinX, MaxX] x [MinY, MaxY]; false when nothing of it
// is inside.
bool ClipLine(int& X1, int& Y1, int& X2, int& Y2, int MinX, int MinY, int MaxX, int MaxY);

// Every non-zero pixel of B becomes Color (its low 24 bits) with alpha the
// pixel's blue byte.
void TextBlueToAlpha(TBitmap32* B, TColor32 Color);
// Each pixel of B becomes Color with alpha the mean blue byte of its
// 2^N x 2^N block of B2.
void TextScaleDown(TBitmap32* B, const TBitmap32* B2, int N, TColor32 Color);
