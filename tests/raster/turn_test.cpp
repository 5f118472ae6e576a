#include <gtest/gtest.h>

#include "pixels.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "support/trace_capture.h"

namespace {

using pixels::Pixels;

TEST(RasterTurn, RollCarriesPixelsAcrossRowEnds) {
    TBitmap32 b;
    pixels::Fill(b, 3, 2, {1, 2, 3, 4, 5, 6});
    b.Roll(1, 0, true, 0xFF000000);
    EXPECT_EQ(Pixels(b), (std::vector<TColor32>{0xFF000000, 1, 2, 0xFF000000, 4, 5}));
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    b.Roll(0, 5, false, 7); // as high as the bitmap or more: nothing at all
    EXPECT_EQ(changes, 0);
    b.Roll(0, -1, false, 7);
    EXPECT_EQ(Pixels(b), (std::vector<TColor32>{0xFF000000, 4, 5, 0xFF000000, 4, 5}));
    EXPECT_EQ(changes, 1);
}

TEST(RasterTurn, QuarterTurnsAndFlips) {
    TBitmap32 b, dst;
    pixels::Fill(b, 3, 2, {1, 2, 3, 4, 5, 6});
    b.Rotate90(nullptr);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(Pixels(b), (std::vector<TColor32>{4, 1, 5, 2, 6, 3}));
    b.Rotate90(&b); // into itself: as without a destination
    EXPECT_EQ(Pixels(b), (std::vector<TColor32>{6, 5, 4, 3, 2, 1}));
    b.Rotate180(&b);
    EXPECT_EQ(Pixels(b), (std::vector<TColor32>{1, 2, 3, 4, 5, 6}));
    int changes = 0;
    dst.OnChange = [&](TObject*) { ++changes; };
    b.Rotate270(&dst);
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{3, 6, 2, 5, 1, 4}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dst.UpdateCount(), 0);
    b.Rotate270(&b);
    EXPECT_EQ(Pixels(b), Pixels(dst));
    pixels::Fill(b, 5, 1, {1, 2, 3, 4, 5});
    b.FlipHorz(nullptr);
    EXPECT_EQ(Pixels(b), (std::vector<TColor32>{5, 4, 3, 2, 1}));
    pixels::Fill(b, 1, 3, {1, 2, 3});
    b.FlipVert(&dst);
    EXPECT_EQ(Pixels(dst), (std::vector<TColor32>{3, 2, 1}));
}

TEST(RasterTurn, EqualComparesEveryByte) {
    TBitmap32 a, b;
    EXPECT_TRUE(a.Equal(&b));
    EXPECT_FALSE(a.Equal(nullptr));
    pixels::Fill(a, 1, 1, {0x80102030});
    pixels::Fill(b, 1, 1, {0x81102030});
    EXPECT_FALSE(a.Equal(&b));
    b.SetPixel(0, 0, 0x80102030);
    EXPECT_TRUE(a.Equal(&b));
}

TEST(RasterTurn, DataIsSizeThenPixels) {
    TBitmap32 b, copy;
    pixels::Fill(b, 2, 1, {0x04030201, 0x08070605});
    TMemoryStream s;
    b.WriteData(s);
    ASSERT_EQ(s.Size(), 16);
    std::vector<uint8_t> bytes(16);
    s.SetPosition(0);
    s.ReadBuffer(bytes.data(), 16);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
    s.SetPosition(0);
    copy.ReadData(s);
    EXPECT_TRUE(copy.Equal(&b));
}

// Sixteen bytes announcing 65,536 x 65,536 pixels: refused before anything
// is allocated, and the bitmap keeps its pixels.
TEST(RasterTurn, AnnouncedSizesBeyondTheStreamAreRefused) {
    TBitmap32 b;
    pixels::Fill(b, 1, 1, {42});
    TMemoryStream s;
    const uint8_t header[16] = {0, 0, 1, 0, 0, 0, 1, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    s.WriteBuffer(header, 16);
    s.SetPosition(0);
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    EXPECT_THROW(b.ReadData(s), EReadError);
    EXPECT_EQ(Pixels(b), (std::vector<TColor32>{42}));
    EXPECT_EQ(changes, 1);
}

// A size whose pixels do follow but that no bitmap holds (a side beyond
// 65,535) is a read error too: the bitmap keeps its pixels instead of being
// emptied by the refused allocation.
TEST(RasterTurn, SizesNoBitmapHoldsAreReadErrorsEvenWhenTheirBytesFollow) {
    for (auto [w, h] : {std::pair{65536, 1}, {1, 65536}}) {
        TBitmap32 b;
        pixels::Fill(b, 1, 1, {42});
        TMemoryStream s;
        const uint8_t header[8] = {uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), 0,
                                   uint8_t(h), uint8_t(h >> 8), uint8_t(h >> 16), 0};
        s.WriteBuffer(header, 8);
        s.SetSize(8 + int64_t{w} * h * 4);
        s.SetPosition(0);
        EXPECT_THROW(b.ReadData(s), EReadError) << w << " x " << h;
        EXPECT_EQ(Pixels(b), (std::vector<TColor32>{42}));
    }
}

// The change event runs while the read error leaves: what it throws is traced
// and the read error reaches the caller, instead of ending the process.
TEST(RasterTurn, AChangeEventThatRaisesDuringAFailedReadIsTraced) {
    TBitmap32 b;
    TMemoryStream s;
    const uint8_t header[8] = {2, 0, 0, 0, 2, 0, 0, 0};
    s.WriteBuffer(header, 8);
    s.SetPosition(0);
    b.OnChange = [](TObject*) { throw Exception(u"refused"); };
    testsupport::TraceCapture trace;
    EXPECT_THROW(b.ReadData(s), EReadError);
    ASSERT_EQ(trace.Texts().size(), 1u);
    EXPECT_NE(trace.Texts()[0].find(u"ReadData"), WideString::npos);
    EXPECT_NE(trace.Texts()[0].find(u"refused"), WideString::npos);
}

} // namespace
