/*
 * Checks that a guard built on a true flag leaves it true inside the block and makes it false on
 * leaving, also when an exception unwinds the scope.
 */
#include "foundation/kv_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(KVBoolGuard, PutsTheRaisedFlagBackWhenTheBlockEnds) {
    bool creating = true;
    {
        TKVBoolGuard guard(&creating);
        EXPECT_TRUE(creating);
    }
    EXPECT_FALSE(creating);

    creating = true;
    try {
        TKVBoolGuard guard(&creating);
        throw std::runtime_error("creation failed");
    } catch (const std::runtime_error&) {}
    EXPECT_FALSE(creating);
}

} // namespace
