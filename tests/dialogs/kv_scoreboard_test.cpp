/*
 * Checks that DefaultScoreboardInfo hands out one shared object, at the same address on each call,
 * whose eleven settings and text hold fixed values.
 */
#include "dialogs/kv_scoreboard.h"

#include <gtest/gtest.h>

#include "dialogs/kv_dialog_scoreboard_info.h"

namespace {

TEST(KVScoreboardInfo, TheDefaultInstanceHoldsTheFixedDefaults) {
    const TKVScoreboardInfo& info = DefaultScoreboardInfo();
    EXPECT_EQ(&info, &DefaultScoreboardInfo());
    const int32_t values[] = {info.Setting1, info.Setting2,  info.Setting3, info.Setting4,
                              info.Setting5, info.Setting6,  info.Setting7, info.Setting8,
                              info.Setting9, info.Setting10, info.Setting11};
    // In member order, so "member 8" in a failure points at Setting8, expected 10000.
    const int32_t expected[] = {1, 1, 0, 2, 0, 0, 0, 10000, 0, 1, 1};
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(values[i], expected[i]) << "member " << i + 1;
    EXPECT_EQ(info.Text, "");
}

} // namespace
