// TBitmap32's text: plain output through the canvas, and rendered text with
// its own anti-aliasing by supersampling, blended onto the bitmap.
#include "platform/graphics/canvas.h"
#include "platform/graphics/font_engine.h"
#include "raster/bitmap32.h"
#include "raster/lowlevel.h"

// Has to run before each canvas output, since FFont may have changed since the last one. The clear
// brush keeps the text background from being painted over the pixels.
void TBitmap32::UpdateFont() {
    TCanvas& c = Canvas();
    c.Font().Assign(&FFont);
    c.Brush().SetStyle(TBrushStyle::bsClear);
}

TSize TBitmap32::TextExtentW(const WideString& Text) { return MeasureText(FFont, Text); }

void TBitmap32::TextoutW(int X, int Y, const WideString& Text) {
    if (!FMeasuring && !Empty()) {
        UpdateFont();
        if (FClipping)
            Canvas().TextRect(FClipRect, X, Y, Text);
        else
            Canvas().TextOut(X, Y, Text);
    }
    // The extent is reported even when nothing was drawn, which is what measuring relies on.
    TSize size = TextExtentW(Text);
    Changed({X, Y, X + size.cx + 1, Y + size.cy + 1});
}

void TBitmap32::TextoutW(int X, int Y, const TRect& ClipRect, const WideString& Text) {
    if (!FMeasuring && !Empty()) {
        UpdateFont();
        Canvas().TextRect(ClipRect, X, Y, Text);
    }
    TSize size = TextExtentW(Text);
    Changed({X, Y, X + size.cx + 1, Y + size.cy + 1});
}

void TBitmap32::TextoutW(TRect DstRect, uint32_t Flags, const WideString& Text) {
    // Copied first, so the report does not depend on what DrawText does with DstRect.
    TRect report = DstRect;
    if (!FMeasuring && !Empty()) {
        UpdateFont();
        Canvas().DrawText(Text, DstRect, Flags);
    }
    Changed(report);
}

// Expects white text on zero pixels, where the low byte is the glyph's coverage. It moves to the
// alpha: 0x00808080 with colour 0x00FF0000 becomes 0x80FF0000. Zero pixels stay fully transparent.
void TextBlueToAlpha(TBitmap32* B, TColor32 Color) {
    Color &= 0x00FFFFFF;
    TColor32* p = B->Bits();
    for (size_t i = 0, n = size_t(B->Width()) * size_t(B->Height()); i < n; ++i)
        if (p[i]) p[i] = Color | (p[i] << 24);
}

// Each pixel of B averages a block of side x side pixels of B2, so B2 must measure at least B's
// size shifted left by N. With N = 2, eight of 16 samples at 255 sum to 2040, and 2040 >> 4 gives
// alpha 127.
void TextScaleDown(TBitmap32* B, const TBitmap32* B2, int N, TColor32 Color) {
    Color &= 0x00FFFFFF;
    const int side = 1 << N;
    for (int y = 0; y < B->Height(); ++y) {
        for (int x = 0; x < B->Width(); ++x) {
            uint32_t sum = 0;
            for (int j = 0; j < side; ++j) {
                const TColor32* row = B2->GetPixelPtr(x * side, y * side + j);
                for (int i = 0; i < side; ++i)
                    sum += row[i] & 255;
            }
            B->SetPixel(x, y, Color | ((sum >> (2 * N)) << 24));
        }
    }
}

void TBitmap32::RenderTextW(int X, int Y, const WideString& Text, int AALevel, TColor32 Color) {
    if (Empty()) return;
    // The colour's own alpha is set aside and comes back as the master alpha of the final draw,
    // where it scales the glyph coverage.
    uint32_t alpha = Color >> 24;
    Color &= 0x00FFFFFF;
    AALevel = Constrain(AALevel, -1, 4);
    // The extra space only widens the measured size; the text drawn is the original.
    WideString padded = Text + u" ";
    // Set before SetFont passes FFont to the working bitmaps. Level -1 leaves smoothing to the
    // font engine, 0 has none, and 1 to 4 supersample by 2 to 16 per side.
    FFont.SetQuality(AALevel == -1 ? ANTIALIASED_QUALITY : NONANTIALIASED_QUALITY);
    // The quality goes back to the default also when a bitmap below cannot
    // be had (a text too wide for the supersampled one).
    class TQualityBack {
    public:
        explicit TQualityBack(TFont& Font) : FFont(Font) {}
        TQualityBack(const TQualityBack&) = delete;
        TQualityBack& operator=(const TQualityBack&) = delete;
        ~TQualityBack() { FFont.SetQuality(DEFAULT_QUALITY); }

    private:
        TFont& FFont;
    } qualityBack(FFont);
    TBitmap32 b;
    if (AALevel <= 0) {
        TSize size = TextExtentW(padded);
        b.SetSize(size.cx, size.cy);
        b.SetFont(FFont);
        b.Clear(0);
        b.Font().SetColor(clWhite);
        b.TextoutW(0, 0, Text);
        TextBlueToAlpha(&b, Color);
    } else {
        TBitmap32 big;
        big.SetFont(FFont);
        big.Font().SetHeight(FFont.Height() * (1 << AALevel));
        TSize size = big.TextExtentW(padded);
        // Goes up to the next larger multiple of the scale, so the blocks divide evenly and the
        // size cannot be 0: at level 2 a width of 21 becomes 24, and so does 20.
        size.cx = ((size.cx >> AALevel) + 1) << AALevel;
        size.cy = ((size.cy >> AALevel) + 1) << AALevel;
        big.SetSize(size.cx, size.cy);
        big.Clear(0);
        big.Font().SetColor(clWhite);
        big.TextoutW(0, 0, Text);
        b.SetSize(size.cx >> AALevel, size.cy >> AALevel);
        TextScaleDown(&b, &big, AALevel, Color);
    }
    b.SetDrawMode(dmBlend);
    b.SetMasterAlpha(alpha);
    b.SetCombineMode(FCombineMode);
    b.DrawTo(this, X, Y);
}
