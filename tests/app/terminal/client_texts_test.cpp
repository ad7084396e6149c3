// The clients page's words for counts and debts, the question before a deletion, and what an
// edit sends.
#include <gtest/gtest.h>

#include "app/terminal/client_edit_dialog.h"
#include "app/terminal/client_texts.h"
#include "app/ui/count_text.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

TEST(ClientTextsTest, OrderCountsTakeTheRussianNounForm) {
    // 11, 12, 14, 111 and 112 take the third form although they end in 1, 2 or 4, because the last
    // two digits matter before the last one. 1002 ends in 02, so it takes the second form like 2.
    const std::vector<std::pair<std::int64_t, const char*>> cases = {
        {0, "0 заказов"},     {1, "1 заказ"},       {2, "2 заказа"},      {4, "4 заказа"},
        {5, "5 заказов"},     {11, "11 заказов"},   {12, "12 заказов"},   {14, "14 заказов"},
        {21, "21 заказ"},     {22, "22 заказа"},    {25, "25 заказов"},   {101, "101 заказ"},
        {111, "111 заказов"}, {112, "112 заказов"}, {1002, "1002 заказа"}};
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(orders_text(count), QString::fromUtf8(text)) << count;
    }
    // The same rule for any noun.
    EXPECT_EQ(count_text(23, QStringLiteral("операция"), QStringLiteral("операции"),
                         QStringLiteral("операций")),
              QStringLiteral("23 операции"));
    // 13 ends in 3 like the 23 above, but as a teen it takes the third form.
    EXPECT_EQ(count_text(13, QStringLiteral("операция"), QStringLiteral("операции"),
                         QStringLiteral("операций")),
              QStringLiteral("13 операций"));
}

TEST(ClientTextsTest, OnlyARealDebtIsShown) {
    EXPECT_EQ(debt_text(0), QString());
    EXPECT_EQ(debt_text(0.009), QString());
    EXPECT_EQ(debt_text(700), QStringLiteral("Долг 700 ₽"));
    EXPECT_EQ(debt_text(12500.4), QStringLiteral("Долг 12 500,40 ₽"));
}

TEST(ClientTextsTest, TheDeletionQuestionWarnsOfADebt) {
    backend::ClientOut client;
    client.name = "ООО Северник";
    EXPECT_EQ(delete_client_question(client), QStringLiteral("Удалить клиента «ООО Северник»?"));
    // The same client now owes money, so a second line with the sum follows the unchanged
    // question.
    client.debt = 1500;
    EXPECT_EQ(delete_client_question(client),
              QStringLiteral("Удалить клиента «ООО Северник»?\nУ клиента долг 1 500 ₽: "
                             "продажи "
                             "в долг останутся, но без имени клиента."));
}

TEST(ClientTextsTest, AnEditSendsOnlyWhatChanged) {
    // The e-mail is absent and the note is an empty string. An empty form field matches both, so
    // neither counts as a change.
    backend::ClientOut before;
    before.name = "Анна";
    before.phone = "+7 900";
    before.email = std::nullopt;
    before.note = "";
    using nlohmann::json;
    struct Case {
        const char* what;
        ClientForm after;
        json changes;
    };
    // Form values stand in the order name, phone, e-mail, note. An emptied phone goes out as null,
    // not as an empty string.
    const std::vector<Case> cases = {
        {"nothing", {"Анна", "+7 900", "", ""}, json::object()},
        {"name", {"Анна К.", "+7 900", "", ""}, {{"name", "Анна К."}}},
        {"phone emptied", {"Анна", "", "", ""}, {{"phone", nullptr}}},
        {"e-mail given", {"Анна", "+7 900", "a@x.ru", ""}, {{"email", "a@x.ru"}}},
        {"note written", {"Анна", "+7 900", "", "VIP"}, {{"note", "VIP"}}},
        {"everything",
         {"Б", "1", "b@x.ru", "n"},
         {{"name", "Б"}, {"phone", "1"}, {"email", "b@x.ru"}, {"note", "n"}}},
    };
    for (const Case& c : cases) {
        // The JSON must match exactly, so a key sent for an unchanged field fails the case.
        EXPECT_EQ(client_changes(before, c.after), c.changes) << c.what;
    }
}

}  // namespace
}  // namespace vendello::test
