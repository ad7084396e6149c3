// An unexpected database failure over a real socket: still 500 with a short plain text, which
// now says what the shop can do something about.
#include <gtest/gtest.h>

#include "backend/test_support.h"

using namespace vendello;

namespace {

class InternalErrorTest : public test::ServerTest {
protected:
    // A route whose failures are all internal errors.
    httplib::Result add_client(const std::string& name) {
        return http().Post("/api/clients", nlohmann::json{{"name", name}}.dump(),
                           "application/json");
    }
    std::int64_t clients() {
        return open_db().scalar_int("SELECT COUNT(*) FROM clients").value_or(-1);
    }
    // The service's own connection, the one every write goes through.
    backend::Database& service_db() { return service().core().db(); }

    static void expect_plain_500(const httplib::Result& res, const std::string& text) {
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 500);
        EXPECT_EQ(res->body, text);
        EXPECT_TRUE(res->get_header_value("Content-Type").starts_with("text/plain"));
    }
};

}  // namespace

TEST_F(InternalErrorTest, ReadOnlyDatabaseIsNamed) {
    service_db().exec("PRAGMA query_only = 1");
    expect_plain_500(add_client("Анна"), "База данных доступна только для чтения");
    EXPECT_EQ(clients(), 0);

    service_db().exec("PRAGMA query_only = 0");
    ASSERT_EQ(add_client("Анна")->status, 201);
    EXPECT_EQ(clients(), 1);
}

TEST_F(InternalErrorTest, FullDiskIsNamed) {
    // The file may not grow by a page more: the same answer as a disk with no room left.
    const auto pages = service_db().scalar_int("PRAGMA page_count");
    ASSERT_TRUE(pages.has_value());
    service_db().exec("PRAGMA max_page_count = " + std::to_string(*pages));
    // Notes of the longest kind in two-byte letters, more than a page each: the free room the
    // file has left is soon taken.
    std::string long_note;
    for (int i = 0; i < 2000; ++i) {
        long_note += "ж";
    }
    const auto add_noted = [&] {
        return http().Post("/api/clients",
                           nlohmann::json{{"name", "Анна"}, {"note", long_note}}.dump(),
                           "application/json");
    };
    std::int64_t added = 0;
    auto res = add_noted();
    while (res && res->status == 201 && added < 100) {
        ++added;
        res = add_noted();
    }
    expect_plain_500(res, "Недостаточно места на диске");
    EXPECT_EQ(clients(), added);

    service_db().exec("PRAGMA max_page_count = 1073741823");
    ASSERT_EQ(add_noted()->status, 201);
    EXPECT_EQ(clients(), added + 1);
}

TEST_F(InternalErrorTest, BusyDatabaseIsNamed) {
    // Another program holds the write lock for longer than the service waits for it.
    service_db().exec("PRAGMA busy_timeout = 50");
    backend::Database other = open_db();
    other.exec("BEGIN IMMEDIATE");
    expect_plain_500(add_client("Анна"), "База данных занята, повторите попытку");
    other.exec("ROLLBACK");
    EXPECT_EQ(clients(), 0);

    ASSERT_EQ(add_client("Анна")->status, 201);
    EXPECT_EQ(clients(), 1);
}
