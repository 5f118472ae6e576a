#pragma once
// Whole-bitmap pixel filters: copying colour components between bitmaps,
// grey and alpha conversions, inversion, look-up tables, chroma keying and
// bitwise masks in place or from a source. A missing bitmap raises the
// runtime's Exception ("The source is nil", "Destination is nil", "The bitmap
// is nil"); an empty component set or rectangle does nothing and reports
// nothing. Whole-bitmap operations end with the destination's Changed; the
// rectangle ones report the rectangle they changed.
#include "raster/color32.h"

class TBitmap32;

enum TLogicalOperator { loXOR, loAND, loOR };

// 0xFF000000 for ccAlpha, 0x00FF0000 for ccRed, ... or-ed together.
TColor32 CreateBitmask(TColor32Components Components);

// Raises for a missing source, then a missing destination; with Resize the
// destination takes the source's size.
void CheckParams(TBitmap32* Dst, const TBitmap32* Src, bool Resize = true);

void CopyComponents(TBitmap32* Dst, const TBitmap32* Src, TColor32Components Components);
// SrcRect of Src onto Dst at (X, Y), X and Y clamped into Dst; a rectangle
// cut by Dst's bounds or clip keeps its source at SrcRect's top left.
void CopyComponents(TBitmap32* Dst, int X, int Y, const TBitmap32* Src, TRect SrcRect,
                    TColor32Components Components);
void AlphaToGrayscale(TBitmap32* Dst, const TBitmap32* Src);
void IntensityToAlpha(TBitmap32* Dst, const TBitmap32* Src);
void Invert(TBitmap32* Dst, const TBitmap32* Src, TColor32Components Components);
void InvertRGB(TBitmap32* Dst, const TBitmap32* Src);
void ColorToGrayscale(TBitmap32* Dst, const TBitmap32* Src, bool PreserveAlpha = false);
void ApplyLUT(TBitmap32* Dst, const TBitmap32* Src, const uint8_t (&LUT)[256],
              bool PreserveAlpha = false);
// Pixels whose red, green and blue equal Color's get alpha 0.
void ChromaKey(TBitmap32* ABitmap, TColor32 Color);
// Each pixel of Rect := pixel op Bitmask.
void ApplyBitmask(TBitmap32* ABitmap, TRect Rect, TColor32 Bitmask, TLogicalOperator LogicOp);
// Each pixel of the placed rectangle := source pixel op Bitmask.
void ApplyBitmask(TBitmap32* Dst, int DstX, int DstY, const TBitmap32* Src, TRect SrcRect,
                  TColor32 Bitmask, TLogicalOperator LogicOp);
