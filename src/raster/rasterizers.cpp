/*
 * Fills the area given to DoRasterize in six orders and defines the class objects that make the
 * rasterizers. Samples go through AssignColor and so obey the draw mode, except in the progressive
 * order, which paints whole cells with FillRect. Finished parts are reported with Dst.Changed, but
 * the progressive order holds Dst in an update and calls OnAreaChanged itself, and the threaded
 * one reports once after its join. Between calls only the published settings are kept.
 */
#include "raster/rasterizers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "raster/ordinal_maps.h"
#include "raster/resamplers.h"

namespace {

template <class T> TRasterizer* Make() { return new T; }

// A power of two from an exponent kept where the shift is defined.
int PowerOf2(int Exponent) { return 1 << std::clamp(Exponent, 0, 30); }

} // namespace

// On their own, constexpr objects would be local to the file; the extern declarations in the
// header give them external linkage.
constexpr TRasterizerClass RegularRasterizerClass(u"TRegularRasterizer", Make<TRegularRasterizer>);
constexpr TRasterizerClass SwizzlingRasterizerClass(u"TSwizzlingRasterizer",
                                                    Make<TSwizzlingRasterizer>);
constexpr TRasterizerClass ProgressiveRasterizerClass(u"TProgressiveRasterizer",
                                                      Make<TProgressiveRasterizer>);
constexpr TRasterizerClass TesseralRasterizerClass(u"TTesseralRasterizer",
                                                   Make<TTesseralRasterizer>);
constexpr TRasterizerClass ContourRasterizerClass(u"TContourRasterizer", Make<TContourRasterizer>);
constexpr TRasterizerClass
    MultithreadedRegularRasterizerClass(u"TMultithreadedRegularRasterizer",
                                        Make<TMultithreadedRegularRasterizer>);
const TRasterizerClass* DefaultRasterizerClass = &RegularRasterizerClass;

// --- TRegularRasterizer ---

std::span<const TPropInfo> TRegularRasterizer::PublishedProperties() const {
    using R = TRegularRasterizer;
    // Static because the returned span only points at the array, which has to outlive the call.
    static constexpr TPropInfo kProperties[] = {
        MemberProperty<R, &R::UpdateRowCount, &R::SetUpdateRowCount>(u"UpdateRowCount", tkInteger)};
    return kProperties;
}

void TRegularRasterizer::DoRasterize(TBitmap32& Dst, const TRect& Area) {
    // The first row not yet reported. With UpdateRowCount 4 and ten rows from 0, the loop reports
    // rows 0..3 and 4..7 and the call after it rows 8..9.
    int reported = Area.Top;
    for (int y = Area.Top; y < Area.Bottom; ++y) {
        TColor32* p = Dst.GetPixelPtr(Area.Left, y);
        for (int x = Area.Left; x < Area.Right; ++x)
            AssignColor(*p++, Sample(x, y));
        if (FUpdateRowCount > 0 && (y + 1 - Area.Top) % FUpdateRowCount == 0) {
            Dst.Changed({Area.Left, reported, Area.Right, y + 1});
            reported = y + 1;
        }
    }
    if (reported < Area.Bottom) Dst.Changed({Area.Left, reported, Area.Right, Area.Bottom});
}

// --- TSwizzlingRasterizer ---

void TSwizzlingRasterizer::SetBlockSize(int Value) {
    // An equal value returns before Changed is called. The exponent is stored as given and limited
    // only in DoRasterize, by PowerOf2.
    if (Value == FBlockSize) return;
    FBlockSize = Value;
    Changed();
}

std::span<const TPropInfo> TSwizzlingRasterizer::PublishedProperties() const {
    using R = TSwizzlingRasterizer;
    static constexpr TPropInfo kProperties[] = {
        MemberProperty<R, &R::BlockSize, &R::SetBlockSize>(u"BlockSize", tkInteger)};
    return kProperties;
}

namespace {

// Visits the offsets of a W x H area inside the square of Size (a power of
// two) at (X, Y) in Morton order: the bits of x interleaved below those of y.
template <class Visit> void MortonWalk(int X, int Y, int Size, int W, int H, Visit& visit) {
    // A square starting past an edge holds nothing of the area. One that straddles an edge is
    // split further, so 5 x 3 inside a square of 8 visits exactly 15 pixels.
    if (X >= W || Y >= H) return;
    if (Size == 1) {
        visit(X, Y);
        return;
    }
    int half = Size / 2;
    // The order of the four calls matters: each aligned block is entered at its top-left pixel and
    // finished before the next begins, which the block reports in DoRasterize rely on.
    MortonWalk(X, Y, half, W, H, visit);
    MortonWalk(X + half, Y, half, W, H, visit);
    MortonWalk(X, Y + half, half, W, H, visit);
    MortonWalk(X + half, Y + half, half, W, H, visit);
}

} // namespace

void TSwizzlingRasterizer::DoRasterize(TBitmap32& Dst, const TRect& Area) {
    const int w = Area.Width(), h = Area.Height();
    int size = 1;
    while (size < w || size < h)
        size *= 2;
    const int s = PowerOf2(FBlockSize);
    TPoint block{Area.Left + s, Area.Top + s};
    auto visit = [&](int x, int y) {
        int px = Area.Left + x, py = Area.Top + y;
        AssignColor(*Dst.GetPixelPtr(px, py), Sample(px, py));
        // The corner in block is exclusive. The next block in Morton order starts at or past it on
        // at least one axis, so this test sees each change: with s = 8 and Area at (0, 0), going
        // from block (8, 0) to (0, 8) is caught by py >= 8. The pixel that triggers it is the new
        // block's top-left one.
        if (px >= block.X || py >= block.Y) {
            Dst.Changed({block.X - s, block.Y - s, block.X, block.Y});
            block = {px + s, py + s};
        }
    };
    MortonWalk(0, 0, size, w, h, visit);
    // The last block has no successor to trigger its report.
    Dst.Changed({block.X - s, block.Y - s, block.X, block.Y});
}

// --- TProgressiveRasterizer ---

void TProgressiveRasterizer::SetSteps(int Value) {
    if (Value == FSteps) return;
    FSteps = Value;
    Changed();
}

void TProgressiveRasterizer::SetUpdateRows(bool Value) {
    if (Value == FUpdateRows) return;
    FUpdateRows = Value;
    Changed();
}

std::span<const TPropInfo> TProgressiveRasterizer::PublishedProperties() const {
    using R = TProgressiveRasterizer;
    static constexpr TPropInfo kProperties[] = {
        MemberProperty<R, &R::Steps, &R::SetSteps>(u"Steps", tkInteger),
        MemberProperty<R, &R::UpdateRows, &R::SetUpdateRows>(u"UpdateRows", tkEnumeration)};
    return kProperties;
}

void TProgressiveRasterizer::DoRasterize(TBitmap32& Dst, const TRect& Area) {
    // Read before BeginUpdate below, which would make the count non-zero.
    const bool report = Dst.UpdateCount() == 0 && bool(Dst.OnAreaChanged);
    auto changed = [&](const TRect& R) {
        if (report) Dst.OnAreaChanged(&Dst, R, AREAINFO_RECT);
    };
    const int L = Area.Left, T = Area.Top, R = Area.Right, B = Area.Bottom;
    auto fill = [&](int x, int y, int x2, int y2) { Dst.FillRect(x, y, x2, y2, Sample(x, y)); };
    Dst.BeginUpdate();
    try {
        int k = std::clamp(FSteps, 0, 30);
        int s = 1 << k;
        for (int y = T; y < B; y += s) {
            int y2 = std::min(y + s, B);
            int x = L;
            // Stops before the last cell, whole or partial, which is then drawn up to R. Width 40
            // with s = 16 fills 0..15 and 16..31 here and 32..39 after the loop.
            for (; x < R - s; x += s)
                fill(x, y, x + s, y2);
            fill(x, y, R, y2);
            if (FUpdateRows) changed({L, y, R, y2});
        }
        if (!FUpdateRows) changed(Area);
        while (s > 1) {
            --k;
            s /= 2;
            // nx is the last whole cell of a band, later stretched to the right edge, while ny
            // lets in a partial band at the bottom. Width 44 with s = 8 gives nx = 4, and that
            // cell covers 32..43.
            const int nx = Area.Width() / s - 1, ny = Area.Height() / s;
            for (int j = 0; j <= ny; ++j) {
                int y = j * s + T;
                // The band below the last whole one is empty when the
                // height is a multiple of the cell.
                if (y >= B) break;
                int y2 = std::min(y + s, B);
                // In an even band the even cells start where a cell of the previous pass started,
                // so their sample is already in place and only the odd ones are filled. An odd
                // band starts on a new row and needs all its cells.
                for (int i = (j & 1) ? 0 : 1; i <= nx; i += (j & 1) ? 1 : 2)
                    fill(i * s + L, y, i * s + L + s, y2);
                // The last cell reaches the right edge; in an area narrower
                // than a cell it is the whole band.
                fill(std::max(nx, 0) * s + L, y, R, y2);
                if (FUpdateRows) changed({L, y, R, y2});
            }
            if (!FUpdateRows) changed(Area);
        }
    } catch (...) {
        // Balances BeginUpdate before the exception travels on.
        Dst.EndUpdate();
        throw;
    }
    Dst.EndUpdate();
}

// --- TTesseralRasterizer ---

namespace {

// The bisection of the tesseral order; Draw(x, y) samples and assigns.
template <class Draw> struct TTesseralSplit {
    TBitmap32& Dst;
    Draw& DrawPixel;

    // Expects the top row and left column of the rectangle to be drawn already. Drawing the middle
    // column from Y + 1 down gives both halves the same property, so a rectangle one pixel wide
    // has nothing left to do. W = 5 splits into halves of 2 and 3.
    void Vertical(int X, int Y, int W, int H) {
        int hw = W / 2;
        if (hw <= 0) return;
        for (int y = Y + 1; y < Y + H; ++y)
            DrawPixel(X + hw, y);
        Dst.Changed({X + hw, Y, X + hw + 1, Y + H});
        Horizontal(X, Y, hw, H);
        Horizontal(X + hw, Y, W - hw, H);
    }

    // The same rule on the other axis: the middle row becomes the top row of the lower half, and a
    // height of 1 ends the recursion.
    void Horizontal(int X, int Y, int W, int H) {
        int hh = H / 2;
        if (hh <= 0) return;
        for (int x = X + 1; x < X + W; ++x)
            DrawPixel(x, Y + hh);
        Dst.Changed({X, Y + hh, X + W, Y + hh + 1});
        Vertical(X, Y, W, hh);
        Vertical(X, Y + hh, W, H - hh);
    }
};

} // namespace

void TTesseralRasterizer::DoRasterize(TBitmap32& Dst, const TRect& Area) {
    auto draw = [&](int x, int y) { AssignColor(*Dst.GetPixelPtr(x, y), Sample(x, y)); };
    const int L = Area.Left, T = Area.Top, w = Area.Width(), h = Area.Height();
    for (int x = L; x < L + w; ++x)
        draw(x, T);
    Dst.Changed({L, T, L + w, T + 1});
    for (int y = T; y < T + h; ++y)
        draw(L, y);
    Dst.Changed({L, T, L + 1, T + h});
    TTesseralSplit<decltype(draw)> split{Dst, draw};
    // The longer side is cut first; a square starts with a row.
    if (h < w)
        split.Vertical(L, T, w, h);
    else
        split.Horizontal(L, T, w, h);
}

// --- TContourRasterizer ---

void TContourRasterizer::DoRasterize(TBitmap32& Dst, const TRect& Area) {
    // Up, right, down, left: adding 1 modulo 4 turns right and adding 3 turns left.
    static constexpr TPoint kStep[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const int w = Area.Width(), h = Area.Height();
    TBooleanMap visited;
    visited.SetSize(w, h);
    visited.Clear(0);
    TColor32 last = 0;
    TRect changed;
    // Samples, assigns and marks the cell (x, y) of the area.
    auto draw = [&](int x, int y) {
        TColor32 c = Sample(Area.Left + x, Area.Top + y);
        AssignColor(*Dst.GetPixelPtr(Area.Left + x, Area.Top + y), c);
        visited.SetValue(x, y, true);
        UnionRect(changed, changed,
                  {Area.Left + x, Area.Top + y, Area.Left + x + 1, Area.Top + y + 1});
        return c;
    };
    int direction = 1;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // A walk ends when it is boxed in, so this scan starts a new one at the next pixel
            // still unvisited.
            if (visited.GetValue(i, j)) continue;
            TPoint p{i, j};
            changed = {Area.Left + i, Area.Top + j, Area.Left + i + 1, Area.Top + j + 1};
            last = draw(i, j);
            for (;;) {
                // Straight on, left, right. Backwards is left out because within a walk that cell
                // has just been visited.
                const int candidates[3] = {direction, (direction + 3) % 4, (direction + 1) % 4};
                int next = -1, best = 0;
                for (int d : candidates) {
                    TPoint q{p.X + kStep[d].X, p.Y + kStep[d].Y};
                    if (q.X < 0 || q.Y < 0 || q.X >= w || q.Y >= h || visited.GetValue(q.X, q.Y))
                        continue;
                    // Scoring a neighbour also draws it and marks it visited, so those not chosen
                    // are finished too and no walk steps on them again.
                    int score = Intensity(ColorSub(draw(q.X, q.Y), last));
                    EMMS();
                    // Strictly less, so on a tie the earlier candidate wins and the walk prefers
                    // to go straight on.
                    if (next < 0 || score < best) {
                        next = d;
                        best = score;
                    }
                }
                if (next < 0) break;
                direction = next;
                p = {p.X + kStep[direction].X, p.Y + kStep[direction].Y};
                last = Dst.GetPixel(Area.Left + p.X, Area.Top + p.Y);
            }
            Dst.Changed(changed);
        }
}

// --- TMultithreadedRegularRasterizer ---

void TMultithreadedRegularRasterizer::DoRasterize(TBitmap32& Dst, const TRect& Area) {
    // One before the first row, because ++row returns the new value; each increment hands a row to
    // one worker only.
    std::atomic<int> row{Area.Top - 1};
    std::mutex failureLock;
    std::exception_ptr failure;
    auto work = [&] {
        try {
            for (int y = ++row; y < Area.Bottom; y = ++row) {
                TColor32* p = Dst.GetPixelPtr(Area.Left, y);
                for (int x = Area.Left; x < Area.Right; ++x)
                    AssignColor(*p++, Sample(x, y));
            }
        } catch (...) {
            std::lock_guard<std::mutex> guard(failureLock);
            if (!failure) failure = std::current_exception();
            // Puts the next ++row of the other workers past the bottom, so they stop after the row
            // they are on.
            row = Area.Bottom;
        }
    };
    std::vector<std::thread> workers;
    // Caught here so that the threads already running are still joined: destroying a joinable
    // std::thread terminates the program.
    try {
        for (int i = 0; i < std::max(1, NumberOfProcessors); ++i)
            workers.emplace_back(work);
    } catch (...) {
        // A thread that could not be started: the ones running finish the
        // rows.
        if (workers.empty()) failure = std::current_exception();
    }
    for (std::thread& t : workers)
        t.join();
    // Reported from the calling thread, and also after a failure, since some rows may have been
    // written by then.
    Dst.Changed(Area);
    if (failure) std::rethrow_exception(failure);
}
