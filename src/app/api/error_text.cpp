/*
 * Turns failures from the server, the database and the HTTP layer into Russian text for the user.
 * Three constant tables pair English texts with Russian ones: general messages are searched by
 * substring, while transport names and validation kinds must match exactly. Whatever the tables
 * don't know falls back to a general sentence. The functions share no changing state and can be
 * called in any order.
 */
#include "app/api/error_text.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace vendello::app {

namespace {

// Both views point at string literals, which live as long as the program, so the tables own
// nothing and can be constexpr.
struct Phrase {
    std::string_view english;
    std::string_view russian;
};

// English texts that reach the desktop through the API: SQLite's messages inside a rule error
// and the frame's bare 500. The first entry found in the text wins, so a column-specific entry
// comes before the general one.
constexpr Phrase kPhrases[] = {
    {"UNIQUE constraint failed: categories.name", "Категория с таким названием уже есть"},
    {"UNIQUE constraint failed: products.sku", "Товар с таким артикулом уже есть"},
    {"UNIQUE constraint failed: suppliers.name", "Поставщик с таким названием уже есть"},
    {"UNIQUE constraint failed: kiosk_accounts.login", "Такой логин киоска уже занят"},
    {"UNIQUE constraint failed: tasks.number", "Номер задачи уже занят, повторите попытку"},
    {"UNIQUE constraint failed: kiosk_orders.number", "Номер заказа уже занят, повторите попытку"},
    {"UNIQUE constraint failed: menu_dish_ingredients", "Этот товар уже есть в составе блюда"},
    {"UNIQUE constraint failed: product_kit_items", "Этот товар уже есть в составе комплекта"},
    {"UNIQUE constraint failed", "Такая запись уже есть"},
    {"FOREIGN KEY constraint failed",
     "Запись связана с другими данными, поэтому её нельзя изменить или удалить"},
    {"NOT NULL constraint failed", "Не заполнено обязательное поле"},
    {"CHECK constraint failed", "Недопустимое значение поля"},
    {"database table is locked", "База данных занята другой операцией, повторите попытку"},
    {"database is locked", "База данных занята другой операцией, повторите попытку"},
    {"disk I/O error", "Ошибка чтения или записи на диске"},
    {"database or disk is full", "Недостаточно места на диске"},
    {"attempt to write a readonly database", "База данных доступна только для чтения"},
    {"database disk image is malformed", "Файл базы данных повреждён"},
    {"file is not a database", "Файл не является базой данных"},
    {"unable to open database file", "Не удалось открыть файл базы данных"},
    {"no such table", "База данных не соответствует версии программы"},
    {"no such column", "База данных не соответствует версии программы"},
    {"out of memory", "Недостаточно памяти"},
    {"Internal Server Error", "Внутренняя ошибка сервера"},
};

// httplib's names of its own failures.
constexpr Phrase kTransportNames[] = {
    {"Connection", "нет соединения"},
    {"ConnectionTimeout", "истекло время ожидания соединения"},
    {"Read", "ответ не получен (истекло время ожидания или соединение разорвано)"},
    {"Write", "не удалось отправить запрос"},
    {"Canceled", "запрос отменён"},
    {"BindIPAddress", "не удалось выбрать сетевой адрес"},
    {"ExceedRedirectCount", "слишком много перенаправлений"},
    {"SSLConnection", "ошибка защищённого соединения"},
    {"SSLLoadingCerts", "не удалось загрузить сертификаты"},
    {"SSLServerVerification", "сертификат сервера не прошёл проверку"},
    {"UnsupportedMultipartBoundaryChars", "недопустимый запрос"},
    {"Compression", "ошибка сжатия данных"},
};

// The request-validation kinds of the server's 422 entries.
constexpr Phrase kValidationKinds[] = {
    {"missing", "обязательное поле"},
    {"null_not_allowed", "не может быть пустым"},
    {"string_type", "нужен текст"},
    {"int_type", "нужно целое число"},
    {"int_parsing", "нужно целое число"},
    {"int_from_float", "нужно целое число"},
    {"float_type", "нужно число"},
    {"float_parsing", "нужно число"},
    {"finite_number", "нужно число"},
    {"bool_parsing", "нужно «да» или «нет»"},
    {"bool_type", "нужно «да» или «нет»"},
    {"list_type", "нужен список"},
    {"model_attributes_type", "нужен объект"},
    {"greater_than_equal", "значение слишком мало"},
    {"less_than_equal", "значение слишком велико"},
};

// Cyrillic letters are two-byte UTF-8 sequences led by 0xD0..0xD3.
bool has_cyrillic(std::string_view text) {
    // Writing the bound as i + 1 < size keeps the read of the next byte inside the text and also
    // covers empty input, where size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        // Plain char may be signed, which would make bytes from 0x80 up negative and the range
        // tests below fail.
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = static_cast<unsigned char>(text[i + 1]);
        // The second byte must be a UTF-8 continuation byte. "Ж" is 0xD0 0x96 and passes.
        if (lead >= 0xD0 && lead <= 0xD3 && next >= 0x80 && next <= 0xBF) {
            return true;
        }
    }
    return false;
}

// Counts ASCII letters only; digits, punctuation and accented letters do not make a text Latin.
bool has_latin(std::string_view text) {
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            return true;
        }
    }
    return false;
}

// Status 503 gives the server-fault sentence and 404 the refusal sentence, both with the code.
// Anything below 400, including the 0 used when there was no answer, gets a sentence without a
// code.
std::string generic_text(int status) {
    if (status >= 500) {
        return "Ошибка на сервере (код " + std::to_string(status) + ")";
    }
    if (status >= 400) {
        return "Сервер отклонил запрос (код " + std::to_string(status) + ")";
    }
    return "Непредвиденная ошибка";
}

}  // namespace

// Tries the phrase table first, then lets Russian text through, then falls back to `generic_text`.
// The table must come first: a Russian lead-in followed by an SQLite message contains Cyrillic and
// would otherwise pass with its English part intact.
std::string user_error_text(const std::string& text, int status) {
    for (const Phrase& phrase : kPhrases) {
        const auto at = text.find(phrase.english);
        if (at == std::string::npos) {
            continue;
        }
        // A Russian lead-in ("Не удалось импортировать: ") stays; an English one goes.
        const std::string_view lead(text.data(), at);
        // Everything after the matched phrase is dropped along with it. "UNIQUE constraint failed:
        // clients.phone" matches only the general entry and becomes "Такая запись уже есть",
        // without the column name. A match at position 0 leaves an empty lead.
        return (has_cyrillic(lead) ? std::string(lead) : std::string()) +
               std::string(phrase.russian);
    }
    // Text with any Cyrillic passes even if it also holds Latin words, and so does text without
    // letters, such as "123". Empty text has no Latin letters either, so it lands here and needs
    // its own check.
    if (has_cyrillic(text) || !has_latin(text)) {
        return text.empty() ? generic_text(status) : text;
    }
    // Only Latin text without Cyrillic gets this far: "Bad Gateway" with status 502 becomes
    // "Ошибка на сервере (код 502)".
    return generic_text(status);
}

// Compares whole names, since "Connection" is also the start of "ConnectionTimeout" and a
// substring search would confuse the two.
std::string transport_error_text(const std::string& http_layer_name) {
    for (const Phrase& phrase : kTransportNames) {
        if (http_layer_name == phrase.english) {
            return std::string(phrase.russian);
        }
    }
    return "неизвестная ошибка соединения";
}

// Collects field problems in `out` and refused rows in `rows`, then joins them at the end. An
// entry with loc ["body", "price"] and type "missing" gives "Некорректные данные запроса: price —
// обязательное поле". An empty list gives the opening sentence alone.
std::string validation_error_text(const nlohmann::json& detail) {
    std::string out = "Некорректные данные запроса";
    const char* separator = ": ";
    bool any_field = false;
    std::string rows;
    for (const auto& entry : detail) {
        if (!entry.is_object()) {
            continue;
        }
        // A refused row of a batch carries its own Russian message.
        if (const auto row = entry.find("row"), message = entry.find("message");
            row != entry.end() && message != entry.end() && message->is_string()) {
            // dump() writes the row number as JSON text, so 2 becomes "2". The line break is put
            // before every row but the first, leaving none at the end.
            rows += (rows.empty() ? "" : "\n") +
                    row_problem_text(row->dump(), message->get<std::string>());
            continue;
        }
        std::string field;
        if (const auto loc = entry.find("loc");
            loc != entry.end() && loc->is_array() && !loc->empty()) {
            // The last step of `loc` names the innermost place. It can be a list index rather than
            // a name, in which case the number is written out.
            const auto& last = loc->back();
            field = last.is_string() ? last.get<std::string>() : last.dump();
        }
        std::string why = "недопустимое значение";
        if (const auto type = entry.find("type"); type != entry.end() && type->is_string()) {
            // The kinds in the table are all different, so at most one entry matches; an unknown
            // kind keeps the default wording set above.
            for (const Phrase& kind : kValidationKinds) {
                if (type->get<std::string>() == kind.english) {
                    why = kind.russian;
                }
            }
        }
        // The first problem follows a colon and later ones a semicolon. An entry without a usable
        // `loc` shows only its reason, with no dash.
        out += separator + (field.empty() ? std::string() : field + " — ") + why;
        separator = "; ";
        any_field = true;
    }
    // Rows alone read as they are; after field problems, on lines of their own.
    if (!rows.empty()) {
        return any_field ? out + "\n" + rows : rows;
    }
    return out;
}

// The row is taken as text and inserted as given; `validation_error_text` builds its row lines
// through this function, so both read alike.
std::string row_problem_text(const std::string& row, const std::string& message) {
    return "Строка " + row + ": " + message;
}

std::string not_json_answer_text(const std::string& url) {
    return "Сервер вернул ответ не в формате JSON: " + url;
}

std::string unreadable_answer_text(const std::string& url) {
    return "Ответ сервера не удалось прочитать: " + url;
}

}  // namespace vendello::app
