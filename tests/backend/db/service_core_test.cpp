// The service discipline: one operation at a time, all or nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "backend/data/database_file.h"
#include "backend/db/service_helpers.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class ServiceCoreTest : public test::ServiceTest {
protected:
    std::int64_t count_operations() {
        Operation op(service().core(), Operation::Kind::read);
        return op.db().scalar_int("SELECT COUNT(*) FROM operations").value_or(-1);
    }
    void insert_account() {
        Operation op(service().core());
        op.db().run("INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 100)");
        op.commit();
    }
};

}  // namespace

TEST_F(ServiceCoreTest, OperationThatFailsHalfWayLeavesNothingBehind) {
    insert_account();
    EXPECT_THROW(
        {
            Operation op(service().core());
            op.db().run("UPDATE accounts SET balance = balance - 40");
            write_journal(op, {1, "expense", "Расход", std::nullopt, 40, op.clock().local_now()});
            throw RuleError("Недостаточно средств");
        },
        RuleError);
    // A constraint failure after earlier writes rolls them back too.
    EXPECT_THROW(
        {
            Operation op(service().core());
            op.db().run("UPDATE accounts SET balance = balance - 40");
            op.db().run("INSERT INTO accounts (name, kind) VALUES ('Сейф', 'safe')");
            op.commit();
        },
        SqliteError);

    auto db = open_db();
    EXPECT_EQ(db.scalar_real("SELECT balance FROM accounts").value(), 100.0);
    EXPECT_EQ(count_operations(), 0);
    EXPECT_FALSE(service().core().db().in_transaction());
}

TEST_F(ServiceCoreTest, CommittedOperationIsVisibleToOtherConnections) {
    insert_account();
    {
        Operation op(service().core());
        write_journal(
            op, {1, "income", "Продажа", std::string("Продажа #1"), 250, op.clock().local_now()});
        op.commit();
    }
    auto db = open_db();
    auto st = db.query("SELECT title, detail, amount, created_at FROM operations");
    ASSERT_TRUE(st.step());
    EXPECT_EQ(st.text("title"), "Продажа");
    EXPECT_EQ(st.text("detail"), "Продажа #1");
    EXPECT_EQ(st.real("amount"), 250.0);
    EXPECT_EQ(st.text("created_at"), "2026-03-15 12:00:00");
}

TEST_F(ServiceCoreTest, OperationsNeverInterleave) {
    insert_account();
    // Each thread reads the balance, then writes it back plus one; interleaving would lose updates.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            for (int i = 0; i < 50; ++i) {
                Operation op(service().core());
                const double balance = op.db().scalar_real("SELECT balance FROM accounts").value();
                op.db().run("UPDATE accounts SET balance = ?", balance + 1);
                op.commit();
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(open_db().scalar_real("SELECT balance FROM accounts").value(), 300.0);
}

TEST_F(ServiceCoreTest, ReadRunsBesideAnOpenWriteAndSeesOnlyCommittedData) {
    insert_account();
    const auto read_balance = [this] {
        return std::async(std::launch::async, [this] {
            Operation op(service().core(), Operation::Kind::read);
            return op.db().scalar_real("SELECT balance FROM accounts").value();
        });
    };
    Operation write(service().core());
    write.db().run("UPDATE accounts SET balance = 50");
    // The write holds the service lock; the read must not wait for it.
    auto during = read_balance();
    ASSERT_EQ(during.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(during.get(), 100.0);
    write.commit();
    EXPECT_EQ(read_balance().get(), 50.0);
}

TEST_F(ServiceCoreTest, ReadOperationCannotWrite) {
    insert_account();
    {
        Operation op(service().core(), Operation::Kind::read);
        EXPECT_THROW(op.db().run("UPDATE accounts SET balance = 0"), SqliteError);
    }
    EXPECT_EQ(open_db().scalar_real("SELECT balance FROM accounts").value(), 100.0);
}

TEST_F(ServiceCoreTest, ManyConcurrentReadersShareTheFewConnections) {
    insert_account();
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 12; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 30; ++i) {
                Operation op(service().core(), Operation::Kind::read);
                if (op.db().scalar_real("SELECT balance FROM accounts") != 100.0) {
                    ++wrong;
                }
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(ServiceCoreMemoryTest, InMemoryDatabaseReadsThroughItsOneConnection) {
    Database db = Database::open(":memory:");
    init_db(db);
    ServiceClock clock;
    BackendService service(std::move(db), &clock);
    service.core().db().run(
        "INSERT INTO accounts (name, kind, balance) VALUES ('Касса', 'cash', 7)");
    Operation op(service.core(), Operation::Kind::read);
    EXPECT_EQ(op.db().scalar_real("SELECT balance FROM accounts"), 7.0);
}

TEST(ServiceHelpersTest, MoneyPlainRoundsHalvesToEvenAndGroupsThousands) {
    const std::pair<double, const char*> cases[] = {
        {2.5, "2 ₽"},          {3.5, "4 ₽"},  {1234567.4, "1 234 567 ₽"},
        {-500, "500 ₽"},       {0, "0 ₽"},    {999.5, "1 000 ₽"},
        {100000, "100 000 ₽"}, {-0.4, "0 ₽"}, {12345.678, "12 346 ₽"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(money_plain(value), text) << value;
    }
}

TEST(ServiceHelpersTest, NumberShortDropsTrailingZeros) {
    const std::pair<double, const char*> cases[] = {
        {3, "3"},          {2.5, "2.5"},     {2.995, "2.995"},     {0.1 + 0.2, "0.3"},
        {1e-5, "0.00001"}, {-1.25, "-1.25"}, {1000000, "1000000"}, {0, "0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(number_short(value), text) << value;
    }
}

TEST(ServiceClockTest, FixedClockGivesLocalUtcAndIsoForms) {
    struct Case {
        const char* zone;
        const char* local;
        const char* utc;
        const char* iso;
    };
    const Case cases[] = {
        {test::kMoscow, "2026-01-31 23:59:59", "2026-01-31 20:59:59", "2026-01-31T23:59:59"},
        // Local New Year, still the old year in UTC.
        {test::kMoscow, "2026-01-01 01:30:00", "2025-12-31 22:30:00", "2026-01-01T01:30:00"},
        // Standard time, the UTC date already the next day.
        {test::kNewYork, "2026-03-07 23:30:00", "2026-03-08 04:30:00", "2026-03-07T23:30:00"},
        // The clocks went forward at 02:00 that night: one hour less behind UTC.
        {test::kNewYork, "2026-03-08 03:30:00", "2026-03-08 07:30:00", "2026-03-08T03:30:00"},
        {test::kNewYork, "2026-11-01 12:00:00", "2026-11-01 17:00:00", "2026-11-01T12:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.local);
        test::LocalZone zone(c.zone);
        ServiceClock clock;
        clock.set_fixed_local(c.local);
        EXPECT_EQ(clock.local_now(), c.local);
        std::tm utc{};
        ASSERT_TRUE(strptime(c.utc, "%Y-%m-%d %H:%M:%S", &utc));
        EXPECT_EQ(clock.now(), timegm(&utc));
        EXPECT_EQ(clock.local_today(), std::string(c.local).substr(0, 10));
        EXPECT_EQ(clock.local_iso(), c.iso);
        EXPECT_THROW(clock.set_fixed_local("31.01.2026"), std::invalid_argument);
    }
}
