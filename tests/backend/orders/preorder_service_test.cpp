// Preorders: amounts and their balance, statuses, present-only edits.
#include <gtest/gtest.h>

#include "backend/orders/task_service.h"
#include "backend/task_kiosk_fixtures.h"
#include "backend/test_support.h"

using namespace vendello;
using namespace vendello::backend;

namespace {

class PreorderServiceTest : public test::ServiceTest {
protected:
    TaskService& tasks() { return service().tasks(); }
    Database& db() { return service().core().db(); }

    PreorderOut create(const json& body) {
        return tasks().create_preorder(parse_record<PreorderCreate>(body, "body"));
    }
    PreorderOut update(std::int64_t id, const json& body) {
        return tasks().update_preorder(id, parse_record<PreorderUpdate>(body, "body")).value();
    }
};

TEST_F(PreorderServiceTest, PrepaymentCountsAsPaidOnlyWhenCreated) {
    const PreorderOut created =
        create({{"title", " Велосипед "}, {"total", 10000}, {"prepaid", 3000}, {"paid", 0}});
    EXPECT_EQ(created.title, "Велосипед");
    EXPECT_EQ(created.status, "new");
    EXPECT_DOUBLE_EQ(created.prepaid, 3000);
    EXPECT_DOUBLE_EQ(created.paid, 3000);
    EXPECT_DOUBLE_EQ(created.balance, 7000);
    // The service's local time, not the database's UTC three hours behind.
    EXPECT_EQ(created.created_at, "2026-03-15 12:00:00");

    const PreorderOut edited = update(created.id, {{"prepaid", 5000}});
    EXPECT_DOUBLE_EQ(edited.prepaid, 5000);
    EXPECT_DOUBLE_EQ(edited.paid, 3000);

    const PreorderOut zeroed = update(created.id, {{"paid", nullptr}, {"prepaid", -1}});
    EXPECT_DOUBLE_EQ(zeroed.paid, 0);
    EXPECT_DOUBLE_EQ(zeroed.prepaid, 0);
    EXPECT_DOUBLE_EQ(zeroed.balance, 10000);
}

TEST_F(PreorderServiceTest, NegativeAmountsBecomeZeroAndBalanceNeverGoesBelowZero) {
    const PreorderOut p =
        create({{"title", "Шины"}, {"total", -100}, {"prepaid", -5}, {"paid", 500}});
    EXPECT_DOUBLE_EQ(p.total, 0);
    EXPECT_DOUBLE_EQ(p.prepaid, 0);
    EXPECT_DOUBLE_EQ(p.paid, 500);
    EXPECT_DOUBLE_EQ(p.balance, 0);
}

TEST_F(PreorderServiceTest, StatusesAreCheckedAndAnyKnownOneCanBeSet) {
    const PreorderOut p = create({{"title", "Чехол"}, {"status", " CONFIRMED "}});
    EXPECT_EQ(p.status, "confirmed");
    EXPECT_EQ(update(p.id, {{"status", "cancelled"}}).status, "cancelled");
    EXPECT_EQ(update(p.id, {{"status", "new"}}).status, "new");
    EXPECT_EQ(update(p.id, {{"status", ""}}).status, "new");

    EXPECT_EQ(test::rule_message([&] {
                  update(p.id, {{"status", "shipped"}, {"total", 1}});
              }),
              "Некорректный статус предзаказа");
    EXPECT_EQ(test::rule_message([&] {
                  create({{"title", "X"}, {"status", "Выдан"}});
              }),
              "Некорректный статус предзаказа");
    EXPECT_EQ(test::rule_message([&] { create({{"title", " "}}); }), "Укажите название предзаказа");
    EXPECT_EQ(test::rule_message([&] {
                  update(p.id, {{"title", ""}});
              }),
              "Укажите название предзаказа");
    EXPECT_EQ(test::count_rows(db(), "preorders"), 1);
    EXPECT_DOUBLE_EQ(tasks().list_preorders().at(0).total, 0);
}

TEST_F(PreorderServiceTest, TextFieldsFollowPresentNullBlankRule) {
    const PreorderOut p = create({{"title", "Самокат"},
                                  {"client_name", " Анна "},
                                  {"client_phone", ""},
                                  {"product_text", "Xiaomi"},
                                  {"issue_date", "2026-04-01"}});
    EXPECT_EQ(p.client_name, "Анна");
    EXPECT_FALSE(p.client_phone.has_value());

    const PreorderOut edited = update(p.id, {{"product_text", "  "}, {"client_phone", "+7"}});
    EXPECT_FALSE(edited.product_text.has_value());
    EXPECT_EQ(edited.client_phone, "+7");
    EXPECT_EQ(edited.client_name, "Анна");
    EXPECT_EQ(edited.issue_date, "2026-04-01");

    EXPECT_EQ(update(p.id, json::object()).client_phone, "+7");
    EXPECT_FALSE(tasks().update_preorder(p.id + 1, PreorderUpdate{}).has_value());
}

TEST_F(PreorderServiceTest, ListsNewestFirstAndDeletes) {
    db().run("INSERT INTO preorders (title, created_at) VALUES ('старый', '2026-03-01 10:00:00')");
    db().run("INSERT INTO preorders (title, created_at) VALUES ('новый', '2026-03-10 10:00:00')");
    db().run(
        "INSERT INTO preorders (title, created_at) VALUES ('тоже новый', "
        "'2026-03-10 10:00:00')");
    const auto list = tasks().list_preorders();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].title, "тоже новый");
    EXPECT_EQ(list[1].title, "новый");
    EXPECT_EQ(list[2].title, "старый");

    EXPECT_TRUE(tasks().delete_preorder(list[0].id));
    EXPECT_FALSE(tasks().delete_preorder(list[0].id));
    EXPECT_EQ(tasks().list_preorders().size(), 2u);
}

}  // namespace
