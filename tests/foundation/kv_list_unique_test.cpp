/*
 * Checks a list that refuses repeated values and answers where a value stands, which means the
 * lookup must stay in step with the items through each change. A table covers single operations, a
 * long random run compares the list with a simple vector model, and the last tests cover
 * assignment, copies and text items. Items shows the contents, PositionOf the lookup, and the
 * message capture the reason for a refusal; a defect may show in just one of them.
 */
#include "foundation/kv_list_unique.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "foundation/list_cases.h"
#include "support/message_capture.h"

namespace {

using listcases::Items;
using listcases::None;

// The items must be distinct. Add would refuse a repeat, and its message would end up in the text
// the calling test expects from its own operation.
TKVIntListUnique UniqueOf(const std::vector<int>& items) {
    TKVIntListUnique list;
    for (int item : items)
        list.Add(item);
    return list;
}

// Every item is found at its own position, and each value of `absent` nowhere.
void ExpectPositions(const TKVIntListUnique& list, const std::vector<int>& absent = {}) {
    // Asking for each item's position reveals a lookup left stale by a shift: after deleting 7
    // from 7, 3, 9 the value 9 must be reported at 2 and no longer at 3.
    for (int p = 1; p <= list.Count(); ++p)
        EXPECT_EQ(list.PositionOf(list[p]), p) << "item " << list[p];
    for (int value : absent)
        EXPECT_EQ(list.PositionOf(value), 0) << "value " << value;
}

// One operation on a fresh list, with the expected items, message and result. The lookup is
// checked for the remaining items in each row, without being listed here.
struct UniqueCase {
    const char* name;
    std::vector<int> start;
    std::function<int(TKVIntListUnique&)> operation;
    std::vector<int> after;
    const char16_t* message;
    // Values the lookup must not know afterwards, either because they were removed or because
    // their insertion was refused. Set(2, 4) on 7, 3, 9 replaces 3, so that row lists 3.
    std::vector<int> absent = {};
    int result = 0;
};

TEST(KVListUnique, OperationsKeepPositionsAndRefuseDuplicates) {
    const std::vector<int> l3{7, 3, 9};
    // A repeated value is reported before a bad position: Insert(9, 3) on 7, 3, 9 breaks both
    // rules and gives the constraint violation. The two refusals of an insert also differ in case,
    // (Insert) for the value and (insert) for the index, and the comparison is exact.
    const std::vector<UniqueCase> cases{
        {"add present",
         {5, 2},
         [](TKVIntListUnique& l) { return None([&] { l.Add(5); }); },
         {5, 2},
         u"TKVListUnique Error (Add) : constraint violation"},
        {"add 0", {5}, [](TKVIntListUnique& l) { return None([&] { l.Add(0); }); }, {5, 0}, u""},
        {"insert first",
         {5, 2},
         [](TKVIntListUnique& l) { return None([&] { l.Insert(1, 7); }); },
         {7, 5, 2},
         u""},
        {"insert at count+1",
         l3,
         [](TKVIntListUnique& l) { return None([&] { l.Insert(4, 1); }); },
         {7, 3, 9, 1},
         u""},
        {"insert past end",
         l3,
         [](TKVIntListUnique& l) { return None([&] { l.Insert(5, 1); }); },
         l3,
         u"TKVListUnique Error (insert) : index out of range",
         {1}},
        {"insert present", l3, [](TKVIntListUnique& l) { return None([&] { l.Insert(1, 9); }); },
         l3, u"TKVListUnique Error (Insert) : constraint violation"},
        {"insert present at a bad position", l3,
         [](TKVIntListUnique& l) { return None([&] { l.Insert(9, 3); }); }, l3,
         u"TKVListUnique Error (Insert) : constraint violation"},
        {"set",
         l3,
         [](TKVIntListUnique& l) { return None([&] { l.Set(2, 4); }); },
         {7, 4, 9},
         u"",
         {3}},
        {"set the value already there", l3,
         [](TKVIntListUnique& l) { return None([&] { l.Set(2, 3); }); }, l3, u""},
        {"set a value present elsewhere", l3,
         [](TKVIntListUnique& l) { return None([&] { l.Set(1, 9); }); }, l3,
         u"TKVListUnique Error (set) : constraint violation"},
        {"set present at a bad position", l3,
         [](TKVIntListUnique& l) { return None([&] { l.Set(4, 9); }); }, l3,
         u"TKVListUnique Error (set) : constraint violation"},
        {"set past end",
         l3,
         [](TKVIntListUnique& l) { return None([&] { l.Set(4, 1); }); },
         l3,
         u"TKVListUnique Error (set) : index out of range",
         {1}},
        {"swap",
         l3,
         [](TKVIntListUnique& l) { return None([&] { l.Swap(3, 1); }); },
         {9, 3, 7},
         u""},
        {"swap past end", l3, [](TKVIntListUnique& l) { return None([&] { l.Swap(1, 4); }); }, l3,
         u"TKVListUnique Error (swap) : index out of range"},
        {"swap 0", l3, [](TKVIntListUnique& l) { return None([&] { l.Swap(0, 2); }); }, l3,
         u"TKVListUnique Error (swap) : index out of range"},
        {"delete",
         l3,
         [](TKVIntListUnique& l) { return None([&] { l.Delete(1); }); },
         {3, 9},
         u"",
         {7}},
        {"delete past end", l3, [](TKVIntListUnique& l) { return None([&] { l.Delete(4); }); }, l3,
         u"TKVListUnique Error (delete) : index out of range"},
        {"sort ascending",
         {3, 1, 2},
         [](TKVIntListUnique& l) { return None([&] { l.SortAscending(); }); },
         {1, 2, 3},
         u""},
        {"sort descending",
         {1, 3, 2},
         [](TKVIntListUnique& l) { return None([&] { l.SortDescending(); }); },
         {3, 2, 1},
         u""},
        {"clear then add",
         l3,
         [](TKVIntListUnique& l) {
             return None([&] {
                 // Clear has to forget the positions along with the items, otherwise the next Add
                 // would refuse 3 as already present.
                 l.Clear();
                 l.Add(3);
             });
         },
         {3},
         u"",
         {7, 9}},
        {"get 0", l3, [](TKVIntListUnique& l) { return l.Get(0); }, l3,
         u"TKVListUnique Error (Get) : index out of range"},
        {"[] past end", l3, [](TKVIntListUnique& l) { return l[4]; }, l3,
         u"TKVListUnique Error (operator[]) : index out of range"},
        {"constraint flag", l3,
         [](TKVIntListUnique& l) {
             return None([&] {
                 // The flag cannot be switched off here, so Get(4) still reports its bad index.
                 // Two messages within one operation arrive joined by a line break.
                 l.SetConstraintSize(false);
                 l.Get(4);
             });
         },
         l3,
         u"TKVListUnique Error : SetConstraintSize not permit\n"
         u"TKVListUnique Error (Get) : index out of range"},
        {"find from 0", l3, [](TKVIntListUnique& l) { return l.Find(9, 0); }, l3, u"", {}, 3},
        {"find from its position",
         l3,
         [](TKVIntListUnique& l) { return l.Find(9, 3); },
         l3,
         u"",
         {},
         3},
        {"find after its position", l3, [](TKVIntListUnique& l) { return l.Find(9, 4); }, l3, u""},
        {"find last", l3, [](TKVIntListUnique& l) { return l.FindLast(3); }, l3, u"", {}, 2},
    };
    testsupport::MessageCapture messages;
    for (const UniqueCase& c : cases) {
        SCOPED_TRACE(c.name);
        TKVIntListUnique list = UniqueOf(c.start);
        EXPECT_EQ(c.operation(list), c.result);
        EXPECT_EQ(messages.Take(), c.message);
        EXPECT_EQ(Items(list), c.after);
        // Runs for refused operations too, since a refusal halfway through could leave the items
        // intact but the lookup changed.
        ExpectPositions(list, c.absent);
    }
}

// The plain behaviour a unique list must show, worked out on a vector: the
// expected items and the text of each refusal.
class Reference {
public:
    // Position p of the list corresponds to items[p - 1] here.
    std::vector<int> items;

    // Returns the position counted from 1, or 0 when absent, so the result also serves as a test
    // for presence. It searches the vector afresh on each call and therefore has no stored
    // positions that could go stale.
    int PositionOf(int value) const {
        const auto found = std::find(items.begin(), items.end(), value);
        return found == items.end() ? 0 : static_cast<int>(found - items.begin()) + 1;
    }
    // Fits Set, Swap and Delete; Insert also accepts Count() + 1 and is checked separately below.
    bool IsPosition(int index) const { return index >= 1 && index <= Count(); }
    int Count() const { return static_cast<int>(items.size()); }
};

TEST(KVListUnique, RandomOperationsMatchAPlainReference) {
    // Values run from -2 to 24, only 27 different ones, so repeats are frequent and the list
    // cannot grow beyond 27 items. The range includes 0 and negative values.
    constexpr int kValues = 24;
    // The fixed seed repeats the same sequence with the same standard library, so a reported step
    // number can be reproduced.
    std::mt19937 random(20240611);
    auto number = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    testsupport::MessageCapture messages;
    TKVIntListUnique list;
    Reference ref;
    for (int step = 0; step < 6000; ++step) {
        const int value = number(-2, kValues);
        // Reaches outside the valid range at both ends. With three items it gives -1 to 5, which
        // covers the append position 4 for Insert and one index beyond it.
        const int index = number(-1, ref.Count() + 2);
        const int other = number(0, ref.Count() + 1);
        WideString expected;
        // Add and Delete each own two of the nine numbers, so they are drawn equally often and
        // more than the other operations.
        switch (number(0, 8)) {
        case 0:
        case 1:
            list.Add(value);
            // The model is asked before it is changed, so it answers for the state the list was in
            // when the call was made.
            if (ref.PositionOf(value))
                expected = u"TKVListUnique Error (Add) : constraint violation";
            else
                ref.items.push_back(value);
            break;
        case 2:
            list.Insert(index, value);
            // The value is tested before the index, the same precedence the table above expects.
            if (ref.PositionOf(value))
                expected = u"TKVListUnique Error (Insert) : constraint violation";
            else if (index < 1 || index > ref.Count() + 1)
                expected = u"TKVListUnique Error (insert) : index out of range";
            else
                ref.items.insert(ref.items.begin() + index - 1, value);
            break;
        case 3:
            list.Set(index, value);
            // A value may be set again at its own position. If it stands elsewhere the violation
            // wins, even when the index is out of range as well.
            if (ref.PositionOf(value) && ref.PositionOf(value) != index)
                expected = u"TKVListUnique Error (set) : constraint violation";
            else if (!ref.IsPosition(index))
                expected = u"TKVListUnique Error (set) : index out of range";
            else
                ref.items[index - 1] = value;
            break;
        case 4:
            list.Swap(index, other);
            if (!ref.IsPosition(index) || !ref.IsPosition(other))
                expected = u"TKVListUnique Error (swap) : index out of range";
            else
                std::swap(ref.items[index - 1], ref.items[other - 1]);
            break;
        case 5:
        case 6:
            list.Delete(index);
            if (!ref.IsPosition(index))
                expected = u"TKVListUnique Error (delete) : index out of range";
            else
                ref.items.erase(ref.items.begin() + index - 1);
            break;
        case 7:
            // Odd values, including -1, choose ascending. Items are distinct, so std::sort gives
            // one possible order and its lack of stability does not matter.
            if (value % 2) {
                list.SortAscending();
                std::sort(ref.items.begin(), ref.items.end());
            } else {
                list.SortDescending();
                std::sort(ref.items.begin(), ref.items.end(), std::greater<int>());
            }
            break;
        default:
            // Five of the 27 values are multiples of 5, so clearing comes up in about one step out
            // of 49 and the list has time to fill. The other draws of this branch change nothing.
            if (value % 5 == 0) {
                list.Clear();
                ref.items.clear();
            }
            break;
        }
        // Assertions stop the test at the first difference, because later steps would build on
        // states that no longer match. An accepted operation must leave the message empty.
        ASSERT_EQ(messages.Take(), expected) << "step " << step;
        ASSERT_EQ(Items(list), ref.items) << "step " << step;
        // Probes the whole range of values and not just the current items, so a position
        // remembered for a removed value is caught.
        for (int v = -2; v <= kValues; ++v)
            ASSERT_EQ(list.PositionOf(v), ref.PositionOf(v)) << "step " << step << " value " << v;
    }
}

TEST(KVListUnique, AssignmentsAndPlainCopies) {
    testsupport::MessageCapture messages;
    TKVIntList plain;
    for (int v : {5, 2, 5, 1})
        plain.Add(v);
    TKVIntListUnique unique = UniqueOf({8});
    unique = plain; // repeated values dropped silently
    EXPECT_EQ(Items(unique), (std::vector<int>{5, 2, 1}));
    // The first 5 is kept and the second dropped, and the earlier content 8 must be gone from the
    // lookup as well as from the items.
    ExpectPositions(unique, {8});

    TKVIntListUnique copy(unique);
    TKVIntListUnique assigned;
    assigned = unique;
    // Both ways of copying must bring a working lookup along with the items.
    for (const TKVIntListUnique* list : {&copy, &assigned}) {
        EXPECT_EQ(Items(*list), (std::vector<int>{5, 2, 1}));
        ExpectPositions(*list);
    }

    TKVIntList& asPlain = unique; // assigning a list to itself through the base
    // The left side is typed as the plain list, so the assignment is resolved through the base
    // class. Items and positions must both survive it.
    asPlain = unique;
    EXPECT_EQ(Items(unique), (std::vector<int>{5, 2, 1}));
    ExpectPositions(unique);

    TKVIntList items(unique); // a plain copy takes the items and accepts duplicates
    items.Add(5);
    EXPECT_EQ(Items(items), (std::vector<int>{5, 2, 1, 5}));
    EXPECT_TRUE(unique == copy);
    EXPECT_FALSE(unique == items);
    EXPECT_TRUE(items != unique);
    // Three items against four: the order looks at counts, here between a unique and a plain list.
    EXPECT_TRUE(unique < items);
    // One check at the end covers the whole test, so the repeated 5 dropped by the assignment must
    // not have been reported either.
    EXPECT_EQ(messages.Take(), u"");
}

TEST(KVListUnique, TextsAreOrderedByByteAndCaseSensitive) {
    testsupport::MessageCapture messages;
    TKVAnsiStringListUnique list;
    for (const char* text : {"abc", "a", "B", "ab", "b", "A", ""})
        list.Add(text);
    list.Add("ab");
    // A single message means the seven earlier texts were all accepted, among them the empty one
    // and both cases of a and b.
    EXPECT_EQ(messages.Take(), u"TKVListUnique Error (Add) : constraint violation");
    list.SortAscending();
    EXPECT_EQ(Items(list), (std::vector<AnsiString>{"", "A", "B", "a", "ab", "abc", "b"}));
    EXPECT_EQ(list.PositionOf(""), 1);
    // Sorting must renumber the lookup: abc was added first and now stands at 6.
    EXPECT_EQ(list.PositionOf("abc"), 6);
    EXPECT_EQ(list.PositionOf("ABC"), 0);
}

} // namespace
