#pragma once
// TFont: the description of a typeface as the framework keeps it: name, size
// in points (at 96 pixels per inch, so Height = -MulDiv(Size, 96, 72)), colour,
// style, character set and pitch. It holds no system resource; the canvases
// resolve it when they draw. Every change that alters a value fires OnChange.
#include <cstdint>
#include <initializer_list>

#include "platform/graphics/colors.h"
#include "platform/rtl/component.h"

enum class TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

// A set of font styles.
class TFontStyles {
public:
    TFontStyles() = default;
    TFontStyles(std::initializer_list<TFontStyle> styles);
    bool Contains(TFontStyle style) const { return (FBits & Bit(style)) != 0; }
    TFontStyles& Include(TFontStyle style);
    TFontStyles& Exclude(TFontStyle style);
    bool Empty() const { return FBits == 0; }
    uint8_t Bits() const { return FBits; }
    bool operator==(const TFontStyles&) const = default;

private:
    static uint8_t Bit(TFontStyle style) {
        return static_cast<uint8_t>(1u << static_cast<int>(style));
    }
    uint8_t FBits = 0;
};

enum class TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t DEFAULT_QUALITY = 0;
inline constexpr uint8_t NONANTIALIASED_QUALITY = 3;
inline constexpr uint8_t ANTIALIASED_QUALITY = 4;

class TFont : public TPersistent {
public:
    static constexpr int PixelsPerInch = 96;

    TFont() = default;
    WideString ClassName() const override { return u"TFont"; }
    void Assign(const TPersistent* source) override;

    const WideString& Name() const { return FName; }
    void SetName(const WideString& name);
    int Size() const;
    void SetSize(int size);
    // Negative: the character height in pixels; positive: the cell height.
    int Height() const { return FHeight; }
    void SetHeight(int height);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    uint8_t Charset() const { return FCharset; }
    void SetCharset(uint8_t charset);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);
    // The rendering quality: DEFAULT_QUALITY, NONANTIALIASED_QUALITY (glyph
    // edges not smoothed) or ANTIALIASED_QUALITY.
    uint8_t Quality() const { return FQuality; }
    void SetQuality(uint8_t quality);

    TNotifyEvent OnChange;

protected:
    void Changed();

private:
    WideString FName = u"MS Sans Serif";
    int FHeight = -11; // 8 points
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    uint8_t FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = TFontPitch::fpDefault;
    uint8_t FQuality = 0;
};

// Rounds number * numerator / denominator to the nearest integer, halves away
// from zero; -1 when the denominator is 0 or the quotient does not fit 31 bits.
int MulDiv(int number, int numerator, int denominator);
