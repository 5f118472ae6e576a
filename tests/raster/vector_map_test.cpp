/*
 * Tests a map of fixed-point vectors: reading between grid points, spreading a written vector over
 * neighbouring cells, merging one map into another, trimming, and mesh files. Most tests set a
 * small map with Fill, make a call, and compare the flat row-by-row copy from Vectors, so a write
 * to a wrong cell shows up as well as a wrong value. Tests of refused input start from a map with
 * known vectors and check that these survive the exception. Header builds the first 24 bytes of a
 * mesh file, both to check what was saved and to make damaged files.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "pixels.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/file_io.h"
#include "raised.h"
#include "raster/vector_map.h"
#include "support/temp_dir.h"

namespace {

using pixels::kOne;

// The list runs row by row and must not hold more than w * h vectors, as the copy has no bound of
// its own. A shorter list leaves the remaining cells as SetSize made them; tests passing {} count
// on those being zero.
void Fill(TVectorMap& m, int w, int h, std::initializer_list<TFixedPoint> vectors) {
    m.SetSize(w, h);
    std::copy(vectors.begin(), vectors.end(), m.GetVectors());
}

std::vector<TFixedPoint> Vectors(TVectorMap& m) {
    return {m.GetVectors(), m.GetVectors() + size_t(m.Width()) * size_t(m.Height())};
}

TEST(RasterVectorMap, InterpolatedReads) {
    TVectorMap m;
    // X grows by 1 to the right; Y is 0 in the top row and 2 then 4 in the bottom one. At (0.5,
    // 0.5) the four cells average to X = 0.5 and Y = (0 + 0 + 2 + 4) / 4 = 1.5.
    Fill(m, 2, 2, {{0, 0}, {kOne, 0}, {0, 2 * kOne}, {kOne, 4 * kOne}});
    // The two readers differ past the last column: at x = 1.5 the clamped one repeats the edge
    // vector {1, 4}, while the safe one blends it half and half with zero, giving {0.5, 2}. At x =
    // 2, the width itself, both give zero.
    struct Case {
        TFixed x, y;
        TFixedPoint clamped, safe;
    } cases[] = {
        {0, 0, {0, 0}, {0, 0}},
        {kOne / 2, 0, {kOne / 2, 0}, {kOne / 2, 0}},
        {kOne / 2, kOne / 2, {kOne / 2, 3 * kOne / 2}, {kOne / 2, 3 * kOne / 2}},
        {kOne, kOne, {kOne, 4 * kOne}, {kOne, 4 * kOne}}, // last column and row
        {kOne + kOne / 2, kOne, {kOne, 4 * kOne}, {kOne / 2, 2 * kOne}},
        {-kOne / 2, 0, {0, 0}, {0, 0}},
        {2 * kOne, 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.GetFixedVectorX(c.x, c.y), c.clamped) << c.x << "," << c.y;
        EXPECT_EQ(m.GetFixedVectorXS(c.x, c.y), c.safe) << c.x << "," << c.y;
    }
    EXPECT_EQ(m.GetFixedVectorS(2, 0), TFixedPoint{});
    EXPECT_EQ(m.GetFloatVector(1, 1), (TFloatPoint{1, 4}));
    EXPECT_EQ(m.GetFloatVectorF(0.5f, 0.5f), (TFloatPoint{0.5f, 1.5f}));

    // Half of the left neighbour, outside, counts as zero.
    TVectorMap ones;
    Fill(ones, 2, 1, {{kOne, 0}, {kOne, 0}});
    EXPECT_EQ(ones.GetFixedVectorXS(-kOne / 2, 0), (TFixedPoint{32768, 0}));
    EXPECT_EQ(ones.GetFloatVectorFS(-0.5f, 0), (TFloatPoint{0.5f, 0}));
}

TEST(RasterVectorMap, SplatsAtAGridPointAndNeverPastTheEdge) {
    TVectorMap m;
    Fill(m, 3, 3, {});
    const TFixedPoint v{kOne, -kOne};
    // In the flat list of this 3-wide map, the point's cell is index 0, its right neighbour 1, the
    // one below 3 and the diagonal one 4.
    m.SetFixedVectorX(0, 0, v);
    // The point's own cell moves 2/65536 of the way, its neighbours all of it.
    EXPECT_EQ(Vectors(m), (std::vector<TFixedPoint>{{2, -2}, v, {}, v, v, {}, {}, {}, {}}));
    // On the last column the right neighbours are outside the map: the first
    // cells of the next rows stay as they were.
    TVectorMap edge;
    Fill(edge, 2, 2, {});
    // Index 2 is the cell to watch: it follows (1, 0) in memory but is the start of the next row,
    // so a missing edge check would write v there. Index 3, straight below, does take v.
    edge.SetFixedVectorX(kOne, 0, v);
    EXPECT_EQ(Vectors(edge), (std::vector<TFixedPoint>{{}, {2, -2}, {}, v}));
    // The corner has no neighbours inside the map, and its cell already holds v from the call
    // before, so moving it towards v leaves it equal.
    edge.SetFixedVectorX(kOne, kOne, v);
    EXPECT_EQ(edge.GetFixedVector(1, 1), v);
    edge.Clear();
    edge.SetFixedVectorXS(-2 * kOne, 0, v); // below -1.0: nothing
    edge.SetFixedVectorXS(2 * kOne, 0, v);  // past the width: nothing
    EXPECT_EQ(Vectors(edge), std::vector<TFixedPoint>(4));
    // The point's own column is -1, so only its right neighbours exist: column 0 of both rows,
    // indices 0 and 2.
    edge.SetFixedVectorXS(-kOne, 0, v); // the right neighbours are inside
    EXPECT_EQ(Vectors(edge), (std::vector<TFixedPoint>{v, {}, v, {}}));
    edge.SetFloatVectorS(5, 5, {1, 1});
    edge.SetFloatVector(1, 0, {0.5f, -2});
    EXPECT_EQ(edge.GetFixedVector(1, 0), (TFixedPoint{kOne / 2, -2 * kOne}));
}

TEST(RasterVectorMap, MergeByTheSourcesMode) {
    TVectorMap base, src, empty;
    Fill(base, 3, 2, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}});
    Fill(src, 2, 2, {{10, 0}, {20, 0}, {30, 0}, {40, 0}});
    // The source's initial mode adds: {1, 1} + {10, 0} = {11, 1}. The rectangle's right side, 5,
    // is cut to the source's width of 2, filling columns 1 and 2 of the top row.
    base.Merge(1, 0, src, {0, 0, 5, 1}); // clipped to both maps
    EXPECT_EQ(Vectors(base),
              (std::vector<TFixedPoint>{{1, 1}, {11, 1}, {21, 1}, {1, 1}, {1, 1}, {1, 1}}));
    src.SetVectorCombineMode(vcmReplace);
    // Placed at column -1, the source loses its first column, so {20, 0} lands on (0, 1). Its
    // second row falls below the base.
    base.Merge(-1, 1, src, src.BoundsRect());
    EXPECT_EQ(base.GetFixedVector(0, 1), (TFixedPoint{20, 0}));
    EXPECT_EQ(base.GetFixedVector(1, 1), (TFixedPoint{1, 1}));
    std::vector<TFixedPoint> progression;
    src.SetVectorCombineMode(vcmCustom);
    // P tells the handler where the cell lies in the merged rectangle, from -1.0 to 1.0 on each
    // axis, row by row. The expected list therefore fixes the order of calls too.
    src.OnVectorCombine = [&](const TFixedPoint&, const TFixedPoint& P, TFixedPoint& B) {
        progression.push_back(P);
        B = {0, 0};
    };
    base.Merge(0, 0, src, src.BoundsRect());
    EXPECT_EQ(progression, (std::vector<TFixedPoint>{
                               {-kOne, -kOne}, {kOne, -kOne}, {-kOne, kOne}, {kOne, kOne}}));
    progression.clear();
    base.Merge(2, 0, src, {0, 0, 1, 1}); // one column: no step to take
    EXPECT_EQ(progression, (std::vector<TFixedPoint>{{-kOne, -kOne}}));
    EXPECT_EQ(RaisedMessage([&] { base.Merge(0, 0, empty, {0, 0, 1, 1}); }), u"Src is empty!");
    EXPECT_EQ(RaisedMessage([&] { empty.Merge(0, 0, src, {0, 0, 1, 1}); }), u"Base is empty!");
    EXPECT_EQ(RaisedMessage([&] { empty.SetSize(65536, 65536); }), u"Can't allocate VectorMap!");
}

// Destination corners at the ends of the integer range: the rectangle is
// placed without overflow and lands outside the map.
TEST(RasterVectorMap, MergingAtTheEndsOfTheRangeChangesNothing) {
    TVectorMap base, src;
    Fill(base, 2, 2, {{1, 1}, {1, 1}, {1, 1}, {1, 1}});
    Fill(src, 2, 2, {{9, 9}, {9, 9}, {9, 9}, {9, 9}});
    src.SetVectorCombineMode(vcmReplace);
    // The width of this rectangle, 2^32 - 1, does not fit a 32-bit integer.
    const TRect whole{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
    // INT32_MAX - 1 plus the source's width of 2 already passes the integer range. With replace
    // mode, a wrapped position that hit the map would leave a 9 among the ones.
    for (auto [x, y] :
         {std::pair{INT32_MAX - 1, 0}, {0, INT32_MAX}, {INT32_MIN, 0}, {0, INT32_MIN}}) {
        base.Merge(x, y, src, whole);
        base.Merge(x, y, src, src.BoundsRect());
    }
    EXPECT_EQ(Vectors(base), (std::vector<TFixedPoint>{{1, 1}, {1, 1}, {1, 1}, {1, 1}}));
}

// A size beyond 2^28 vectors is refused before the vectors are released:
// the map keeps its size and vectors, and no change is signalled.
TEST(RasterVectorMap, ARefusedSizeKeepsTheMap) {
    TVectorMap m;
    Fill(m, 2, 1, {{1, 2}, {3, 4}});
    int changes = 0;
    // Set after Fill, so that the resize done there is not counted.
    m.OnChange = [&](TObject*) { ++changes; };
    // The sizes fail in different ways: 2^32 vectors wrap to 0 in 32 bits, INT32_MAX squared times
    // 8 bytes passes 64 bits, and 2^29 is merely over the limit.
    for (std::pair<int, int> size :
         {std::pair{65536, 65536}, {INT32_MAX, INT32_MAX}, {1 << 20, 1 << 9}}) {
        EXPECT_EQ(RaisedMessage([&] { m.SetSize(size.first, size.second); }),
                  u"Can't allocate VectorMap!");
        EXPECT_EQ(m.Width(), 2);
        EXPECT_EQ(m.Height(), 1);
        EXPECT_EQ(Vectors(m), (std::vector<TFixedPoint>{{1, 2}, {3, 4}}));
    }
    EXPECT_EQ(changes, 0);
}

TEST(RasterVectorMap, TrimmedBoundsAreExclusive) {
    TVectorMap m;
    Fill(m, 4, 3, {});
    EXPECT_EQ(m.GetTrimmedBounds(), TRect{});
    // One component other than zero is enough for a cell to count: here only Y, below only a
    // negative X.
    m.SetFixedVector(2, 1, {0, 5});
    EXPECT_EQ(m.GetTrimmedBounds(), (TRect{2, 1, 3, 2}));
    m.SetFixedVector(0, 2, {-1, 0});
    EXPECT_EQ(m.GetTrimmedBounds(), (TRect{0, 1, 3, 3}));
}

// The magic must have at least 8 characters. It fills bytes 4 to 11, so the two zeros in ints only
// keep the places and are not copied; 2, w and h follow from byte 12.
std::string Header(const char* magic, int32_t w, int32_t h) {
    std::string bytes(24, '\0');
    const int32_t ints[] = {0x02000000, 0, 0, 2, w, h};
    std::memcpy(bytes.data(), &ints[0], 4);
    std::memcpy(bytes.data() + 4, magic, 8);
    std::memcpy(bytes.data() + 12, &ints[3], 12);
    return bytes;
}

TEST(RasterVectorMap, MeshFilesRoundTrip) {
    testsupport::TempDir dir;
    TVectorMap m, back;
    Fill(m, 2, 1, {{kOne / 4, -3 * kOne}, {0x01234567, 1}});
    m.SaveToFile(dir.Wide("a.msh"));
    // Saving converts a copy: the map keeps every bit, even beyond a float's.
    EXPECT_EQ(m.GetFixedVector(1, 0), (TFixedPoint{0x01234567, 1}));
    std::string bytes = testsupport::ReadBytes(dir.Path() / "a.msh");
    // Header, two vectors of two 4-byte floats, then eight zero bytes.
    ASSERT_EQ(bytes.size(), 24u + 16 + 8);
    EXPECT_EQ(bytes.substr(0, 24), Header("yfqLhseM", 2, 1));
    float first[2];
    std::memcpy(first, bytes.data() + 24, 8);
    EXPECT_EQ(first[0], 0.25f);
    EXPECT_EQ(first[1], -3.0f);
    EXPECT_EQ(bytes.substr(40), std::string(8, '\0'));
    back.LoadFromFile(dir.Wide("a.msh"));
    EXPECT_EQ(back.Width(), 2);
    EXPECT_EQ(back.GetFixedVector(0, 0), (TFixedPoint{kOne / 4, -3 * kOne}));
    // 0x01234567 is odd and above 2^24, so a float's 24-bit mantissa cannot hold it exactly and
    // the value may come back slightly off.
    EXPECT_NEAR(back.GetFixedVector(1, 0).X, 0x01234567, 4);
    EXPECT_EQ(back.GetFixedVector(1, 0).Y, 1);
    // The magic is compared without regard to case.
    const float one[2] = {1, 2};
    // Only the one vector follows the header here: a file without the eight closing zeros loads
    // too.
    std::string upper = Header("YFQLHSEM", 1, 1) + std::string(8, '\0');
    std::memcpy(upper.data() + 24, one, 8);
    testsupport::WriteBytes(dir.Path() / "b.msh", upper);
    back.LoadFromFile(dir.Wide("b.msh"));
    EXPECT_EQ(Vectors(back), (std::vector<TFixedPoint>{{kOne, 2 * kOne}}));
}

TEST(RasterVectorMap, BadMeshFilesLeaveTheMapAsItWas) {
    testsupport::TempDir dir;
    TVectorMap m;
    Fill(m, 1, 1, {{7, 7}});
    // Each size fails its own way: short.msh is one byte under the 16 it needs, -1 x -1 multiplies
    // to a plausible 1, and 2^30 x 2^30 x 8 is 2^63, one more than a signed 64-bit integer holds.
    struct Case {
        const char* name;
        std::string bytes;
        WideString message;
    } cases[] = {
        {"magic.msh", Header("yfqLhseN", 1, 1) + std::string(16, '\0'),
         u"Bad format - Photoshop .msh expected!"},
        {"huge.msh", Header("yfqLhseM", 65536, 65536) + std::string(16, '\0'), rtl::kReadErrorText},
        {"short.msh", Header("yfqLhseM", 2, 1) + std::string(15, '\0'), rtl::kReadErrorText},
        {"negative.msh", Header("yfqLhseM", -1, -1), rtl::kReadErrorText},
        // Width x Height x 8 beyond 64 bits: the fuzzer's case.
        {"overflow.msh", Header("yfqLhseM", 0x40000000, 0x40000000) + std::string(16, '\0'),
         rtl::kReadErrorText},
        {"header.msh", "yfq", rtl::kReadErrorText},
    };
    for (const Case& c : cases) {
        testsupport::WriteBytes(dir.Path() / c.name, c.bytes);
        try {
            m.LoadFromFile(dir.Wide(c.name));
            ADD_FAILURE() << c.name << " loaded";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.name;
        }
        // The same map serves every case, so checking it inside the loop names the file that first
        // changed it.
        EXPECT_EQ(Vectors(m), (std::vector<TFixedPoint>{{7, 7}})) << c.name;
    }
    EXPECT_THROW(m.LoadFromFile(dir.Wide("missing.msh")), Exception);
}

// A save that fails at its last step leaves the old file and the map whole.
TEST(RasterVectorMap, AFailedSaveChangesNothing) {
    testsupport::TempDir dir;
    testsupport::WriteBytes(dir.Path() / "a.msh", "old");
    TVectorMap m;
    // A value no float holds exactly, so a conversion made in the map itself would show in the
    // last comparison.
    Fill(m, 1, 1, {{0x01234567, -5}});
    {
        // The hook throws just before the rename that would replace the old file. The block ends
        // its life before the results are read.
        rtl::TScopedBeforeRenameHook failing(
            [](const AnsiString&) { throw EWriteError(rtl::kWriteErrorText); });
        EXPECT_THROW(m.SaveToFile(dir.Wide("a.msh")), EWriteError);
    }
    EXPECT_EQ(testsupport::ReadBytes(dir.Path() / "a.msh"), "old");
    EXPECT_EQ(Vectors(m), (std::vector<TFixedPoint>{{0x01234567, -5}}));
}

} // namespace
