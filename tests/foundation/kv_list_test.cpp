/*
 * Exercises a list with positions from 1 whose constraint flag decides how an index past the end
 * is treated: refused with a message, or tolerated, with writes growing the list. ListOf builds
 * the input, a table runs one operation per row and compares result, message and remaining items.
 * The later tests cover sorting, searching, comparing and copying, where the flag follows rules of
 * its own.
 */
#include "foundation/kv_list.h"

#include <gtest/gtest.h>

#include <functional>

#include "foundation/list_cases.h"
#include "support/message_capture.h"

namespace {

using listcases::Items;
using listcases::None;

// A copy has its constraint flag on: callers set it afterwards.
template <typename T> TKVList2<T> ListOf(const std::vector<T>& items) {
    TKVList2<T> list;
    for (const T& item : items)
        list.Add(item);
    return list;
}

// One operation on a fresh list built from start. The result, the reported text and the items in
// after are checked together, so a refused call must also leave the list as it was.
struct OperationCase {
    const char* name;
    // Governs indexes past the end; an index below 1 is refused by these rows with either setting.
    bool constraint;
    std::vector<int> start;
    std::function<int(TKVIntList&)> operation; // its result, 0 for operations without one
    std::vector<int> after;
    const char16_t* message; // empty when nothing is shown
    int result = 0;
};

// These four texts carry no index or count, unlike those of Get and operator[], which end in a
// pair such as 5/3.
constexpr char16_t kInsert[] = u"TKVList Error (insert) : index out of range";
constexpr char16_t kSet[] = u"TKVList Error (set) : index out of range";
constexpr char16_t kSwap[] = u"TKVList Error (swap) : index out of range";
constexpr char16_t kDelete[] = u"TKVList Error (delete) : index out of range";

TEST(KVList, OperationsAndTheirMisuse) {
    const std::vector<int> abc{10, 20, 30};
    // With the flag on, Insert accepts count + 1 while Set stops at count. With it off, writes
    // past the end fill the gap with 0: Insert(5, 40) on three items gives 10, 20, 30, 0, 40.
    // Swap(2, 6) first grows the list to six items and then exchanges 20 with the new 0 at
    // position 6, giving 10, 0, 30, 0, 0, 20. Delete past the end changes nothing and says
    // nothing.
    const std::vector<OperationCase> cases{
        {"get", true, abc, [](TKVIntList& l) { return l.Get(2); }, abc, u"", 20},
        {"get 0", true, abc, [](TKVIntList& l) { return l.Get(0); }, abc,
         u"TKVList Error (Get) : index out of range 0/3"},
        {"get 0, flag off", false, abc, [](TKVIntList& l) { return l.Get(0); }, abc,
         u"TKVList Error (Get) : index out of range 0/3"},
        {"get -2", true, abc, [](TKVIntList& l) { return l.Get(-2); }, abc,
         u"TKVList Error (Get) : index out of range -2/3"},
        {"get past end", true, abc, [](TKVIntList& l) { return l.Get(5); }, abc,
         u"TKVList Error (Get) : index out of range5/3"},
        {"get past end, flag off", false, abc, [](TKVIntList& l) { return l.Get(5); }, abc, u""},
        {"get on empty",
         true,
         {},
         [](TKVIntList& l) { return l.Get(1); },
         {},
         u"TKVList Error (Get) : index out of range1/0"},
        {"[] 0, flag off", false, abc, [](TKVIntList& l) { return l[0]; }, abc,
         u"TKVList Error (operator[]) : index out of range 0/3"},
        {"[] past end", true, abc, [](TKVIntList& l) { return l[4]; }, abc,
         u"TKVList Error (operator[]) : index out of range4/3"},
        {"add, flag on",
         true,
         abc,
         [](TKVIntList& l) { return None([&] { l.Add(40); }); },
         {10, 20, 30, 40},
         u""},
        {"insert first",
         true,
         abc,
         [](TKVIntList& l) { return None([&] { l.Insert(1, 5); }); },
         {5, 10, 20, 30},
         u""},
        {"insert at count+1",
         true,
         abc,
         [](TKVIntList& l) { return None([&] { l.Insert(4, 40); }); },
         {10, 20, 30, 40},
         u""},
        {"insert at count+2", true, abc,
         [](TKVIntList& l) { return None([&] { l.Insert(5, 40); }); }, abc, kInsert},
        {"insert 0, flag off", false, abc,
         [](TKVIntList& l) { return None([&] { l.Insert(0, 40); }); }, abc, kInsert},
        {"insert past end, flag off",
         false,
         abc,
         [](TKVIntList& l) { return None([&] { l.Insert(5, 40); }); },
         {10, 20, 30, 0, 40},
         u""},
        {"insert 5 on empty, flag off",
         false,
         {},
         [](TKVIntList& l) { return None([&] { l.Insert(5, 7); }); },
         {0, 0, 0, 0, 7},
         u""},
        {"set",
         true,
         abc,
         [](TKVIntList& l) { return None([&] { l.Set(2, 7); }); },
         {10, 7, 30},
         u""},
        {"set count+1", true, abc, [](TKVIntList& l) { return None([&] { l.Set(4, 7); }); }, abc,
         kSet},
        {"set 0, flag off", false, abc, [](TKVIntList& l) { return None([&] { l.Set(0, 7); }); },
         abc, kSet},
        {"set 5 on empty, flag off",
         false,
         {},
         [](TKVIntList& l) { return None([&] { l.Set(5, 7); }); },
         {0, 0, 0, 0, 7},
         u""},
        {"swap",
         true,
         abc,
         [](TKVIntList& l) { return None([&] { l.Swap(1, 3); }); },
         {30, 20, 10},
         u""},
        {"swap with itself", true, abc, [](TKVIntList& l) { return None([&] { l.Swap(2, 2); }); },
         abc, u""},
        {"swap second past end", true, abc,
         [](TKVIntList& l) { return None([&] { l.Swap(1, 4); }); }, abc, kSwap},
        {"swap first past end", true, abc,
         [](TKVIntList& l) { return None([&] { l.Swap(4, 1); }); }, abc, kSwap},
        {"swap 0, flag off", false, abc, [](TKVIntList& l) { return None([&] { l.Swap(0, 1); }); },
         abc, kSwap},
        {"swap past end, flag off",
         false,
         abc,
         [](TKVIntList& l) { return None([&] { l.Swap(2, 6); }); },
         {10, 0, 30, 0, 0, 20},
         u""},
        {"delete",
         true,
         abc,
         [](TKVIntList& l) { return None([&] { l.Delete(1); }); },
         {20, 30},
         u""},
        {"delete the only item",
         true,
         {4},
         [](TKVIntList& l) { return None([&] { l.Delete(1); }); },
         {},
         u""},
        {"delete past end", true, abc, [](TKVIntList& l) { return None([&] { l.Delete(4); }); },
         abc, kDelete},
        {"delete 0, flag off", false, abc, [](TKVIntList& l) { return None([&] { l.Delete(0); }); },
         abc, kDelete},
        {"delete past end, flag off", false, abc,
         [](TKVIntList& l) { return None([&] { l.Delete(7); }); }, abc, u""},
    };
    testsupport::MessageCapture messages;
    for (const OperationCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKVIntList list = ListOf(c.start);
        // Has to follow the building of the list, and is set for both values so that a row does
        // not rest on the default.
        list.SetConstraintSize(c.constraint);
        EXPECT_EQ(c.operation(list), c.result);
        // Taken after the operation has run; it also empties the capture, so a message cannot leak
        // into the next row.
        EXPECT_EQ(messages.Take(), c.message);
        EXPECT_EQ(Items(list), c.after);
    }
}

// Orders by key only, so equal keys show whether a sort keeps their order.
struct Tagged {
    int key = 0;
    char tag = 0;
    // Leaves the tag out, which makes {2, 'a'} and {2, 'c'} equivalent for a sort.
    bool operator<(const Tagged& other) const { return key < other.key; }
    // Compares the tag as well, so an expected vector fails when two equal keys have changed
    // places.
    bool operator==(const Tagged&) const = default;
};

TEST(KVList, SortsAreStableAndOrdinal) {
    TKVIntList ints = ListOf<int>({3, 1, 2, -5});
    ints.SortAscending();
    EXPECT_EQ(Items(ints), (std::vector<int>{-5, 1, 2, 3}));
    ints.SortDescending();
    EXPECT_EQ(Items(ints), (std::vector<int>{3, 2, 1, -5}));

    TKVWideStringList wide = ListOf<WideString>({u"b", u"a", u"B", u"ab", u"\u00e9", u""});
    wide.SortAscending();
    EXPECT_EQ(Items(wide), (std::vector<WideString>{u"", u"B", u"a", u"ab", u"b", u"\u00e9"}));

    TKVAnsiStringList ansi = ListOf<AnsiString>({"\xe9", "b", "abc", "B", "ab"});
    ansi.SortAscending();
    // Byte 0xE9 must come last, so bytes count as unsigned; as a signed char it would be negative
    // and come first.
    EXPECT_EQ(Items(ansi), (std::vector<AnsiString>{"B", "ab", "abc", "b", "\xe9"}));

    TKVList2<Tagged> tagged = ListOf<Tagged>({{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}});
    tagged.SortAscending();
    EXPECT_EQ(Items(tagged), (std::vector<Tagged>{{1, 'b'}, {1, 'd'}, {2, 'a'}, {2, 'c'}}));
    tagged.SortDescending();
    // Starts from the ascending order 1b, 1d, 2a, 2c. Simply reversing that would give 2c before
    // 2a and break the stability checked here.
    EXPECT_EQ(Items(tagged), (std::vector<Tagged>{{2, 'a'}, {2, 'c'}, {1, 'b'}, {1, 'd'}}));

    // Elements of one array have a defined address order, which the pointer sort relies on; their
    // values are not read.
    int objects[3];
    TKVList2<int*> pointers = ListOf<int*>({&objects[2], &objects[0], &objects[1]});
    pointers.SortAscending();
    EXPECT_EQ(Items(pointers), (std::vector<int*>{&objects[0], &objects[1], &objects[2]}));
}

TEST(KVList, FindAndFindLast) {
    const TKVIntList list = ListOf<int>({7, 3, 7, 9});
    EXPECT_EQ(list.Find(7, 0), 1);
    // A start below 1 searches from the first item.
    EXPECT_EQ(list.Find(7, -3), 1);
    // The start position is included in the search but the 7 at position 1 lies before it, so the
    // second 7 at position 3 is found.
    EXPECT_EQ(list.Find(7, 2), 3);
    EXPECT_EQ(list.Find(9, 4), 4);
    // Five is one past the last item; a start beyond the end yields 0, the same answer as for an
    // absent value.
    EXPECT_EQ(list.Find(9, 5), 0);
    EXPECT_EQ(list.Find(9, 9), 0);
    EXPECT_EQ(list.Find(0, 1), 0); // the placeholder is never examined
    EXPECT_EQ(list.FindLast(7), 3);
    EXPECT_EQ(list.FindLast(4), 0);

    const TKVWideStringList texts = ListOf<WideString>({u"x", u""});
    // An empty text is an ordinary item and can be found like any other.
    EXPECT_EQ(texts.Find(u"", 1), 2);
    EXPECT_TRUE(texts == ListOf<WideString>({u"x", u""}));
}

TEST(KVList, ComparisonsLookAtCountsOrItems) {
    const TKVIntList one = ListOf<int>({9});
    const TKVIntList two = ListOf<int>({1, 2});
    const TKVIntList otherTwo = ListOf<int>({2, 1});
    EXPECT_TRUE(one < two);
    EXPECT_TRUE(two > one);
    // Less and greater compare only the counts. Both lists hold two items, so neither is less or
    // greater although they differ; the absence of both must not be taken for equality, which
    // compares item by item in order.
    EXPECT_FALSE(two < otherTwo);
    EXPECT_FALSE(two > otherTwo);
    EXPECT_TRUE(two != otherTwo);
    EXPECT_TRUE(two == ListOf<int>({1, 2}));
    EXPECT_FALSE(two == ListOf<int>({1, 2, 3}));

    int a = 0, b = 0;
    EXPECT_TRUE(ListOf<int*>({&a, &b}) == ListOf<int*>({&a, &b}));
    // Both ints hold 0, so comparing what the pointers point at would wrongly report equality; the
    // pointers themselves are compared.
    EXPECT_FALSE(ListOf<int*>({&a, &b}) == ListOf<int*>({&b, &a}));
}

TEST(KVList, CopiesTakeItemsButNotTheConstraintFlag) {
    testsupport::MessageCapture messages;
    TKVIntList loose = ListOf<int>({1, 2});
    loose.SetConstraintSize(false);

    TKVIntList copied(loose);
    EXPECT_EQ(Items(copied), (std::vector<int>{1, 2}));
    // Called for its message: the copy constructor starts with the flag on even though the source
    // has it off.
    copied.Get(3);
    EXPECT_EQ(messages.Take(), u"TKVList Error (Get) : index out of range3/2");

    TKVIntList strict = ListOf<int>({5, 6, 7});
    // Assignment replaces the items but leaves the target's own flag alone, so loose stays
    // tolerant after taking the items of a strict list.
    loose = strict;
    EXPECT_EQ(Items(loose), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(loose.Get(9), 0);
    EXPECT_EQ(messages.Take(), u""); // still off

    TKVIntList& alias = strict;
    // A reference to the same list makes the next line a self-assignment, which must keep the
    // three items.
    strict = alias;
    EXPECT_EQ(Items(strict), (std::vector<int>{5, 6, 7}));

    loose.Clear();
    EXPECT_EQ(loose.Count(), 0);
    // Writing at position 2 of an empty list grows it, filling position 1 with 0; with the flag on
    // this would be refused.
    loose.Set(2, 4); // the flag survives Clear
    EXPECT_EQ(Items(loose), (std::vector<int>{0, 4}));
    EXPECT_EQ(messages.Take(), u"");
}

} // namespace
