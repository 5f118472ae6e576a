/*
 * Keeps a font's properties as plain values and tells a listener when one really changes. Each
 * setter compares first, stores the new value, then calls Changed, so OnChange sees the font
 * already updated and a repeated value stays silent. Points and pixels are converted by MulDiv,
 * which works on magnitudes and puts the sign back at the end.
 */
#include "platform/graphics/font.h"

#include <cstdlib>

TFontStyles::TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (TFontStyle style : styles)
        Include(style);
}

TFontStyles& TFontStyles::Include(TFontStyle style) {
    FBits = static_cast<uint8_t>(FBits | Bit(style));
    return *this;
}

TFontStyles& TFontStyles::Exclude(TFontStyle style) {
    FBits = static_cast<uint8_t>(FBits & ~Bit(style));
    return *this;
}

int MulDiv(int number, int numerator, int denominator) {
    // Widening before llabs keeps the magnitude of the lowest int, 2^31, which an int cannot hold;
    // the product is then at most 2^62.
    const unsigned long long product =
        static_cast<unsigned long long>(std::llabs(static_cast<long long>(number))) *
        static_cast<unsigned long long>(std::llabs(static_cast<long long>(numerator)));
    const unsigned long long divisor = std::llabs(static_cast<long long>(denominator));
    // A zero divisor, or a quotient that would not fit 31 bits.
    if (2 * (product >> 32) >= divisor) return -1;
    unsigned long long quotient = product / divisor;
    if (2 * (product % divisor) >= divisor) ++quotient;
    const bool negative = ((number < 0) != (numerator < 0)) != (denominator < 0);
    return negative ? -static_cast<int>(quotient) : static_cast<int>(quotient);
}

void TFont::Assign(const TPersistent* source) {
    const auto* font = dynamic_cast<const TFont*>(source);
    if (!font) {
        TPersistent::Assign(source);
        return;
    }
    // An equal font returns here, and a different one is copied whole before the single Changed.
    // OnChange is not copied, so the listener stays with this font.
    if (FName == font->FName && FHeight == font->FHeight && FColor == font->FColor &&
        FStyle == font->FStyle && FCharset == font->FCharset && FPitch == font->FPitch &&
        FQuality == font->FQuality)
        return;
    FName = font->FName;
    FHeight = font->FHeight;
    FColor = font->FColor;
    FStyle = font->FStyle;
    FCharset = font->FCharset;
    FPitch = font->FPitch;
    FQuality = font->FQuality;
    Changed();
}

void TFont::SetName(const WideString& name) {
    // An empty name is ignored and the old one kept.
    if (name.empty() || name == FName) return;
    FName = name;
    Changed();
}

int TFont::Size() const { return -MulDiv(FHeight, 72, PixelsPerInch); }

// 8 points give 8 * 96 / 72 = 10 remainder 48; twice 48 reaches 72, so MulDiv rounds up to 11 and
// the height is -11.
void TFont::SetSize(int size) { SetHeight(-MulDiv(size, PixelsPerInch, 72)); }

void TFont::SetHeight(int height) {
    if (height == FHeight) return;
    FHeight = height;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TFont::SetCharset(uint8_t charset) {
    if (charset == FCharset) return;
    FCharset = charset;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == FPitch) return;
    FPitch = pitch;
    Changed();
}

void TFont::SetQuality(uint8_t quality) {
    if (quality == FQuality) return;
    FQuality = quality;
    Changed();
}

void TFont::Changed() {
    if (OnChange) OnChange(this);
}
