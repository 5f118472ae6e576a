/*
 * These tests fix the behaviour of TBitmap32: its size and pixel memory, clipping, change events,
 * resampler, canvas, and exchange with platform bitmaps and icons. Most of them set up a small
 * bitmap, act on it and read single pixels back. Where events matter, a ChangeRecorder is attached
 * after the set-up, so that only the calls under test are counted. The interpolation test runs
 * once per processor variant, because the two variants round differently.
 */
#include <climits>
#include <gtest/gtest.h>

#include "pixels.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/icon.h"
#include "platform/rtl/exceptions.h"
#include "raster/linear_resampler.h"
#include "raster/resamplers.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"
#include "variants.h"

namespace {

using pixels::Mix;

// Counts what a bitmap reports.
struct ChangeRecorder {
    // The handlers capture this, so a recorder must stay where it was built while its bitmap can
    // still report. It takes over all three events, and any handler set before is replaced.
    explicit ChangeRecorder(TBitmap32& b) {
        b.OnChange = [this](TObject*) { ++changes; };
        b.OnResize = [this](TObject*) { ++resizes; };
        b.OnAreaChanged = [this](TObject*, const TRect& r, uint32_t info) {
            areas.push_back(r);
            infos.push_back(info);
        };
    }
    int changes = 0, resizes = 0;
    std::vector<TRect> areas;
    std::vector<uint32_t> infos;
};

TEST(RasterBitmap, NegativeSizeGivesAnEmptyBitmapAndStillReports) {
    TBitmap32 b;
    ChangeRecorder r(b);
    // Only the negative side becomes 0; the height of 10 is kept. The size goes from 0 x 0 to 0 x
    // 10, which counts as a change, so the call returns true and reports although there are no
    // pixels.
    EXPECT_TRUE(b.SetSize(-5, 10));
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 10);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Bits(), nullptr);
    EXPECT_EQ(r.resizes, 1);
    EXPECT_EQ(r.changes, 1);
    // -5 was stored as 0, so asking for 0 x 10 is the same size: the call returns false and the
    // counts stay at 1.
    EXPECT_FALSE(b.SetSize(0, 10));
    EXPECT_EQ(r.resizes, 1);
    EXPECT_EQ(r.changes, 1);
}

TEST(RasterBitmap, NewPixelsAreZeroAndTheSameSizeChangesNothing) {
    TBitmap32 b;
    b.SetSize(3, 2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(b.Bits()[i], 0u);
    // The recorder is attached after the first SetSize, so a sum of 0 speaks for the second call
    // alone.
    ChangeRecorder r(b);
    EXPECT_FALSE(b.SetSize(3, 2));
    EXPECT_EQ(r.changes + r.resizes, 0);
}

TEST(RasterBitmap, AnUnallocatableSizeRaisesAndLeavesAnEmptyBitmap) {
    TBitmap32 b;
    b.SetSize(4, 4);
    int handleChanges = 0;
    // The handler is set after the 4 x 4 size is made, so the one call counted below belongs to
    // the failing resize.
    b.OnHandleChanged = [&](TObject*) { ++handleChanges; };
    try {
        b.SetSize(INT_MAX, INT_MAX);
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Can't allocate the DIB handle");
    }
    // The old 4 x 4 pixels are not restored. Width, height, bits and clip rectangle all go to
    // empty together, so no caller sees a size without memory behind it.
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_EQ(b.Bits(), nullptr);
    EXPECT_EQ(b.ClipRect(), (TRect{0, 0, 0, 0}));
    EXPECT_EQ(handleChanges, 1);
}

TEST(RasterBitmap, ExchangingASurfaceMovesPixelsAndSizeAndReports) {
    TBitmap32 b;
    b.SetSize(2, 1);
    b.SetPixel(1, 0, 0xFF0000FFu);
    b.SetClipRect(TRect{0, 0, 1, 1});
    // Asking for the canvas creates it. Without this line the later check that no canvas is
    // allocated would hold even if the exchange released nothing.
    b.Canvas();
    ChangeRecorder r(b);
    TSurface s;
    s.SetSize(3, 2, 0xFF00FF00u);
    // The address is kept before the exchange, because afterwards the surface holds the bitmap's
    // former memory.
    const uint32_t* memory = s.Bits();
    b.ExchangeSurface(s);
    EXPECT_EQ(b.Width(), 3);
    EXPECT_EQ(b.Height(), 2);
    EXPECT_EQ(b.Bits(), memory); // moved, not copied
    EXPECT_EQ(b.GetPixel(2, 1), 0xFF00FF00u);
    // The exchange drops the 1 x 1 clip set above, which belonged to the old size, and clips to
    // the whole new bitmap.
    EXPECT_EQ(b.ClipRect(), b.BoundsRect());
    EXPECT_FALSE(b.CanvasAllocated());
    EXPECT_EQ(r.changes, 1);
    EXPECT_EQ(r.resizes, 1);
    // The exchange works both ways: the surface now has the old 2 x 1 size with the red-free blue
    // pixel written at (1, 0).
    EXPECT_EQ(s.Width(), 2);
    EXPECT_EQ(s.Pixel(1, 0), 0xFF0000FFu);
    TSurface flat(4, 0); // one side of 0: an empty bitmap, as SetSize makes it
    b.ExchangeSurface(flat);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_EQ(b.Handle(), nullptr);
    // The 3 x 2 pixels survive in the surface although the bitmap has become empty.
    EXPECT_EQ(flat.Pixel(2, 1), 0xFF00FF00u);
}

TEST(RasterBitmap, ResetAlphaKeepsColourBytes) {
    // The lengths cover a single pixel, exactly 16, one more than 16, and a long run that is no
    // multiple of 16, so leftover pixels at the end are tested too.
    for (int n : {1, 16, 17, 1000}) {
        TBitmap32 b;
        b.SetSize(n, 1);
        // The largest colour part is 999 * 7919 = 7911081, below 2^24, so it never spills into the
        // alpha byte. The alpha runs from 0 to 0x66 and so always differs from the 0x80 written
        // below.
        for (int i = 0; i < n; ++i)
            b.Bits()[i] = 0x11000000u * TColor32(i % 7) + TColor32(i * 7919);
        std::vector<TColor32> before(b.Bits(), b.Bits() + n);
        b.ResetAlpha(0x80);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(b.Bits()[i], (before[size_t(i)] & 0xFFFFFF) | 0x80000000u) << n << ":" << i;
    }
}

TEST(RasterBitmap, ClipRectangle) {
    TBitmap32 b;
    b.SetSize(20, 20);
    // The part outside the bitmap is cut off, leaving 0 to 5. The two scaled forms follow from it:
    // 5 * 256 = 1280, and 5 << 16 in fixed point.
    b.SetClipRect({-10, -10, 5, 5});
    EXPECT_EQ(b.ClipRect(), (TRect{0, 0, 5, 5}));
    EXPECT_EQ(b.ClipRect256(), (TRect{0, 0, 1280, 1280}));
    EXPECT_EQ(b.FixedClipRect(), (TFixedRect{0, 0, 5 << 16, 5 << 16}));
    EXPECT_TRUE(b.Clipping());
    b.SetOuterColor(0x12345678);
    // Column 5 exists in the 20-pixel-wide bitmap but lies on the exclusive right edge of the
    // clip, so the read gives the outer colour.
    EXPECT_EQ(b.GetPixelS(5, 0), 0x12345678u);
    // A write outside the clip is dropped without an error, and Clear below also fills only the
    // clip.
    b.SetPixelS(7, 7, 1);
    EXPECT_EQ(b.GetPixel(7, 7), 0u);
    b.Clear(0xFFFF0000);
    EXPECT_EQ(b.GetPixel(4, 4), 0xFFFF0000u);
    EXPECT_EQ(b.GetPixel(5, 4), 0u);
    b.ResetClipRect();
    EXPECT_FALSE(b.Clipping());
}

TEST(RasterBitmap, NotificationsInUpdateAndMeasuringModes) {
    TBitmap32 b;
    b.SetSize(4, 3);
    ChangeRecorder r(b);
    // A change made between BeginUpdate and EndUpdate is lost to the events and not delivered
    // late: EndUpdate itself reports nothing.
    b.BeginUpdate();
    b.Changed();
    b.EndUpdate();
    EXPECT_EQ(r.changes, 0);
    EXPECT_TRUE(r.areas.empty());

    std::vector<TRect> measured;
    b.BeginUpdate();
    // The measuring callback receives areas even while updates are held back. Clear then passes
    // its whole area of 4 x 3 and neither paints nor raises OnChange.
    b.BeginMeasuring([&](TObject*, const TRect& area, uint32_t) { measured.push_back(area); });
    b.Clear(0xFFFFFFFF);
    b.EndMeasuring();
    b.EndUpdate();
    EXPECT_EQ(measured, (std::vector<TRect>{{0, 0, 4, 3}}));
    EXPECT_EQ(b.GetPixel(0, 0), 0u); // measuring leaves the pixels
    EXPECT_EQ(r.changes, 0);

    // With both modes ended, a plain Changed reports again, and its area is the whole bitmap.
    b.Changed();
    EXPECT_EQ(r.changes, 1);
    EXPECT_EQ(r.areas, (std::vector<TRect>{{0, 0, 4, 3}}));
    EXPECT_EQ(r.infos, (std::vector<uint32_t>{0x80000000u}));
}

TEST(RasterBitmap, ClearOfAnEmptyBitmapReportsNothing) {
    TBitmap32 b;
    ChangeRecorder r(b);
    b.Clear();
    EXPECT_EQ(r.changes, 0);
}

TEST(RasterBitmap, UnpairedEndUpdateKeepsTheCount) {
    TBitmap32 b;
    b.EndUpdate();
    // The count stays at 0 instead of going to -1, where the next BeginUpdate would only bring it
    // back to 0 and hold nothing back.
    EXPECT_EQ(b.UpdateCount(), 0);
}

TEST(RasterBitmap, ResamplerOwnershipAndNames) {
    TBitmap32 b;
    ChangeRecorder r(b);
    EXPECT_EQ(b.ResamplerClassName(), u"TNearestResampler");
    // Null and the resampler already in place are both ignored: no change is reported and the
    // bitmap keeps a usable resampler.
    b.SetResampler(nullptr);
    b.SetResampler(b.Resampler());
    EXPECT_EQ(r.changes, 0);
    b.SetResamplerClassName(u"TLinearResampler");
    EXPECT_EQ(b.ResamplerClassName(), u"TLinearResampler");
    // An unknown class name leaves the current resampler standing and does not fall back to the
    // nearest one.
    b.SetResamplerClassName(u"TNoSuchResampler");
    EXPECT_EQ(b.ResamplerClassName(), u"TLinearResampler");
}

TEST(RasterBitmap, AssignCopiesPixelsAndProperties) {
    TBitmap32 a, b;
    a.SetSize(2, 2);
    a.Clear(0xFF010203);
    a.SetDrawMode(dmBlend);
    a.SetMasterAlpha(99);
    a.SetOuterColor(7);
    // The constructor attaches the resampler to a, and the Assign below must give b one of the
    // same class.
    new TLinearResampler(&a);
    b.Assign(&a);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.GetPixel(1, 1), 0xFF010203u);
    EXPECT_EQ(b.DrawMode(), dmBlend);
    EXPECT_EQ(b.MasterAlpha(), 99u);
    EXPECT_EQ(b.OuterColor(), 7u);
    EXPECT_EQ(b.ResamplerClassName(), u"TLinearResampler");
    // Assigning null empties the bitmap and is not an error.
    b.Assign(nullptr);
    EXPECT_TRUE(b.Empty());
}

// The events at the end of a resize and of an Assign run in destructors: what
// they throw is traced and the call completes, instead of ending the process.
TEST(RasterBitmap, AnEventThatRaisesAtTheEndOfAResizeOrAssignIsTraced) {
    TBitmap32 source;
    source.SetSize(2, 2);
    struct Case {
        // The text the trace must contain, naming the operation in which the event raised.
        const char16_t* where;
        void (*run)(TBitmap32&, const TBitmap32& from);
    };
    const Case cases[] = {
        {u"ChangeSize",
         [](TBitmap32& b, const TBitmap32&) {
             // The handler is attached before SetSize, so it raises while the new size is being
             // put in place.
             b.OnHandleChanged = [](TObject*) { throw Exception(u"refused"); };
             b.SetSize(2, 2);
         }},
        {u"Assign",
         [](TBitmap32& b, const TBitmap32& from) {
             b.OnChange = [](TObject*) { throw Exception(u"refused"); };
             b.Assign(&from);
         }},
    };
    for (const Case& c : cases) {
        TBitmap32 b;
        testsupport::TraceCapture trace;
        c.run(b, source);
        // Width 2 shows that the call finished its work in spite of the exception. Exactly one
        // trace entry may exist, so one failure is not reported twice.
        EXPECT_EQ(b.Width(), 2);
        ASSERT_EQ(trace.Texts().size(), 1u);
        EXPECT_NE(trace.Texts()[0].find(c.where), WideString::npos);
        EXPECT_NE(trace.Texts()[0].find(u"refused"), WideString::npos);
    }
}

TEST(RasterBitmap, WrappedReadsFoldIntoTheClipRectangle) {
    TBitmap32 b;
    b.SetSize(4, 1);
    for (int x = 0; x < 4; ++x)
        b.SetPixel(x, 0, TColor32(x));
    // On four pixels, clamp holds the nearest edge and repeat takes -1 to 3. Mirror repeats the
    // edge pixel when it turns, running 0 1 2 3 3 2 1 0, so 4 reads column 3 and -1 reads column
    // 0.
    struct Case {
        TWrapMode mode;
        int x;
        TColor32 expected;
    } cases[] = {{wmClamp, -3, 0},  {wmClamp, 9, 3},  {wmRepeat, 4, 0},
                 {wmRepeat, -1, 3}, {wmMirror, 4, 3}, {wmMirror, -1, 0}};
    for (const Case& c : cases) {
        b.SetWrapMode(c.mode);
        EXPECT_EQ(b.GetPixelW(c.x, 0), c.expected) << c.mode << " " << c.x;
    }
    // A one-pixel-wide bitmap in mirror mode reads its one column.
    TBitmap32 one;
    one.SetSize(1, 1);
    one.SetPixel(0, 0, 5);
    one.SetWrapMode(wmMirror);
    EXPECT_EQ(one.GetPixelW(3, -2), 5u);
}

// The read between pixels weighs each pair by the gamma table: in 1/256 with
// MMX, through CombineReg (weights at most 255) without it.
TEST(RasterBitmap, InterpolatedReadsInBothVariants) {
    const TColor32 p00 = 0xFFFFFFFF, p01 = 0x80402010, p10 = 0x10203040, p11 = 0x00000000;
    for (const Variant& v : AllVariants()) {
        ScopedFeatures features(v.Features);
        TBitmap32 b;
        b.SetSize(2, 2);
        // Bits are stored row by row, so the first two values form the top row and the last two
        // the bottom row.
        std::copy_n(std::initializer_list<TColor32>{p00, p01, p10, p11}.begin(), 4, b.Bits());
        // Positions are in 1/256 of a pixel, so all four pairs lie inside the first cell and use
        // the same four pixels.
        for (auto [x, y] : {std::pair{0, 0}, {128, 64}, {200, 30}, {255, 255}}) {
            // The exclusive or with 255 turns a fraction into 255 minus it, the weight of the left
            // or upper pixel: x = 200 looks up entry 55, x = 0 entry 255. Each row is mixed by w
            // first, then the two rows by u.
            uint32_t w = GAMMA_TABLE[(x & 255) ^ 255], u = GAMMA_TABLE[(y & 255) ^ 255];
            TColor32 expected =
                v.Features.MMX ? Mix(Mix(p00, p01, w), Mix(p10, p11, w), u)
                               : CombineReg(CombineReg(p00, p01, w), CombineReg(p10, p11, w), u);
            EXPECT_EQ(b.GET_T256(x, y), expected) << v.Name << " " << x << "," << y;
        }
    }
}

// Records the destination clip of every stretch that reaches it.
class ClipRecorder : public TNearestResampler {
public:
    using TNearestResampler::TNearestResampler;
    void Resample(TBitmap32* Dst, const TRect& DstRect, const TRect& DstClip, const TBitmap32* Src,
                  const TRect& SrcRect, TDrawMode CombineOp,
                  const TPixelCombineEvent& CombineCallBack) override {
        // The clip is recorded before the inherited stretch runs, so the pixels come out as they
        // would without the recorder.
        Clips.push_back(DstClip);
        TNearestResampler::Resample(Dst, DstRect, DstClip, Src, SrcRect, CombineOp,
                                    CombineCallBack);
    }
    std::vector<TRect> Clips;
};

TEST(RasterBitmap, TileToDrawsTilesOfAtMost1024Pixels) {
    TBitmap32 src, whole;
    src.SetSize(50, 2);
    for (int x = 0; x < 50; ++x) {
        // The two rows keep their values in different bytes, so a wrong source column or row shows
        // up as a different colour.
        src.SetPixel(x, 0, TColor32(x));
        src.SetPixel(x, 1, TColor32(x) << 8);
    }
    auto* recorder = new ClipRecorder(&src);
    TSurface tiled(2500, 10);
    src.TileTo(&tiled, tiled.BoundsRect(), src.BoundsRect());
    std::vector<int> widths;
    // The widths are collected before the DrawTo below, which goes through the same recorder and
    // could add a clip of its own.
    for (const TRect& r : recorder->Clips)
        widths.push_back(r.Width());
    // 2500 splits into 1024 + 1024 + 452, and a height of 10 needs only one row of tiles.
    EXPECT_EQ(widths, (std::vector<int>{1024, 1024, 452}));
    whole.SetSize(2500, 10);
    src.DrawTo(&whole, whole.BoundsRect(), src.BoundsRect());
    // All 2500 * 10 = 25000 pixels must match a draw in one piece. If each tile scaled from its
    // own corner, they would differ from the second tile on.
    EXPECT_TRUE(std::equal(tiled.Bits(), tiled.Bits() + 25000, whole.Bits()));
}

TEST(RasterBitmap, TheCanvasPaintsTheBitmapsOwnPixels) {
    TBitmap32 b;
    b.SetSize(4, 4);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    // TColor keeps red in the low byte while the bitmap's pixels keep it in bits 16 to 23. The
    // fill must also set the alpha byte, hence 0xFFFF0000.
    b.Canvas().Brush().SetColor(TColor(0x0000FF)); // red
    b.Canvas().FillRect({1, 1, 3, 3});
    EXPECT_EQ(b.GetPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(b.GetPixel(0, 0), 0u);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(b.Canvas().Handle(), b.Handle());
    // Resizing replaces the memory the canvas was painting on, so the canvas must take the new
    // handle or it would paint on the old one.
    b.SetSize(8, 2); // the canvas follows the new memory
    EXPECT_EQ(b.Canvas().Handle(), b.Handle());
    b.Delete();
    EXPECT_EQ(b.Handle(), nullptr);
}

} // namespace

namespace {

TEST(RasterBitmap, AssignFromATransparentPlatformBitmap) {
    TBitmap picture;
    picture.SetSize(3, 1);
    picture.ScanLine(0)[0] = 0x00FFFFFF;
    picture.ScanLine(0)[1] = 0x00102030;
    picture.ScanLine(0)[2] = 0x00FFFFFF;
    // Fixed mode uses the colour set on the next line, white, as the transparent one.
    picture.SetTransparentMode(TTransparentMode::tmFixed);
    picture.SetTransparentColor(TColor(0xFFFFFF));
    picture.SetTransparent(true);
    TBitmap32 b;
    b.Assign(&picture);
    // A transparent pixel keeps its colour bytes and gets alpha 0. The others become opaque,
    // although their alpha byte in the platform bitmap was 0.
    EXPECT_EQ(b.GetPixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(b.GetPixel(1, 0), 0xFF102030u);
    EXPECT_EQ(b.GetPixel(2, 0), 0x00FFFFFFu);
}

TEST(RasterBitmap, AssignFromAnIconGivesItsTransparentPixelsAlphaZero) {
    // A 2 x 2 icon whose top left corner is transparent; opaque red, white
    // and a dark blue-grey elsewhere.
    TIcon icon;
    icon.SetSize(2, 2);
    // The masked corner is given black on purpose: the expected list has 0x00FFFFFF there, so its
    // colour in the icon does not come through.
    const uint32_t colours[2][2] = {{0xFF000000, 0xFFFF0000}, {0xFF102030, 0xFFFFFFFF}};
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) {
            icon.ColorBitmap().ScanLine(y)[x] = colours[y][x];
            icon.MaskBitmap().ScanLine(y)[x] =
                x + y == 0 ? TIcon::kMaskTransparent : TIcon::kMaskOpaque;
        }
    testsupport::TempDir dir;
    icon.SaveToFile(dir.Wide("corner.ico"));
    const std::vector<TColor32> expected = {0x00FFFFFF, 0xFFFF0000, 0xFF102030, 0xFFFFFFFF};
    TBitmap32 fromFile, fromIcon;
    // Loading from a file and assigning an icon in memory are two ways in, and both must give the
    // same pixels.
    fromFile.LoadFromFile(dir.Wide("corner.ico")); // a picture holding the icon
    fromIcon.Assign(&icon);
    EXPECT_EQ(pixels::Pixels(fromFile), expected);
    EXPECT_EQ(pixels::Pixels(fromIcon), expected);
}

TEST(RasterBitmap, AssignToAPlatformBitmapKeepsAlpha) {
    TBitmap32 b;
    b.SetSize(2, 1);
    b.SetPixel(0, 0, 0x80FF0000);
    // A pixel with alpha 0 and a colour byte of 1 shows that nothing is multiplied by alpha or
    // cleared on the way.
    b.SetPixel(1, 0, 0x00000001);
    TBitmap picture;
    picture.Assign(&b);
    EXPECT_EQ(picture.PixelFormat(), TPixelFormat::pf32bit);
    ASSERT_EQ(picture.Width(), 2);
    EXPECT_EQ(picture.ScanLine(0)[0], 0x80FF0000u);
    EXPECT_EQ(picture.ScanLine(0)[1], 0x00000001u);
}

} // namespace

namespace {

TEST(RasterBitmap, SetSizeFrom) {
    TBitmap32 b, other;
    other.SetSize(3, 2);
    b.SetSizeFrom(&other);
    EXPECT_EQ(b.BoundsRect(), (TRect{0, 0, 3, 2}));
    TBitmap picture;
    picture.SetSize(5, 4);
    b.SetSizeFrom(&picture);
    EXPECT_EQ(b.BoundsRect(), (TRect{0, 0, 5, 4}));
    // Null gives an empty size, while an object without a size, such as the font below, raises
    // with its class name in the message.
    b.SetSizeFrom(nullptr);
    EXPECT_TRUE(b.Empty());
    TFont font;
    try {
        b.SetSizeFrom(&font);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Can't set size from 'TFont'");
    }
}

} // namespace
