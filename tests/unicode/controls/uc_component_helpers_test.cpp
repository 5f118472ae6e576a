// Helpers attached to components, the sorted search, the text buffers and
// the COM class check.
#include "unicode/controls/uc_component_helpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "unicode/text/uc_exceptions.h"

namespace {

TEST(WideComponentHelper, FoundForItsComponentAndGoneWithIt) {
    // Declared first and so destroyed last: helpers that go with their components must still find
    // the list to leave it.
    TWideComponentHelperList list;
    auto first = std::make_unique<TComponent>(nullptr);
    TComponent second(nullptr);
    TComponent third(nullptr);
    // A helper enters the list in its constructor, and the test keeps no ownership of it.
    auto* helper1 = new TWideComponentHelper(first.get(), list);
    auto* helper2 = new TWideComponentHelper(&second, list);
    EXPECT_EQ(FindWideComponentHelper(list, first.get()), helper1);
    EXPECT_EQ(FindWideComponentHelper(list, &second), helper2);
    EXPECT_EQ(FindWideComponentHelper(list, &third), nullptr);
    first.reset(); // its helper frees itself and leaves the list
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(FindWideComponentHelper(list, &second), helper2);
    // Without a list to enter, the constructor refuses the component.
    EXPECT_THROW(TWideComponentHelper{&third}, EUcInternalError);
    new TWideComponentHelper(&third, list); // freed by the list
}

TEST(FindSortedListByTarget, FoundPlaceOrInsertionPlace) {
    // Negative, zero or positive as the entry lies before, at or after the target; the list must
    // be sorted by the same order.
    const auto compare = [](int entry, int target) { return entry < target ? -1 : entry > target; };
    const std::vector<int> sorted{10, 20, 20, 30};
    const struct {
        int Target;
        bool Found;
        // With equal entries the first one counts, so 20 gives 1 and not 2. A missing target gives
        // the place that keeps the order: 15 goes to 1, and 35 to 4, the end.
        int Index;
    } cases[] = {{5, false, 0}, {10, true, 0}, {15, false, 1},
                 {20, true, 1}, {30, true, 3}, {35, false, 4}};
    for (const auto& c : cases) {
        int index = -1;
        EXPECT_EQ(FindSortedListByTarget(sorted, compare, c.Target, index), c.Found) << c.Target;
        EXPECT_EQ(index, c.Index) << c.Target;
    }
    int index = -1;
    EXPECT_FALSE(FindSortedListByTarget(std::vector<int>{}, compare, 7, index));
    EXPECT_EQ(index, 0);
}

TEST(BufferedStrings, GrowAndClearKeepingTheirCapacity) {
    TBufferedWideString wide;
    for (int i = 0; i < 40; ++i)
        wide.AddChar(u'é');
    EXPECT_EQ(wide.Capacity(), 64); // 32, then 32 more
    wide.Clear();
    wide.AddString(u"Zoë");
    EXPECT_EQ(wide.Value(), u"Zoë");
    EXPECT_EQ(wide.Capacity(), 64);
    const char16_t buffer[] = u"ab\0cd";
    // Copying stops at the NUL although 5 units are offered, so only "ab" is added; the next call
    // takes just one unit of its three.
    wide.AddBuffer(buffer, 5);
    wide.AddBuffer(u"xyz", 1);
    wide.AddString(u"");
    EXPECT_EQ(wide.Value(), u"Zoëabx");
    EXPECT_EQ(wide.BuffPtr()[6], u'\0');
    // 6 units and 600 more make 606. The capacity doubles from 64 to 128, 256 and 512, then grows
    // by 256 to 768.
    for (int i = 0; i < 600; ++i)
        wide.AddChar(u'-');
    EXPECT_EQ(wide.Capacity(), 64 + 64 + 128 + 256 + 256); // the steps stop at 256

    TBufferedAnsiString ansi;
    ansi.AddString("départ"); // 7 bytes: a step of 8
    EXPECT_EQ(ansi.Capacity(), 8);
    // 7 + 20 = 27 bytes are needed, and 8 + 3 * 8 = 32 is the first capacity that holds them.
    ansi.AddString(std::string(20, 'x')); // half of 8 is below 8: steps of 8, 3 of them
    EXPECT_EQ(ansi.Capacity(), 32);
    EXPECT_EQ(ansi.Value(), "départ" + std::string(20, 'x'));
    ansi.Clear();
    ansi.AddChar('a');
    ansi.AddBuffer("bc\0d", 4);
    EXPECT_EQ(ansi.Value(), "abc");
    EXPECT_EQ(ansi.Capacity(), 32);
}

TEST(ClassIsRegistered, NoClassIsInstalled) {
    EXPECT_FALSE(ClassIsRegistered(TGUID{0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}));
    EXPECT_FALSE(ClassIsRegistered(TGUID{}));
}

} // namespace
