#pragma once
// TCanvas: the drawing interface every surface offers. It holds a font, a pen
// and a brush, the pen position and the change events; the backends draw
// (TPainterCanvas over a surface with Qt's painter, TRecordingCanvas as a log
// for tests).
//
// Pixel rules: a rectangle covers [Left, Right) x [Top, Bottom), a frame or
// outline lies inside it; LineTo leaves out its end point; shapes are not
// antialiased. Text is placed by the top of its cell; a brush that is not
// clear fills the text cell (TextOut, DrawText) or TextRect's rectangle.
//
// Text goes through one primitive, ExtTextOut, with the window system's
// options: TextOut and TextRect add the canvas's TextFlags and follow its
// orientation, DrawText adds its own reading order only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"
#include "platform/graphics/pen_brush.h"
#include "platform/graphics/surface.h"

class TGraphic;

// DrawText's flags.
inline constexpr uint32_t DT_LEFT = 0x0;
inline constexpr uint32_t DT_CENTER = 0x1;
inline constexpr uint32_t DT_RIGHT = 0x2;
inline constexpr uint32_t DT_VCENTER = 0x4;
inline constexpr uint32_t DT_BOTTOM = 0x8;
inline constexpr uint32_t DT_WORDBREAK = 0x10;
inline constexpr uint32_t DT_SINGLELINE = 0x20;
inline constexpr uint32_t DT_EXPANDTABS = 0x40;
inline constexpr uint32_t DT_NOCLIP = 0x100;
inline constexpr uint32_t DT_CALCRECT = 0x400;
inline constexpr uint32_t DT_NOPREFIX = 0x800;
inline constexpr uint32_t DT_RTLREADING = 0x20000;
inline constexpr uint32_t DT_HIDEPREFIX = 0x100000;

// ExtTextOut's options; TextFlags holds those added to every TextOut and
// TextRect (ETO_RTLREADING). Other bits are ignored.
inline constexpr int ETO_OPAQUE = 2;
inline constexpr int ETO_CLIPPED = 4;
inline constexpr int ETO_RTLREADING = 0x80;

enum class TCanvasOrientation { coLeftToRight, coRightToLeft };

class TCanvas : public TPersistent {
public:
    TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    ~TCanvas() override;
    WideString ClassName() const override { return u"TCanvas"; }

    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    TPen& Pen() { return FPen; }
    TBrush& Brush() { return FBrush; }
    const TBrush& Brush() const { return FBrush; }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint position) { FPenPos = position; }

    // The raster operation of CopyRect (SRCCOPY by default).
    uint32_t CopyMode = 0x00CC0020;
    // Options added to every TextOut and TextRect (ETO_RTLREADING).
    int TextFlags = 0;
    // There is no mirrored drawing: a right-to-left canvas only moves the
    // text of TextOut (and of a right-to-left TextRect) by its width + 1.
    TCanvasOrientation CanvasOrientation = TCanvasOrientation::coLeftToRight;

    virtual TRect ClipRect() const = 0;
    // The surface drawn on, as a device context; null when the canvas has
    // none. Handing it out selects the canvas into it (DeviceContextCanvas).
    virtual HDC Handle() = 0;

    void Lock() { ++FLockCount; }
    void Unlock() { --FLockCount; }
    int LockCount() const { return FLockCount; }

    TNotifyEvent OnChanging;
    TNotifyEvent OnChange;

    // Fills with the brush (nothing with a clear brush).
    virtual void FillRect(const TRect& rect) = 0;
    // A one-pixel border in the brush colour.
    virtual void FrameRect(const TRect& rect) = 0;
    // Outlined with the pen, filled with the brush.
    virtual void Rectangle(const TRect& rect) = 0;
    void Rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
        Rectangle(TRect{left, top, right, bottom});
    }
    virtual void RoundRect(const TRect& rect, int32_t cornerWidth, int32_t cornerHeight) = 0;
    virtual void Ellipse(const TRect& rect) = 0;
    void MoveTo(int32_t x, int32_t y) { FPenPos = TPoint{x, y}; }
    // A line from the pen position up to (x, y) exclusive; the pen moves there.
    virtual void LineTo(int32_t x, int32_t y) = 0;
    virtual void Polyline(const std::vector<TPoint>& points) = 0;

    // Text at (x, y), y the top of the cell, with TextFlags; on a
    // right-to-left canvas x first moves right by the text's width + 1. The
    // pen then moves to (x + width, y).
    void TextOut(int32_t x, int32_t y, const WideString& text);
    // Text at (x, y) clipped to the rectangle, which a brush that is not
    // clear fills: TextFlags plus ETO_CLIPPED, plus ETO_OPAQUE unless the
    // brush is clear. When TextFlags reads right to left on a right-to-left
    // canvas, x moves as TextOut's does.
    void TextRect(const TRect& rect, int32_t x, int32_t y, const WideString& text);
    // The text primitive. With a rectangle, ETO_OPAQUE fills it with the
    // brush colour and ETO_CLIPPED clips the text to it; without one both
    // are ignored. ETO_RTLREADING lays the text out right to left (its
    // runs in bidirectional order) in the same cell. A brush that is not
    // clear fills the text cell. The pen does not move.
    void ExtTextOut(int32_t x, int32_t y, int options, const TRect* rect, const WideString& text);
    virtual TSize TextExtent(const WideString& text) = 0;
    int32_t TextWidth(const WideString& text) { return TextExtent(text).cx; }
    int32_t TextHeight(const WideString& text) { return TextExtent(text).cy; }
    // How far the text's glyphs rise above the top of its cell (an accent
    // over a capital at a small size); 0 on a canvas without real glyphs.
    virtual int32_t TextRise(const WideString& text);
    // Lays the text out in the rectangle by the DT_ flags and draws it;
    // with DT_CALCRECT only measures, setting the rectangle's right and
    // bottom. Returns the height of the text. Without DT_NOPREFIX, "&&"
    // draws "&" and another "&" marks the next character, drawn underlined
    // (on a text of one line, unless DT_HIDEPREFIX).
    virtual int32_t DrawText(const WideString& text, TRect& rect, uint32_t flags);

    // The graphic at its own size with its top left at (x, y).
    virtual void Draw(int32_t x, int32_t y, TGraphic* graphic);
    virtual void StretchDraw(const TRect& rect, TGraphic* graphic);
    // Copies (stretching) from another canvas's surface with CopyMode.
    virtual void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

    virtual TColor Pixels(int32_t x, int32_t y) = 0;
    virtual void SetPixels(int32_t x, int32_t y, TColor color) = 0;

protected:
    // Records this canvas as the one whose font, colours and place the
    // device context carries; returns the context. Handle() passes its
    // result through it.
    HDC Selected(HDC deviceContext);
    void Changing();
    void Changed();
    // ExtTextOut's drawing, between the change notices.
    virtual void DoExtTextOut(int32_t x, int32_t y, int options, const TRect* rect,
                              const WideString& text) = 0;
    // The text's cell at (x, y), saturated at the edges of the coordinates.
    static TRect TextCell(int32_t x, int32_t y, TSize size);

    struct TTextLine {
        WideString Text;
        int32_t X = 0;
        int32_t Y = 0;
        // The place of the accelerator ("&" before it) to underline; npos for none.
        size_t Underlined = WideString::npos;
    };
    // DrawText's layout: the lines with their positions and the text's
    // height; with DT_CALCRECT the rectangle is set to the text's bounds.
    // A first line that rises above its cell (TextRise) starts lower by as
    // much at the top of the rectangle, the text as much taller; DrawText
    // draws each line's rise, a later line's into the line above.
    int32_t LayoutText(const WideString& text, TRect& rect, uint32_t flags,
                       std::vector<TTextLine>& lines);

private:
    // A one-pixel bar in the font's colour under the line's accelerator.
    void Underline(const TTextLine& line, const TRect& clip, bool clipped);

    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    TPoint FPenPos;
    int FLockCount = 0;
    HDC FSelected = nullptr;
};

// The canvas that last handed out the surface as its device context and
// still draws on it: as a window system's device context carries what its
// canvas selected into it, drawing on the context draws with that canvas's
// font, brush, origin and clip. Null when there is none.
TCanvas* DeviceContextCanvas(HDC deviceContext);
