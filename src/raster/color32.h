/*
 * Gives the bitmap code its value types and the free functions that convert between them. Colours
 * travel as packed integers and geometry as plain aggregates that own nothing. Overloads are
 * picked by argument type, so an int and a float passed to the same name can follow different
 * rules. The one piece of shared mutable state is the gamma table.
 */
#pragma once
// Colours and geometry of the bitmap library: TColor32 (0xAARRGGBB, alpha 255
// opaque) with its conversions to the platform colour and the HSL model, the
// gamma table, and points and rectangles in 16.16 fixed-point and float form
// beside the platform's integer TPoint and TRect. Floats are rounded to nearest with ties to even.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/graphics/geometry.h"
#include "raster/lowlevel.h"

using TColor32 = uint32_t;
using TArrayOfColor32 = std::vector<TColor32>;
using TPalette32 = TColor32[256];

inline constexpr TColor32 clBlack32 = 0xFF000000;
inline constexpr TColor32 clWhite32 = 0xFFFFFFFF;
inline constexpr TColor32 clRed32 = 0xFFFF0000;

// Each value is also the component's byte position in a TColor32: component c occupies the 8 bits
// from bit 8 x c, so ccRed starts at bit 16.
enum TColor32Component { ccBlue, ccGreen, ccRed, ccAlpha };
using TColor32Components = uint8_t; // bit n for component n

// Equality is exact, member by member, with no tolerance; a NaN coordinate makes a point unequal
// even to itself.
struct TFloatPoint {
    float X = 0, Y = 0;
    bool operator==(const TFloatPoint&) const = default;
};
struct TFixedPoint {
    TFixed X = 0, Y = 0;
    bool operator==(const TFixedPoint&) const = default;
};
struct TFloatRect {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TFloatRect&) const = default;
};
struct TFixedRect {
    TFixed Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TFixedRect&) const = default;
};

// Says how fractional edges become whole ones. A span from 1.4 to 3.4 becomes 1..3 with rrClosest,
// 1..4 with rrOutside and 2..3 with rrInside.
enum TRectRounding { rrClosest, rrOutside, rrInside };

extern uint8_t GAMMA_TABLE[256];
// Rewrites the whole table in place without a lock, so it must not run while another thread reads
// the table.
void SetGamma(double Gamma);

TColor32 Color32(TColor WinColor);
inline TColor32 Color32(uint8_t R, uint8_t G, uint8_t B, uint8_t A = 255) {
    // Channels are widened to unsigned before shifting; a plain uint8_t would promote to signed
    // int, and an alpha of 128 or more would reach the sign bit.
    return (TColor32{A} << 24) | (TColor32{R} << 16) | (TColor32{G} << 8) | B;
}
inline TColor32 Color32(uint8_t Index, const TPalette32& Palette) { return Palette[Index]; }
inline TColor32 Gray32(uint8_t Intensity, uint8_t Alpha = 255) {
    // The multiplication copies the level into all three colour bytes: 0x80 gives 0x808080.
    return (TColor32{Alpha} << 24) | Intensity * 0x010101u;
}
TColor WinColor(TColor32 Color);
TArrayOfColor32 ArrayOfColor32(std::initializer_list<TColor32> Colors);
void Color32ToRGB(TColor32 Color, uint8_t& R, uint8_t& G, uint8_t& B);
void Color32ToRGBA(TColor32 Color, uint8_t& R, uint8_t& G, uint8_t& B, uint8_t& A);
TColor32Components Color32Components(bool R, bool G, bool B, bool A);
inline uint8_t RedComponent(TColor32 C) { return (C >> 16) & 0xFF; }
inline uint8_t GreenComponent(TColor32 C) { return (C >> 8) & 0xFF; }
inline uint8_t BlueComponent(TColor32 C) { return C & 0xFF; }
inline uint8_t AlphaComponent(TColor32 C) { return C >> 24; }
int Intensity(TColor32 Color);
TColor32 SetAlpha(TColor32 Color, int NewAlpha);
TColor32 HSLtoRGB(float H, float S, float L);
void RGBtoHSL(TColor32 Color, float& H, float& S, float& L);
// Chosen when all arguments are ints, and then read on a scale of 0 to 255, not 0 to 1. A hue
// outside that range gives 0.
TColor32 HSLtoRGB(int H, int S, int L);
void RGBtoHSL(TColor32 Color, uint8_t& H, uint8_t& S, uint8_t& L);

TFixed Fixed(float S);
inline TFixed Fixed(int I) { return static_cast<TFixed>(static_cast<uint32_t>(I) << 16); }
TPoint Point(const TFloatPoint& P);
TPoint Point(const TFixedPoint& P);
inline TFloatPoint FloatPoint(float X, float Y) { return {X, Y}; }
TFloatPoint FloatPoint(const TPoint& P);
TFloatPoint FloatPoint(const TFixedPoint& P);
TFixedPoint FixedPoint(int X, int Y);
TFixedPoint FixedPoint(float X, float Y);
TFixedPoint FixedPoint(const TPoint& P);
TFixedPoint FixedPoint(const TFloatPoint& P);

inline TRect MakeRect(int L, int T, int R, int B) { return {L, T, R, B}; }
TRect MakeRect(const TFloatRect& FR, TRectRounding Rounding = rrClosest);
TRect MakeRect(const TFixedRect& FR, TRectRounding Rounding = rrClosest);
// The arguments are taken as 16.16 values already: a right edge of 1 means 1/65536 of a pixel.
// Whole-pixel edges need Fixed() first.
inline TFixedRect FixedRect(TFixed L, TFixed T, TFixed R, TFixed B) { return {L, T, R, B}; }
TFixedRect FixedRect(const TRect& R);
TFixedRect FixedRect(const TFloatRect& R);
inline TFloatRect FloatRect(float L, float T, float R, float B) { return {L, T, R, B}; }
TFloatRect FloatRect(const TRect& R);
TFloatRect FloatRect(const TFixedRect& R);

bool IntersectRect(TRect& Dst, const TRect& R1, const TRect& R2);
bool IntersectRect(TFloatRect& Dst, const TFloatRect& R1, const TFloatRect& R2);
bool UnionRect(TRect& Dst, const TRect& R1, const TRect& R2);
bool UnionRect(TFloatRect& Dst, const TFloatRect& R1, const TFloatRect& R2);
inline bool EqualRect(const TRect& R1, const TRect& R2) { return R1 == R2; }
bool EqualRectSize(const TRect& R1, const TRect& R2);
bool EqualRectSize(const TFloatRect& R1, const TFloatRect& R2);
void InflateRect(TRect& R, int Dx, int Dy);
void InflateRect(TFloatRect& R, float Dx, float Dy);
void OffsetRect(TRect& R, int Dx, int Dy);
void OffsetRect(TFloatRect& R, float Dx, float Dy);
bool IsRectEmpty(const TRect& R);
bool IsRectEmpty(const TFloatRect& R);
bool PtInRect(const TRect& R, const TPoint& P);
