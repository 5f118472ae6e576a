/*
 * Checks shared ownership: copies of a SmartPtr hold one object, and the last holder to let go
 * deletes it. The objects write their names into a log as they die, so the tests can tell both
 * whether and when a deletion happened. Each log is declared before the pointers and therefore
 * outlives them.
 */
#include "foundation/smart_ptr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes its name into a shared log when it is deleted.
class Tracked {
public:
    Tracked(std::vector<std::string>* log, std::string name) : FLog(log), FName(std::move(name)) {}
    // A copy would log the same name a second time and make one deletion look like two.
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() { FLog->push_back(FName); }
    const std::string& Name() const { return FName; }

private:
    // Borrowed, and written to by the destructor, so the vector must outlive the object.
    std::vector<std::string>* FLog;
    std::string FName;
};

TEST(SmartPtr, EmptyOwnsNothing) {
    SmartPtr<Tracked> empty;
    SmartPtr<Tracked> fromNull(nullptr);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(fromNull.operator->(), nullptr);
    empty = fromNull;
    EXPECT_EQ(empty.get(), nullptr);
}

TEST(SmartPtr, TheLastHolderDeletesTheObject) {
    std::vector<std::string> deleted;
    {
        SmartPtr<Tracked> first(new Tracked(&deleted, "a"));
        {
            SmartPtr<Tracked> second(first); // NOLINT(performance-unnecessary-copy-initialization)
            SmartPtr<Tracked> third;
            // Third holder of the object; the end of the block takes the count from three back to
            // one.
            third = second;
            EXPECT_EQ(third->Name(), "a");
            EXPECT_EQ(third.get(), first.get());
        }
        EXPECT_TRUE(deleted.empty()); // two copies gone, one holder left
        EXPECT_EQ((*first).Name(), "a");
    }
    EXPECT_EQ(deleted, std::vector<std::string>{"a"});
}

TEST(SmartPtr, AssignmentsBetweenHoldersOfOneObjectChangeNothing) {
    std::vector<std::string> deleted;
    SmartPtr<Tracked> first(new Tracked(&deleted, "a"));
    SmartPtr<Tracked> second(first);
    const SmartPtr<Tracked>& itself = first;
    // Self-assignment through a reference. A count left too high by these steps would prevent the
    // deletion at the end; one left too low would delete too early.
    first = itself;
    first = second;
    second = first;
    { SmartPtr<Tracked> drop(second); } // NOLINT(performance-unnecessary-copy-initialization)
    first = SmartPtr<Tracked>();
    EXPECT_TRUE(deleted.empty()); // the count is still exactly one
    second = SmartPtr<Tracked>();
    EXPECT_EQ(deleted, std::vector<std::string>{"a"});
}

TEST(SmartPtr, ReassigningTheOnlyHolderDeletesTheOldObjectAtOnce) {
    std::vector<std::string> deleted;
    SmartPtr<Tracked> heats[3];
    heats[1] = SmartPtr<Tracked>(new Tracked(&deleted, "old"));
    heats[1] = SmartPtr<Tracked>(new Tracked(&deleted, "new"));
    EXPECT_EQ(deleted, std::vector<std::string>{"old"});
    EXPECT_EQ(heats[1]->Name(), "new");
    EXPECT_EQ(heats[0].get(), nullptr);
}

// An object reached only through a SmartPtr that it holds itself.
struct Node { // NOLINT(cppcoreguidelines-special-member-functions): never copied
    SmartPtr<Node> next;
    std::vector<std::string>* log;
    std::string name;
    // The body runs before the members are destroyed, so a node is logged before its next is
    // released.
    ~Node() { log->push_back(name); }
};

TEST(SmartPtr, TakingAPointerHeldByTheReleasedObjectIsSafe) {
    std::vector<std::string> deleted;
    SmartPtr<Node> head(new Node{SmartPtr<Node>(), &deleted, "head"});
    head->next = SmartPtr<Node>(new Node{SmartPtr<Node>(), &deleted, "tail"});
    // The right-hand side lives inside the node that this assignment deletes. The tail must be
    // taken over before the head is released, or it would die with it.
    head = head->next;
    EXPECT_EQ(deleted, std::vector<std::string>{"head"});
    EXPECT_EQ(head->name, "tail");
}

} // namespace
