#pragma once
// The bits a pixel of a bitmap as it is stored in files and DIBs. The pixels
// in memory are always 32-bit (surface.h); the format says how they are
// written and, for 8 bits or fewer, goes with a colour table.
enum class TPixelFormat {
    pfDevice,
    pf1bit,
    pf4bit,
    pf8bit,
    pf15bit,
    pf16bit,
    pf24bit,
    pf32bit,
    pfCustom
};

// The bits a pixel of a format: 1, 4, 8, 16, 24 or 32 (pfDevice and pfCustom: 32).
int BitsOfPixelFormat(TPixelFormat format);
