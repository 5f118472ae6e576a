/*
 * These tests check the colour blending functions in their portable and MMX forms, along with the
 * lookup tables behind them. ScopedFeatures selects a form, and the blend functions called inside
 * its scope then run in that form. One table holds each call with both expected values, since the
 * forms round differently and some differ in the alpha byte as well.
 */
#include <functional>
#include <gtest/gtest.h>

#include "raster/blend.h"
#include "variants.h"

namespace {

struct BlendCase {
    const char* name;
    // The call is wrapped in a function so that it runs inside the loop, after the form has been
    // selected. A value computed while the table is built would belong to one form only.
    std::function<TColor32()> op;
    TColor32 portable;
    // Where the forms differ, both values are fixed on purpose. Averaging 1 and 2 gives 1 in the
    // portable form and 2 with MMX. Scaling 128 by 300 gives 128 * 300 / 256 = 150, while MMX uses
    // only the low byte, 300 - 256 = 44, and gives 22.
    TColor32 mmx;
};

// The operation writes into its second argument, here the by-value parameter b, so the caller's
// colour stays unchanged and the result can be returned.
TColor32 Mem(TBlendMem op, TColor32 f, TColor32 b) {
    op(f, b);
    return b;
}

TColor32 LineEx(TBlendLineEx op, TColor32 f, TColor32 b, TColor32 m) {
    // A count of 1 turns the line operation into a single-pixel one that fits the table.
    op(&f, &b, 1, m);
    return b;
}

// One table for both forms: the value each form must give.
const BlendCase kCases[] = {
    {"BlendReg transparent", [] { return BlendReg(0x00FF0000, 0xFF123456); }, 0xFF123456,
     0xFF123456},
    {"BlendReg opaque", [] { return BlendReg(0xFF000000, 0xFFFFFFFF); }, 0xFF000000, 0xFF010101},
    {"BlendMem transparent", [] { return Mem(BlendMem, 0x00FF0000, 0xFF123456); }, 0xFF123456,
     0xFF123456},
    {"BlendMem opaque", [] { return Mem(BlendMem, 0xFF000000, 0xFFFFFFFF); }, 0xFF000000,
     0xFF000000},
    {"BlendRegEx", [] { return BlendRegEx(0x80FF0000, 0xFF0000FF, 255); }, 0x0080007F, 0xC0800080},
    {"BlendLineEx weight", [] { return LineEx(BlendLineEx, 0x80FF0000, 0xFF000000, 127); },
     0x00400000, 0xE03F0000},
    {"CombineReg W=0", [] { return CombineReg(0xFF000000, 0x12345678, 0); }, 0x12345678,
     0x12345678},
    {"CombineReg W=255", [] { return CombineReg(0xFF000000, 0xFFFFFFFF, 255); }, 0xFF000000,
     0xFF010101},
    {"MergeReg 166", [] { return MergeReg(0x80C8C8C8, 0x80646464); }, 0xC0A6A6A6, 0xC0A6A6A6},
    {"MergeReg over opaque", [] { return MergeReg(0x80FF0000, 0xFF0000FF); }, 0xFF80007F,
     0xFF800080},
    {"MergeReg over transparent", [] { return MergeReg(0x80FF0000, 0x000000FF); }, 0x80FF0000,
     0x80FF0000},
    {"ColorAverage blue 1 and 2", [] { return ColorAverage(0x00000001, 0x00000002); }, 0x00000001,
     0x00000002},
    {"ColorAverage odd red", [] { return ColorAverage(0x00030000, 0x00000000); }, 0x00010000,
     0x00020000},
    {"ColorScale above 255", [] { return ColorScale(0x80808080, 300); }, 0x96969696, 0x16161616},
    {"ColorDiv zero channel", [] { return ColorDiv(0x00000010, 0x00000008); }, 0xFFFFFF80,
     0xFFFFFF80},
    {"Lighten darkens to 0", [] { return Lighten(0x80102030, -0x20); }, 0x80000010, 0x80000010},
};

TEST(RasterBlend, BothFormsFromOneTable) {
    for (bool mmx : {false, true}) {
        ScopedFeatures features(mmx ? MmxFeatures(false) : PortableFeatures());
        // Confirms that the requested form is really active; otherwise the loop would compare the
        // wrong column.
        EXPECT_EQ(MMX_ACTIVE, mmx);
        for (const BlendCase& c : kCases)
            EXPECT_EQ(c.op(), mmx ? c.mmx : c.portable)
                << c.name << (mmx ? " (MMX)" : " (portable)");
    }
}

TEST(RasterBlend, LineOperationsWithNoCountWriteNothing) {
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        // A loop that only stops when its counter reaches 0 would run on from -3, so a negative
        // count must be treated like 0.
        for (int count : {0, -3}) {
            TColor32 src = 0x80FF0000, dst = 0xFF00FF00;
            CombineLine(&src, &dst, count, 128);
            BlendLine(&src, &dst, count);
            BlendLineEx(&src, &dst, count, 128);
            MergeLine(&src, &dst, count);
            MergeLineEx(&src, &dst, count, 128);
            EXPECT_EQ(dst, 0xFF00FF00u) << v.Name << " count " << count;
        }
    }
}

TEST(RasterBlend, TablesFollowTheCombineMode) {
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        // The tables hold function pointers, so they must change together with the functions
        // whenever a form is selected.
        EXPECT_EQ(BLEND_REG[cmBlend], BlendReg) << v.Name;
        EXPECT_EQ(BLEND_LINE_EX[cmBlend], BlendLineEx) << v.Name;
        EXPECT_EQ(BLEND_MEM_EX[cmMerge], MergeMemEx) << v.Name;
    }
}

TEST(RasterBlend, ProductAndQuotientTables) {
    EXPECT_EQ(ProductTable[255][255], 255);
    // An entry is a * b / 255 rounded: 128 * 128 / 255 = 64.25 gives 64.
    EXPECT_EQ(ProductTable[128][128], 64);
    EXPECT_EQ(ProductTable[0][200], 0);
    EXPECT_EQ(QuotientTable[2][1], 128); // 127.5: ties go to even
    // An entry is the second index * 255 / the first: 125 * 255 / 192 = 166.02 gives 166. This is
    // the lookup behind the case "MergeReg 166": alphas of 128 merge to 128 + 128 - 64 = 192, and
    // the channel sum is 100 + 25 = 125.
    EXPECT_EQ(QuotientTable[192][125], 166);
    // A first index of 0 would divide by zero, so that row holds 0.
    EXPECT_EQ(QuotientTable[0][77], 0);
    EXPECT_EQ(QuotientTable[1][2], 510 & 255); // above 255: the low 8 bits
}

} // namespace
