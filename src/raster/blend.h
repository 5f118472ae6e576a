#pragma once
// Per-pixel colour combination: blending by the foreground's alpha (Blend...),
// mixing by an explicit weight (Combine...), compositing two colours that both
// carry alpha (Merge...) and the channel-wise colour operations. Each is an
// operation variable chosen by RasterStartup() from the processor's features:
// the MMX forms (written here in plain C++, bit for bit their arithmetic) or
// the portable ones, whose results differ where the tables of the forms say.
#include <cstdint>

#include "raster/color32.h"

enum TCombineMode { cmBlend, cmMerge };

using TCombineReg = TColor32 (*)(TColor32 X, TColor32 Y, TColor32 W);
using TCombineMem = void (*)(TColor32 F, TColor32& B, TColor32 W);
using TCombineLine = void (*)(const TColor32* Src, TColor32* Dst, int Count, TColor32 W);
using TBlendReg = TColor32 (*)(TColor32 F, TColor32 B);
using TBlendMem = void (*)(TColor32 F, TColor32& B);
using TBlendRegEx = TColor32 (*)(TColor32 F, TColor32 B, TColor32 M);
using TBlendMemEx = void (*)(TColor32 F, TColor32& B, TColor32 M);
using TBlendLine = void (*)(const TColor32* Src, TColor32* Dst, int Count);
using TBlendLineEx = void (*)(const TColor32* Src, TColor32* Dst, int Count, TColor32 M);

extern TCombineReg CombineReg;
extern TCombineMem CombineMem;
extern TCombineLine CombineLine;
extern TBlendReg BlendReg;
extern TBlendMem BlendMem;
extern TBlendRegEx BlendRegEx;
extern TBlendMemEx BlendMemEx;
extern TBlendLine BlendLine;
extern TBlendLineEx BlendLineEx;
extern TBlendReg MergeReg;
extern TBlendMem MergeMem;
extern TBlendRegEx MergeRegEx;
extern TBlendMemEx MergeMemEx;
extern TBlendLine MergeLine;
extern TBlendLineEx MergeLineEx;
extern TBlendReg ColorAdd;
extern TBlendReg ColorSub;
extern TBlendReg ColorDiv;
extern TBlendReg ColorModulate;
extern TBlendReg ColorMax;
extern TBlendReg ColorMin;
extern TBlendReg ColorDifference;
extern TBlendReg ColorAverage;
extern TBlendReg ColorExclusion;
extern TBlendReg ColorScale; // (colour, weight)

// Indexed by TCombineMode.
extern TBlendReg BLEND_REG[2];
extern TBlendMem BLEND_MEM[2];
extern TBlendRegEx BLEND_REG_EX[2];
extern TBlendMemEx BLEND_MEM_EX[2];
extern TBlendLine BLEND_LINE[2];
extern TBlendLineEx BLEND_LINE_EX[2];

extern bool MMX_ACTIVE;
// [a][c] = a x c / 255 and c x 255 / a, rounded to nearest with ties to even.
extern const uint8_t (&ProductTable)[256][256];
extern const uint8_t (&QuotientTable)[256][256];

TColor32 Lighten(TColor32 C, int Amount);
// Ends a run of MMX operations; nothing is left to clear here.
inline void EMMS() {}

// Chooses the operation variables from the processor's features.
void InitBlendFunctions();
