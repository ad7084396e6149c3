#pragma once

// What the user reads when the API or the HTTP layer fails. Server rule messages are Russian
// and pass unchanged; texts that SQLite or the HTTP layer wrote in English become Russian
// sentences from one table, so no screen ever shows them raw.

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace vendello::app {

// `status` is the HTTP status of the answer (0 when there was none). A known English text
// becomes its Russian sentence; an English prefix or tail that the table knows is replaced
// inside a Russian text; any other English text becomes a generic sentence that keeps the
// status code.
std::string user_error_text(const std::string& text, int status);

// A failure of the HTTP layer itself, named as httplib names it ("Connection", "Read", ...).
std::string transport_error_text(const std::string& http_layer_name);

// The list form of a request-validation `detail` (one entry per field with `loc` and `type`),
// or of a refused batch (one entry per row with `row` and `message`: "Строка 2: …", a line each).
std::string validation_error_text(const nlohmann::json& detail);
// "Строка 7: Укажите артикул": one refused row of a batch or a file.
std::string row_problem_text(const std::string& row, const std::string& message);

// A 2xx answer at `url` that cannot be read: not JSON, or not the shape its route writes.
std::string not_json_answer_text(const std::string& url);
std::string unreadable_answer_text(const std::string& url);

}  // namespace vendello::app
