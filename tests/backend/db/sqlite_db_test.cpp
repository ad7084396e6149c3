// The connection layer: prepared statements reused from the connection's cache behave as
// freshly prepared ones.
#include <gtest/gtest.h>

#include <vector>

#include "backend/db/sqlite_db.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class StatementCacheTest : public test::IsolatedTest {
protected:
    StatementCacheTest() : m_db(Database::open(dir() / "cache.sqlite3")) {
        m_db.exec(
            "CREATE TABLE t (x INTEGER PRIMARY KEY);"
            "INSERT INTO t (x) VALUES (1), (2), (3);");
    }
    Database& db() { return m_db; }

private:
    Database m_db;
};

constexpr const char* kAll = "SELECT x FROM t ORDER BY x";

}  // namespace

TEST_F(StatementCacheTest, SameTextNestedInALoopOverItselfGetsItsOwnStatement) {
    std::vector<std::int64_t> outer;
    auto rows = db().prepare(kAll);
    while (rows.step()) {
        outer.push_back(rows.int64(0));
        int inner = 0;
        auto again = db().prepare(kAll);
        while (again.step()) {
            ++inner;
        }
        EXPECT_EQ(inner, 3);
    }
    EXPECT_EQ(outer, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST_F(StatementCacheTest, ReusedStatementStartsFromItsFirstRowWithNoBindings) {
    {
        auto half = db().prepare(kAll);
        ASSERT_TRUE(half.step());
        ASSERT_TRUE(half.step());
    }
    auto fresh = db().prepare(kAll);
    ASSERT_TRUE(fresh.step());
    EXPECT_EQ(fresh.int64(0), 1);

    EXPECT_EQ(db().scalar_int("SELECT ?1 IS NULL", 5), 0);
    // The same text again, nothing bound this time: the earlier 5 is gone.
    auto unbound = db().prepare("SELECT ?1 IS NULL");
    ASSERT_TRUE(unbound.step());
    EXPECT_EQ(unbound.int64(0), 1);
}

TEST_F(StatementCacheTest, StatementThatFailedIsUsableAgain) {
    constexpr const char* insert = "INSERT INTO t (x) VALUES (?)";
    db().run(insert, 10);
    EXPECT_THROW(db().run(insert, 10), SqliteError);
    db().run(insert, 11);
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM t"), 5);
}

TEST_F(StatementCacheTest, CachedStatementFollowsASchemaChange) {
    constexpr const char* star = "SELECT * FROM t";
    {
        auto before = db().prepare(star);
        ASSERT_TRUE(before.step());
        EXPECT_EQ(before.column_count(), 1);
    }
    db().exec("ALTER TABLE t ADD COLUMN y TEXT DEFAULT 'новое'");
    auto after = db().prepare(star);
    ASSERT_TRUE(after.step());
    EXPECT_EQ(after.column_count(), 2);
    EXPECT_EQ(after.text("y"), "новое");
}

TEST_F(StatementCacheTest, StatementMayOutliveItsConnection) {
    Database other = Database::open(dir() / "cache.sqlite3");
    auto left = other.prepare(kAll);
    ASSERT_TRUE(left.step());
    {
        // Cached and idle when the connection closes.
        auto idle = other.prepare("SELECT 1");
        idle.run();
    }
    other.close();
    // Ends after the close: finalized by itself, not handed to a cache that is gone.
    EXPECT_EQ(left.int64(0), 1);
}

TEST_F(StatementCacheTest, TransactionGuardRollsBackAndCommitsThroughCachedStatements) {
    for (int round = 0; round < 3; ++round) {
        {
            Transaction tx(db());
            db().run("INSERT INTO t (x) VALUES (?)", 100 + round);
        }
        EXPECT_FALSE(db().in_transaction());
        Transaction tx(db());
        db().run("INSERT INTO t (x) VALUES (?)", 200 + round);
        tx.commit();
    }
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM t WHERE x >= 100 AND x < 200"), 0);
    EXPECT_EQ(db().scalar_int("SELECT COUNT(*) FROM t WHERE x >= 200"), 3);
}
