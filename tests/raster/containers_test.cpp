/*
 * Checks the raster containers and the copying of published properties between objects. The
 * pointer map tests choose key addresses so that the bucket is known in advance: bits 8 to 15 of
 * the address select it. The rectangle and class lists are driven through adding, inserting,
 * moving and removing while the returned indexes, and for rectangles the capacities, are compared.
 * SmartAssign runs on a small sample class whose property table supplies getters and setters, and
 * the last test assigns one real resampler to another.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"
#include "raster/class_list.h"
#include "raster/linear_resampler.h"
#include "raster/pointer_map.h"
#include "raster/published.h"
#include "raster/rect_list.h"

namespace {

// Keys at chosen addresses: the map never reads what they point to.
void* Key(uintptr_t Address) {
    return reinterpret_cast<void*>(Address); // NOLINT(performance-no-int-to-ptr)
}

TEST(RasterPointerMap, KeysOfOneBucketAreToldApart) {
    TPointerMap m;
    int a = 1, b = 2;
    bool isNew = false;
    void** slot = m.Add(Key(0x1200), &a, isNew);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(*slot, &a);
    m.Add(Key(0xAB12FF), &b);  // bucket 0x12 as well
    m.Add(nullptr, &b, isNew); // the null key: bucket 0
    EXPECT_TRUE(isNew);
    EXPECT_EQ(m.Bucket(0x12).Count, 2);
    EXPECT_EQ(m.Bucket(0).Count, 1);
    EXPECT_EQ(m.Count(), 3);
    // Adding a key that is present returns the slot of the stored entry and ignores the new data,
    // so a caller replaces the data only by writing through that slot.
    slot = m.Add(Key(0x1200), &b, isNew); // present: the data stays
    EXPECT_FALSE(isNew);
    EXPECT_EQ(m.GetData(Key(0x1200)), &a);
    *slot = &b;
    EXPECT_EQ(m.GetData(Key(0x1200)), &b);
    EXPECT_EQ(m.GetData(Key(0xAB12FF)), &b);
    EXPECT_EQ(m.GetData(nullptr), &b);
    void** found = nullptr;
    EXPECT_TRUE(m.Find(Key(0xAB12FF), found));
    EXPECT_FALSE(m.Contains(Key(0x1201)));
    // A failed Exists still works out the bucket: 0x3400 gives 0x34. Starting from -1 shows that
    // the call wrote it, while the item index of a miss is -1.
    int bucket = -1, item = -1;
    EXPECT_FALSE(m.Exists(Key(0x3400), bucket, item));
    EXPECT_EQ(bucket, 0x34);
    EXPECT_EQ(item, -1);
}

TEST(RasterPointerMap, MissingKeysRaiseOnlyWhereTheyMust) {
    TPointerMap m;
    int a = 1;
    m.Add(Key(0x10), &a);
    try {
        m.GetData(Key(0xBEEF));
        FAIL() << "no exception";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), u"Elément non trouvé ($0BEEF)");
    }
    // SetData needs an existing entry: an unknown key raises and nothing is added, so the count
    // stays 1. Remove takes the same miss as normal and returns null.
    EXPECT_THROW(m.SetData(Key(0xBEEF), &a), EListError);
    EXPECT_EQ(m.Count(), 1);
    EXPECT_EQ(m.Remove(Key(0xBEEF)), nullptr);
    EXPECT_EQ(m.Remove(Key(0x10)), &a);
    EXPECT_EQ(m.Count(), 0);
}

TEST(RasterPointerMap, BucketsGrowByStepsAndFreeWhenEmptied) {
    TPointerMap m;
    std::vector<int> capacities;
    for (uintptr_t i = 0; i < 96; ++i) {
        // The index is placed above bit 15, so the keys differ but share bucket 5.
        m.Add(Key(0x500 + (i << 16)));
        int capacity = int(m.Bucket(5).Items.size());
        if (capacities.empty() || capacities.back() != capacity) capacities.push_back(capacity);
    }
    // Growth depends on the current capacity: 4 more up to 12, then 16 more up to 76, then a
    // quarter, rounded down: 76 + 19 = 95 and 95 + 23 = 118. The 96th entry forces the last step.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95, 118}));
    m.Remove(Key(0x500 + (7u << 16)));
    EXPECT_EQ(m.Bucket(5).Count, 95);
    EXPECT_EQ(m.Bucket(5).Items.size(), 118u); // one of several: storage kept
    // Later entries move down one place after a removal, so the key made from 8 is now at index 7
    // and the order is kept.
    EXPECT_EQ(m.Bucket(5).Items[7].Item, Key(0x500 + (8u << 16)));
    m.Add(Key(0x600));
    m.Remove(Key(0x600));
    EXPECT_TRUE(m.Bucket(6).Items.empty()); // the only one: storage released
    m.Clear();
    EXPECT_EQ(m.Count(), 0);
    EXPECT_TRUE(m.Bucket(5).Items.empty());
}

// A descendant's Delete sees every entry once while the map is cleared.
class CountingMap : public TPointerMap {
public:
    void* Delete(int BucketIndex, int ItemIndex) override {
        ++deletes;
        // The override only counts; the base call is what takes the entry out.
        return TPointerMap::Delete(BucketIndex, ItemIndex);
    }
    int deletes = 0;
};

TEST(RasterPointerMap, IteratorVisitsEveryEntryOnceIncludingBucket255) {
    CountingMap m;
    TPointerMapIterator empty(m);
    EXPECT_FALSE(empty.Next());
    std::map<void*, void*> added;
    // Buckets 0, 255, 255, 0x77, 0x77 and 0x23: both ends of the range, shared buckets and long
    // empty gaps between them. The data is the key plus one, so a key paired with the wrong data
    // shows up in the comparison.
    for (uintptr_t a : {0x0u, 0xFF00u, 0x1FF00u, 0x7700u, 0x7701u, 0x12345u}) {
        m.Add(Key(a), Key(a + 1));
        added[Key(a)] = Key(a + 1);
    }
    std::map<void*, void*> seen;
    std::vector<int> buckets;
    TPointerMapIterator it(m);
    // The iterator starts before the first entry, so Next has to return true before Item and Data
    // are read.
    while (it.Next()) {
        EXPECT_TRUE(seen.emplace(it.Item(), it.Data()).second);
        buckets.push_back(TPointerMap::BucketOf(it.Item()));
    }
    EXPECT_FALSE(it.Next());
    EXPECT_EQ(seen, added);
    EXPECT_TRUE(std::is_sorted(buckets.begin(), buckets.end()));
    EXPECT_EQ(buckets.back(), 255);
    m.Clear();
    EXPECT_EQ(m.deletes, 6);
}

TEST(RasterRectList, GrowsClearsAndKeepsRectanglesByValue) {
    TRectList l;
    std::vector<int> capacities;
    for (int i = 0; i < 200; ++i) {
        l.Add({i, 0, 0, 0});
        if (capacities.empty() || capacities.back() != l.Capacity())
            capacities.push_back(l.Capacity());
    }
    // Steps of 8 up to 16, then of 32 up to 144, then a quarter of the capacity: 144 + 36 = 180
    // and 180 + 45 = 225, which holds the 200 rectangles.
    EXPECT_EQ(capacities, (std::vector<int>{8, 16, 48, 80, 112, 144, 180, 225}));
    EXPECT_EQ(l.Get(200), nullptr);
    EXPECT_EQ(l.Get(-1), nullptr);
    l.Get(3)->Top = 9; // in place
    EXPECT_EQ(*l.Get(3), (TRect{3, 9, 0, 0}));
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
    // Clearing leaves room for 10 rectangles, not zero and not the former 225.
    EXPECT_EQ(l.Capacity(), 10);
    l.Add({1, 1, 1, 1});
    // Raising the count appends zeroed rectangles. Lowering it below drops entries but leaves the
    // capacity alone.
    l.SetCount(3);
    EXPECT_EQ(*l.Get(2), TRect{});
    l.SetCount(1);
    EXPECT_EQ(l.Count(), 1);
    EXPECT_EQ(l.Capacity(), 10);
}

TEST(RasterRectList, EditsByIndexAndByValue) {
    TRectList l;
    TRect a{1, 2, 3, 4}, b{5, 6, 7, 8}, c{9, 9, 9, 9};
    for (const TRect& r : {a, b, a, c})
        l.Add(r);
    EXPECT_EQ(l.IndexOf(a), 0);
    EXPECT_EQ(l.Remove(a), 0); // only the first of the two
    EXPECT_EQ(l.Count(), 3);
    EXPECT_EQ(l.IndexOf(a), 1);
    EXPECT_EQ(l.Remove(TRect{0, 0, 0, 1}), -1);
    l.Insert(0, c); // c b a c
    l.Move(0, 2);   // b a c c
    // Gives a b c c, so deleting index 3 leaves a b c.
    l.Exchange(0, 1);
    l.Delete(3);
    std::vector<TRect> now;
    now.reserve(size_t(l.Count()));
    for (int i = 0; i < l.Count(); ++i)
        now.push_back(*l.Get(i));
    EXPECT_EQ(now, (std::vector<TRect>{a, b, c}));
}

const TMetaClass kAlphaClass(u"TAlpha"), kBetaClass(u"TBeta");

TEST(RasterClassList, FindsByExactNameInListOrder) {
    TClassList l;
    l.Add(&kAlphaClass);
    l.Add(&kBetaClass);
    l.Add(&kAlphaClass);
    EXPECT_EQ(l.Find(u"TBeta"), &kBetaClass);
    EXPECT_EQ(l.Find(u"tbeta"), nullptr);
    EXPECT_EQ(l.Find(u"TBet"), nullptr);
    // Only the first of the two equal entries goes, which leaves TBeta, TAlpha.
    EXPECT_EQ(l.Remove(&kAlphaClass), 0);
    EXPECT_EQ(l.First(), &kBetaClass);
    EXPECT_EQ(l.Last(), &kAlphaClass);
    EXPECT_EQ(l.Extract(&kBetaClass), &kBetaClass);
    EXPECT_EQ(l.Extract(&kBetaClass), nullptr);
    // One entry is left after the extraction, so index 1 is just past the end and raises, where
    // Find and Extract return null for a miss.
    EXPECT_THROW(l.GetItems(1), EListError);
    l.Insert(0, &kBetaClass);
    TStringList names;
    l.GetClassNames(names);
    EXPECT_EQ(names.GetText(), "TBeta\r\nTAlpha\r\n");
}

TEST(RasterClassList, TheResamplerRegistryIsCaseSensitive) {
    EXPECT_EQ(ResamplerList().Find(u"tlinearresampler"), nullptr);
    for (const char16_t* name : {u"TNearestResampler", u"TLinearResampler", u"TDraftResampler"}) {
        ASSERT_NE(ResamplerList().Find(name), nullptr) << rtl::Utf16ToUtf8(name);
        TBitmap32 b;
        b.SetResamplerClassName(name);
        EXPECT_EQ(b.ResamplerClassName(), name);
    }
}

// A published object of the tests: an integer, a text, an object held by a
// class-kind property, and a read-only value.
class TSample : public TPersistent, public TPublished {
public:
    int64_t number = 0;
    WideString text;
    TSample* inner = nullptr;
    void Assign(const TPersistent* Source) override {
        const auto* s = dynamic_cast<const TSample*>(Source);
        // A source of another class is left to the base. Otherwise only the number is copied, not
        // the text or the inner object, and the call is counted so that tests can tell whether
        // Assign ran.
        if (!s) return TPersistent::Assign(Source);
        number = s->number;
        ++assigned;
    }
    int assigned = 0;
    std::span<const TPropInfo> PublishedProperties() const override {
        // Static, because the returned span only refers to the table and must stay valid after the
        // call. Inner has no value getter or setter, just an accessor for the object, and Fixed
        // has no setter, which makes it read-only.
        static constexpr TPropInfo kProperties[] = {
            {u"Number", tkInteger, [](const TPersistent& S) -> TPropValue { return Of(S).number; },
             [](TPersistent& S, const TPropValue& V) { Of(S).number = std::get<int64_t>(V); }},
            {u"Inner", tkClass, nullptr, nullptr,
             [](const TPersistent& S) -> TPersistent* { return Of(S).inner; }},
            {u"Text", tkWString, [](const TPersistent& S) -> TPropValue { return Of(S).text; },
             [](TPersistent& S, const TPropValue& V) { Of(S).text = std::get<WideString>(V); }},
            {u"Fixed", tkInteger, [](const TPersistent&) -> TPropValue { return int64_t{7}; }},
        };
        return kProperties;
    }
    static TSample& Of(const TPersistent& S) {
        // One cast serves getters and setters, hence the const_cast. The setters start from a
        // non-const reference, so they write only to objects that may be changed. An object of
        // another class makes the reference cast throw std::bad_cast.
        return const_cast<TSample&>(dynamic_cast<const TSample&>(S));
    }
};

// Only the number: no published properties.
class TBare : public TPersistent {};

TEST(RasterSmartAssign, CopiesValuesAndObjectContentsSkippingMissingObjects) {
    TSample src, dst, srcInner, dstInner;
    src.number = 5;
    src.text = u"five";
    srcInner.number = 50;
    src.inner = &srcInner;
    // Fixed is also in the table; having no setter, it must be passed over without an error.
    SmartAssign(&src, &dst); // dst holds no object: Inner skipped
    EXPECT_EQ(dst.number, 5);
    EXPECT_EQ(dst.text, u"five");
    EXPECT_EQ(dst.inner, nullptr);
    dst.inner = &dstInner;
    src.inner = nullptr;
    SmartAssign(&src, &dst); // src holds none: skipped
    EXPECT_EQ(dstInner.assigned, 0);
    src.inner = &srcInner;
    SmartAssign(&src, &dst);
    EXPECT_EQ(dst.inner, &dstInner); // the object stays, its content is copied
    EXPECT_EQ(dstInner.number, 50);
    src.number = 6;
    // The set has one bit per property kind. With only the text bit given, the new number 6 is not
    // copied and dst keeps 5.
    SmartAssign(&src, &dst, 1u << tkWString); // kinds outside the set are left
    EXPECT_EQ(dst.number, 5);
}

TEST(RasterSmartAssign, WithoutPublishedPropertiesNothingHappens) {
    TBare bare;
    TSample dst;
    dst.number = 3;
    SmartAssign(&bare, &dst);
    EXPECT_EQ(dst.number, 3);
    TSample src;
    src.number = 4;
    try {
        // A destination lacking the property is an error, unlike a source that publishes nothing.
        // The message names Number, the first entry of the sample's table.
        SmartAssign(&src, &bare);
        FAIL() << "no exception";
    } catch (const EPropertyError& e) {
        EXPECT_EQ(e.Message(), u"La propriété Number n'existe pas");
    }
}

TEST(RasterSmartAssign, ResamplersCopyTheirPublishedProperties) {
    TBitmap32 a, b;
    auto* from = new TLinearResampler(&a);
    auto* to = new TLinearResampler(&b);
    from->SetPixelAccessMode(pamWrap);
    to->Assign(from);
    EXPECT_EQ(to->PixelAccessMode(), pamWrap);
}

} // namespace
