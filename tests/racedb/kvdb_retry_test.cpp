// The wait budget of a pass of the one thread (the board's tick): a budget
// of its own for a commit, counted from the commit, and the operator's time
// on a question, which the pass does not spend.
#include <gtest/gtest.h>

#include "platform/rtl/clock.h"
#include "racedb/kvdb_retry.h"

namespace {

TEST(KVDbWaitBudget, AnOwnBudgetStandsInForTheCurrentOneUntilItEnds) {
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TKVDbWaitBudget tick(1, 40);
    clock.Advance(85); // the tick's work spent its time
    EXPECT_EQ(TKVDbWaitBudget::PauseFor(20), 0u);
    {
        const TKVDbWaitBudget commit(1, 100, TKVDbWaitBudget::TScope::Own);
        EXPECT_EQ(TKVDbWaitBudget::PauseFor(150), 100u);
        EXPECT_TRUE(TKVDbWaitBudget::TakeWait());
        EXPECT_FALSE(TKVDbWaitBudget::TakeWait()) << "its own allowance";
        const TKVDbWaitBudget joined(5);
        EXPECT_FALSE(TKVDbWaitBudget::TakeWait()) << "a budget made inside joins it";
    }
    EXPECT_EQ(TKVDbWaitBudget::PauseFor(20), 0u) << "the tick's again";
}

TEST(KVDbWaitBudget, TheOperatorsTimeOnAQuestionIsNotSpent) {
    rtl::TFakeClock clock;
    rtl::TScopedClock useClock(clock);
    TKVDbWaitBudget tick(1, 40);
    clock.Advance(10);
    {
        const TKVDbWaitBudget::TOperatorWait question;
        clock.Advance(60000);
    }
    EXPECT_EQ(TKVDbWaitBudget::PauseFor(100), 30u);
    EXPECT_TRUE(TKVDbWaitBudget::TakeWait());
}

} // namespace
