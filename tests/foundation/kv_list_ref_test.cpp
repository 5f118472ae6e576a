/*
 * Drives a list of key and value pairs, addressed by positions from 1, through sorting, a table of
 * single operations and assignment. Sample builds the starting list, Keys reads the resulting
 * order back, and a message capture collects what a refused call reports. Each table row gets a
 * fresh list, but the capture is shared, so its text is taken once per row.
 */
#include "foundation/kv_list_ref.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/list_cases.h"
#include "support/message_capture.h"

namespace {

using listcases::None;

using TKVIntListRef = TKVListRef<int, int>;

// Stays within 1 to Count, so reading the list back adds no range message of its own.
std::vector<int> Keys(const TKVIntListRef& list) {
    std::vector<int> keys;
    for (int i = 1; i <= list.Count(); ++i)
        keys.push_back(list.GetKey(i));
    return keys;
}

// Keys 4, 7, 2 with values 10, 5, 10.
TKVIntListRef Sample() {
    TKVIntListRef list;
    list.Add(4, 10);
    list.Add(7, 5);
    list.Add(2, 10);
    return list;
}

TEST(KVListRef, SortsKeysByTheirValuesStably) {
    TKVIntListRef list = Sample();
    list.SortAscending();
    // Key 7 has the lowest value, 5; keys 4 and 2 tie at 10 and stay in the order they were added.
    EXPECT_EQ(Keys(list), (std::vector<int>{7, 4, 2}));
    EXPECT_EQ(list.FindLast(4), 2);
    EXPECT_EQ(list.GetValue(1), 5);

    TKVIntListRef descending = Sample();
    descending.SortDescending();
    // The tie 4, 2 keeps its order here too, so this is not the ascending result reversed.
    EXPECT_EQ(Keys(descending), (std::vector<int>{4, 2, 7}));

    TKVIntListRef signedValues;
    signedValues.Add(1, 3);
    signedValues.Add(2, -1);
    signedValues.SortAscending();
    EXPECT_EQ(Keys(signedValues), (std::vector<int>{2, 1}));
}

struct RefCase {
    const char* name;
    std::function<int(TKVIntListRef&)> operation;
    std::vector<int> keys;
    // Compared exactly, down to the blank that stands before index 0 and is absent before an index
    // past the end.
    const char16_t* message;
    int result = 0;
};

TEST(KVListRef, OperationsAndTheirMisuse) {
    const std::vector<int> keys{4, 7, 2};
    constexpr char16_t kSwap[] = u"TKVListRef Error (swap) : index out of range";
    constexpr char16_t kDelete[] = u"TKVList Error (delete) : index out of range";
    const std::vector<RefCase> cases{
        {"add present",
         [](TKVIntListRef& l) {
             l.Add(4, 1);
             // Still 10: the refused Add must not overwrite the value with 1.
             return l.GetValueOf(4);
         },
         keys, u"TKVListRef Error (Add) : constraint violation", 10},
        {"set value",
         [](TKVIntListRef& l) {
             l.SetValue(7, 3);
             return l.GetValue(2);
         },
         keys, u"", 3},
        {"set value of an absent key",
         [](TKVIntListRef& l) {
             l.SetValue(9, 3);
             // Both terms are 0 only if setting an absent key stores nothing; the call is also
             // silent.
             return l.Contains(9) + l.GetValueOf(9);
         },
         keys, u""},
        {"swap",
         [](TKVIntListRef& l) {
             l.Swap(1, 3);
             return l.GetValue(1);
         },
         {2, 7, 4},
         u"",
         10},
        {"swap past end", [](TKVIntListRef& l) { return None([&] { l.Swap(1, 4); }); }, keys,
         kSwap},
        {"swap 0", [](TKVIntListRef& l) { return None([&] { l.Swap(0, 2); }); }, keys, kSwap},
        {"delete",
         [](TKVIntListRef& l) {
             l.Delete(2);
             // Adds up to 0 only when neither the value 5 nor the position 2 of key 7 can still be
             // found.
             return l.GetValueOf(7) + l.FindLast(7);
         },
         {4, 2},
         u""},
        {"delete 0", [](TKVIntListRef& l) { return None([&] { l.Delete(0); }); }, keys, kDelete},
        {"delete past end", [](TKVIntListRef& l) { return None([&] { l.Delete(4); }); }, keys,
         kDelete},
        {"get key 0", [](TKVIntListRef& l) { return l.GetKey(0); }, keys,
         u"TKVListRef Error (Get) : index out of range 0/3"},
        {"get key past end", [](TKVIntListRef& l) { return l.GetKey(5); }, keys,
         u"TKVListRef Error (Get) : index out of range5/3"},
        {"get value past end", [](TKVIntListRef& l) { return l.GetValue(4); }, keys,
         u"TKVListRef Error (Get) : index out of range4/3"},
        {"get key after clear",
         [](TKVIntListRef& l) {
             l.Clear();
             return l.GetKey(1);
         },
         {},
         u"TKVListRef Error (Get) : index out of range1/0"},
        {"find last absent", [](TKVIntListRef& l) { return l.FindLast(9); }, keys, u""},
        {"0 is an ordinary key",
         [](TKVIntListRef& l) {
             const bool before = l.Contains(0);
             l.Add(0, 5);
             // Key 0 lands at position 4 with value 5, hence 4 * 10 + 5 = 45; -1 would mean it was
             // found before being added.
             return before ? -1 : l.FindLast(0) * 10 + l.GetValue(4);
         },
         {4, 7, 2, 0},
         u"",
         45},
    };
    testsupport::MessageCapture messages;
    for (const RefCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKVIntListRef list = Sample();
        EXPECT_EQ(c.operation(list), c.result);
        EXPECT_EQ(messages.Take(), c.message);
        EXPECT_EQ(Keys(list), c.keys);
    }
}

TEST(KVListRef, AssignmentCopiesKeysAndValues) {
    TKVIntListRef copy;
    copy.Add(1, 1);
    copy = Sample();
    EXPECT_EQ(Keys(copy), (std::vector<int>{4, 7, 2}));
    EXPECT_EQ(copy.GetValueOf(7), 5);
    EXPECT_FALSE(copy.Contains(1));
    TKVIntListRef& alias = copy;
    // Assigns the list to itself; emptying the target before reading the source would lose all
    // three keys.
    copy = alias;
    EXPECT_EQ(Keys(copy), (std::vector<int>{4, 7, 2}));
}

} // namespace
