// The statements a connection keeps prepared: a full cache gives up the one
// used longest ago, so the statements run over and over stay prepared while
// others come and go.
#include "racedb/sqlite_statement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StatementCacheTest : public ::testing::Test {
protected:
    StatementCacheTest() { sqlite3_open(":memory:", &Handle); }
    ~StatementCacheTest() override {
        Cache.Clear();
        sqlite3_close(Handle);
    }

    racedb::TSqliteStatement* Run(const std::string& sql) {
        int code = SQLITE_OK;
        racedb::TSqliteStatement* statement = Cache.Get(Handle, sql, code);
        EXPECT_EQ(code, SQLITE_OK) << sql;
        return statement;
    }

    sqlite3* Handle = nullptr;
    racedb::TStatementCache Cache;
};

// Each round runs the board's few statements and one never seen before: the
// few are prepared once, however many others pass through the cache.
TEST_F(StatementCacheTest, AFullCacheGivesUpTheStatementUsedLongestAgo) {
    constexpr size_t kKept = racedb::TStatementCache::kMaxStatements;
    const std::string hot[] = {"SELECT 1", "SELECT 2", "SELECT 3", "SELECT 4"};
    constexpr int kRounds = 10 * static_cast<int>(kKept);
    for (int round = 0; round < kRounds; ++round) {
        for (const std::string& sql : hot)
            Run(sql);
        Run("SELECT " + std::to_string(1000 + round));
        ASSERT_LE(Cache.Count(), kKept);
    }
    EXPECT_EQ(Cache.Prepared(), std::size(hot) + kRounds);
}

// A statement in the middle of a read is never given up, even when it was
// used longest ago: the next idle one goes instead.
TEST_F(StatementCacheTest, AStatementUnderWayStaysWhenTheCacheIsFull) {
    constexpr size_t kKept = racedb::TStatementCache::kMaxStatements;
    racedb::TSqliteStatement* reading = Run("SELECT 1 UNION ALL SELECT 2");
    ASSERT_EQ(reading->Step(), SQLITE_ROW);
    for (size_t other = 0; other < 3 * kKept; ++other)
        Run("SELECT " + std::to_string(1000 + other));
    EXPECT_EQ(Cache.Count(), kKept);
    const size_t prepared = Cache.Prepared();
    EXPECT_EQ(Run("SELECT 1 UNION ALL SELECT 2"), reading);
    EXPECT_EQ(Cache.Prepared(), prepared);
    EXPECT_EQ(reading->Step(), SQLITE_ROW) << "the read went on where it was";
    reading->Reset();
}

} // namespace
