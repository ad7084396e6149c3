/*
 * Pins the exact Russian wording users see in place of English or machine-made error input. One
 * table runs raw messages with status codes through user_error_text, another runs names of
 * connection failures through transport_error_text, and JSON lists of bad fields or refused file
 * rows go through validation_error_text. The tests share no state and can run in any order. They
 * compare whole sentences, so a changed dash, separator or line break in the wording fails them
 * too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/api/error_text.h"

namespace vendello::test {
namespace {

using app::transport_error_text;
using app::user_error_text;
using app::validation_error_text;

// One row of the message table. The status decides the wording just for texts that are not
// recognised: "database is locked" gives the same sentence with 500 as it does behind a lead-in
// with 400.
struct TextCase {
    const char* given;
    int status;
    const char* shown;
};

TEST(ErrorTextTest, EachEnglishTextBecomesItsRussianSentence) {
    // A UNIQUE failure is told apart by its column list: products.sku has a sentence of its own,
    // while employees.phone falls back to the general "Такая запись уже есть". For unrecognised
    // texts the code picks the wording: 502 blames the server, 404, 409 and 422 say the request
    // was rejected, and 0 gives a sentence without a code.
    const TextCase cases[] = {
        {"UNIQUE constraint failed: categories.name", 400, "Категория с таким названием уже есть"},
        {"UNIQUE constraint failed: products.sku", 400, "Товар с таким артикулом уже есть"},
        {"UNIQUE constraint failed: suppliers.name", 400, "Поставщик с таким названием уже есть"},
        {"UNIQUE constraint failed: kiosk_accounts.login", 400, "Такой логин киоска уже занят"},
        {"UNIQUE constraint failed: tasks.number", 400,
         "Номер задачи уже занят, повторите попытку"},
        {"UNIQUE constraint failed: kiosk_orders.number", 400,
         "Номер заказа уже занят, повторите попытку"},
        {"UNIQUE constraint failed: menu_dish_ingredients.dish_id, "
         "menu_dish_ingredients.product_id",
         400, "Этот товар уже есть в составе блюда"},
        {"UNIQUE constraint failed: product_kit_items.product_id, "
         "product_kit_items.component_product_id",
         400, "Этот товар уже есть в составе комплекта"},
        {"UNIQUE constraint failed: employees.phone", 400, "Такая запись уже есть"},
        {"FOREIGN KEY constraint failed", 400,
         "Запись связана с другими данными, поэтому её нельзя изменить или удалить"},
        {"NOT NULL constraint failed: products.name", 400, "Не заполнено обязательное поле"},
        {"CHECK constraint failed: grams > 0", 400, "Недопустимое значение поля"},
        {"CHECK constraint failed: kind IN ('cash', 'bank')", 400, "Недопустимое значение поля"},
        {"database is locked", 500, "База данных занята другой операцией, повторите попытку"},
        {"database table is locked", 400, "База данных занята другой операцией, повторите попытку"},
        {"disk I/O error", 500, "Ошибка чтения или записи на диске"},
        {"database or disk is full", 500, "Недостаточно места на диске"},
        {"attempt to write a readonly database", 500, "База данных доступна только для чтения"},
        {"database disk image is malformed", 400, "Файл базы данных повреждён"},
        {"file is not a database", 400, "Файл не является базой данных"},
        {"unable to open database file", 400, "Не удалось открыть файл базы данных"},
        {"no such table: kiosk_orders", 500, "База данных не соответствует версии программы"},
        {"out of memory", 500, "Недостаточно памяти"},
        {"Internal Server Error", 500, "Внутренняя ошибка сервера"},
        {"HTTP 500 Internal Server Error", 500, "Внутренняя ошибка сервера"},
        // A Russian lead-in stays, the English cause behind it becomes Russian.
        {"Не удалось импортировать: database disk image is malformed", 400,
         "Не удалось импортировать: Файл базы данных повреждён"},
        // An English lead-in goes with the cause.
        {"sqlite error: database is locked", 400,
         "База данных занята другой операцией, повторите попытку"},
        // Unknown English keeps only the status code.
        {"HTTP 502 Bad Gateway", 502, "Ошибка на сервере (код 502)"},
        {"Not Found", 404, "Сервер отклонил запрос (код 404)"},
        {"request validation failed", 422, "Сервер отклонил запрос (код 422)"},
        {R"({"message":"x"})", 409, "Сервер отклонил запрос (код 409)"},
        {"something odd", 0, "Непредвиденная ошибка"},
        {"", 500, "Ошибка на сервере (код 500)"},
        // Russian texts of the server pass unchanged, English names inside them included.
        {"Недостаточно товара «Coca-Cola»", 400, "Недостаточно товара «Coca-Cola»"},
        {"Недостаточно места на диске", 500, "Недостаточно места на диске"},
        {"База данных доступна только для чтения", 500, "База данных доступна только для чтения"},
        {"Ошибка HTTP 400: POST http://127.0.0.1:8765/api/shifts/open", 400,
         "Ошибка HTTP 400: POST http://127.0.0.1:8765/api/shifts/open"},
        // Nothing to translate.
        {"12345", 400, "12345"},
    };
    // All rows share one expectation, so the raw text is added to the failure message to show
    // which row broke.
    for (const TextCase& c : cases) {
        EXPECT_EQ(user_error_text(c.given, c.status), c.shown) << c.given;
    }
}

TEST(ErrorTextTest, HttpLayerFailuresAreNamedInRussian) {
    // A connection timeout and a failed connection keep separate sentences, while "Unknown" and
    // "Invalid" end in the same general one.
    const std::pair<const char*, const char*> cases[] = {
        {"Connection", "нет соединения"},
        {"ConnectionTimeout", "истекло время ожидания соединения"},
        {"Read", "ответ не получен (истекло время ожидания или соединение разорвано)"},
        {"Write", "не удалось отправить запрос"},
        {"Canceled", "запрос отменён"},
        {"SSLConnection", "ошибка защищённого соединения"},
        {"Unknown", "неизвестная ошибка соединения"},
        {"Invalid", "неизвестная ошибка соединения"},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(transport_error_text(name), shown) << name;
    }
}

TEST(ErrorTextTest, ValidationListNamesEachFieldInRussian) {
    // The field shown is the last element of loc: body, items, 0, qty gives "qty", and a path that
    // ends in an index gives that index, here 1. The unknown type "something_new" still gets a
    // general phrase, and the entry without loc shows its phrase with no name before it.
    const nlohmann::json detail = nlohmann::json::parse(R"([
        {"type": "missing", "loc": ["body", "sku"], "msg": "Field required"},
        {"type": "float_parsing", "loc": ["body", "items", 0, "qty"], "msg": "Input should be"},
        {"type": "greater_than_equal", "loc": ["query", "limit"], "msg": "Input should be"},
        {"type": "something_new", "loc": ["body", "items", 1], "msg": "Odd"},
        {"type": "string_type", "msg": "Input should be a valid string"},
        "not an entry"
    ])");
    // Six entries give five phrases joined by "; ", because the plain string in the list is not an
    // object and is passed over.
    EXPECT_EQ(validation_error_text(detail),
              "Некорректные данные запроса: sku — обязательное поле; qty — нужно число; "
              "limit — значение слишком мало; 1 — недопустимое значение; нужен текст");
    // With no entries the heading stands alone, without the colon that would introduce a list.
    EXPECT_EQ(validation_error_text(nlohmann::json::array()), "Некорректные данные запроса");
}

// A refused file lists its rows with their own messages, a line each.
TEST(ErrorTextTest, RefusedRowsReadRowByRow) {
    const nlohmann::json rows = nlohmann::json::parse(R"([
        {"row": 2, "message": "Укажите артикул"},
        {"row": 5, "message": "Артикул «T-1» уже есть в строке 1"}
    ])");
    // When the list holds nothing but rows, there is no heading and each row takes its own line.
    EXPECT_EQ(validation_error_text(rows),
              "Строка 2: Укажите артикул\nСтрока 5: Артикул «T-1» уже есть в строке 1");
    nlohmann::json mixed = rows;
    // The outer braces hold pairs that start with a string, so they become a JSON object; {"body",
    // "sku"} holds two plain strings and stays an array.
    mixed.push_back({{"type", "missing"}, {"loc", {"body", "sku"}}});
    // The field entry was added last but is expected first: field errors are gathered under the
    // heading, and the rows follow in their own order.
    EXPECT_EQ(validation_error_text(mixed),
              "Некорректные данные запроса: sku — обязательное поле\nСтрока 2: Укажите артикул\n"
              "Строка 5: Артикул «T-1» уже есть в строке 1");
}

}  // namespace
}  // namespace vendello::test
