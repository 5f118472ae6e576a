/*
 * Checks the filter kernels: their values at chosen positions, their setters, the copying of their
 * properties and the registry of kernel classes. Tables hold factory functions rather than
 * objects, so each check starts from a new kernel with its default properties. Change reports are
 * counted by an observer that several kernels share, so its count runs on from one kernel to the
 * next. The registry is one shared list, and the test that adds to it takes its entries out again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/rtl/utf.h"
#include "raster/kernels.h"

namespace {

using TMake = std::function<std::unique_ptr<TCustomKernel>()>;
// Gives a factory for K that hands the kernel over as a pointer to its base class, so that
// different classes fit in one table.
template <class K> TMake MakeKernel() {
    return [] { return std::make_unique<K>(); };
}

// The expected values hold for default properties. At whole positions the Mitchell weights add up
// to 8/9 + 2 * 1/18 = 1 and the spline weights to 2/3 + 2 * 1/6 = 1, though neither kernel is 1 at
// zero.
TEST(RasterKernels, FilterValues) {
    struct Case {
        const char* name;
        TMake make;
        float x, expected;
    } cases[] = {
        {"box", MakeKernel<TBoxKernel>(), 0.5f, 1},
        {"box", MakeKernel<TBoxKernel>(), -0.5f, 1},
        {"box", MakeKernel<TBoxKernel>(), 0.51f, 0},
        {"linear", MakeKernel<TLinearKernel>(), 0, 1},
        {"linear", MakeKernel<TLinearKernel>(), 0.25f, 0.75f},
        {"linear", MakeKernel<TLinearKernel>(), -1, 0},
        {"linear", MakeKernel<TLinearKernel>(), 1, 0},
        {"cosine", MakeKernel<TCosineKernel>(), 0, 1},
        {"cosine", MakeKernel<TCosineKernel>(), 1, 0},
        {"cubic", MakeKernel<TCubicKernel>(), 0, 1},
        {"cubic", MakeKernel<TCubicKernel>(), 1, 0},
        {"cubic", MakeKernel<TCubicKernel>(), 2, 0},
        {"cubic", MakeKernel<TCubicKernel>(), 1.5f, -0.0625f},
        {"mitchell", MakeKernel<TMitchellKernel>(), 0, 8.0f / 9.0f},
        {"mitchell", MakeKernel<TMitchellKernel>(), 1, 1.0f / 18.0f},
        {"mitchell", MakeKernel<TMitchellKernel>(), 2, 0},
        {"spline", MakeKernel<TSplineKernel>(), 0, 2.0f / 3.0f},
        {"spline", MakeKernel<TSplineKernel>(), 1, 1.0f / 6.0f},
        {"hermite", MakeKernel<THermiteKernel>(), 0, 1},
        {"hermite", MakeKernel<THermiteKernel>(), 0.5f, 0.5625f},
        {"hermite", MakeKernel<THermiteKernel>(), -0.5f, 0.5625f},
        {"hermite", MakeKernel<THermiteKernel>(), 1, 0},
        {"hermite", MakeKernel<THermiteKernel>(), -1, 0},
        {"hermite", MakeKernel<THermiteKernel>(), 2, 0},
        {"sinsh", MakeKernel<TSinshKernel>(), 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.make()->Filter(c.x), c.expected, 1e-6) << c.name << " at " << c.x;
}

TEST(RasterKernels, WindowedSincsAreOneAtZeroAndZeroFromTheirWidth) {
    for (const TMake& make :
         {MakeKernel<TLanczosKernel>(), MakeKernel<TGaussianKernel>(),
          MakeKernel<TBlackmanKernel>(), MakeKernel<THannKernel>(), MakeKernel<THammingKernel>()}) {
        std::unique_ptr<TCustomKernel> k = make();
        SCOPED_TRACE(rtl::Utf16ToUtf8(k->ClassName()));
        EXPECT_EQ(k->GetWidth(), 3.0f);
        // The Blackman window's three float terms add up to one ulp over 1.
        EXPECT_NEAR(k->Filter(0), 1.0f, 1e-6);
        for (float x : {3.0f, -3.0f, 3.5f, 100.0f})
            EXPECT_EQ(k->Filter(x), 0.0f) << x;
        // 2.5 lies inside the width and between the whole numbers where a sinc is zero, so the
        // cut-off must not reach it.
        EXPECT_NE(k->Filter(2.5f), 0.0f);
        EXPECT_TRUE(k->RangeCheck());
    }
    EXPECT_FALSE(TBoxKernel().RangeCheck());
    EXPECT_FALSE(TLinearKernel().RangeCheck());
    EXPECT_FALSE(TCosineKernel().RangeCheck());
}

struct Observer : TNotifiablePersistent {
    int changes = 0;
    void Changed() override { ++changes; }
};

TEST(RasterKernels, SettersCapRefuseAndReportOnlyChanges) {
    // Declared before the kernels, so it is destroyed after them and their pointer to it stays
    // valid.
    Observer o;
    TLanczosKernel lanczos;
    lanczos.SetObserver(&o);
    lanczos.SetWidth(10);
    EXPECT_EQ(lanczos.GetWidth(), 4.0f);
    // The stored width is already 4, capped from 10, so this is no change and the count stays at
    // 1.
    lanczos.SetWidth(4);
    EXPECT_EQ(o.changes, 1);

    TGaussianKernel gauss;
    gauss.SetObserver(&o);
    EXPECT_EQ(gauss.Sigma(), 1.33f);
    // Zero is refused: the old value stays and nothing is reported.
    gauss.SetSigma(0);
    EXPECT_EQ(gauss.Sigma(), 1.33f);
    EXPECT_EQ(o.changes, 1);

    // The resamplers weigh taps -4 to 4 only: the sinsh width is capped too.
    TSinshKernel sinsh;
    sinsh.SetObserver(&o);
    sinsh.SetWidth(5);
    EXPECT_EQ(sinsh.GetWidth(), 4.0f);
    sinsh.SetCoeff(0);
    EXPECT_EQ(sinsh.Coeff(), 0.5f);
    // Only the width change was counted; the refused coefficient was not.
    EXPECT_EQ(o.changes, 2);

    TCubicKernel cubic;
    cubic.SetObserver(&o);
    // This is the coefficient the kernel already has, so nothing is reported.
    cubic.SetCoeff(-0.5f);
    EXPECT_EQ(o.changes, 2);
    cubic.SetCoeff(-1);
    EXPECT_EQ(o.changes, 3);
    // Doubling the coefficient doubles the value: -0.0625 at -0.5 becomes -0.125 at -1.
    EXPECT_FLOAT_EQ(cubic.Filter(1.5f), -0.125f);
}

TEST(RasterKernels, AssignCopiesPublishedProperties) {
    TGaussianKernel a, b;
    a.SetWidth(2);
    a.SetSigma(0.5f);
    b.Assign(&a);
    EXPECT_EQ(b.GetWidth(), 2.0f);
    EXPECT_EQ(b.Sigma(), 0.5f);
    TBoxKernel box;
    EXPECT_THROW(box.Assign(&a), EPropertyError); // the box has no Width
    b.Assign(&box);                               // a box has nothing to copy
    EXPECT_EQ(b.Sigma(), 0.5f);
}

TEST(RasterKernels, RegistryInOrderListsTwiceAndFindsTheFirst) {
    TClassList& list = KernelList();
    const char16_t* names[] = {u"TBoxKernel",     u"TLinearKernel",   u"TCosineKernel",
                               u"TSplineKernel",  u"TCubicKernel",    u"TMitchellKernel",
                               u"TLanczosKernel", u"TGaussianKernel", u"TBlackmanKernel",
                               u"THannKernel",    u"THammingKernel",  u"TSinshKernel",
                               u"THermiteKernel"};
    // More kernels may be registered after these, so only the first 13 places are fixed.
    ASSERT_GE(list.Count(), 13);
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(list.GetItems(i)->ClassName(), names[i]);
    std::unique_ptr<TCustomKernel> made(
        static_cast<const TKernelClass*>(list.Find(u"THermiteKernel"))->Create());
    EXPECT_EQ(made->ClassName(), u"THermiteKernel");

    // Bears the box's name but creates a linear kernel, so a lookup by name shows which entry
    // wins. It is static because the list keeps its address.
    static constexpr TKernelClass kOther(u"TBoxKernel",
                                         []() -> TCustomKernel* { return new TLinearKernel; });
    int count = list.Count();
    RegisterKernel(&kOther);
    RegisterKernel(&kOther);
    EXPECT_EQ(list.Count(), count + 2);
    EXPECT_EQ(list.GetItems(count), &kOther);
    EXPECT_EQ(list.GetItems(count + 1), &kOther);
    // The earlier entry of that name is found; later ones do not replace it.
    EXPECT_EQ(list.Find(u"TBoxKernel"), KernelClassOf<TBoxKernel>());
    // The higher index goes first, because deleting the lower one would shift the other entry
    // down.
    list.Delete(count + 1);
    list.Delete(count);
}

} // namespace
