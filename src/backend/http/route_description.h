#pragma once

// What a route reads and answers, for the API's published description (GET /api/openapi.json).
// Declared where the route is registered, by the record types its handler already uses:
//
//     router.post("/api/products/{product_id}/stock", Errors::rule, handler)
//         .body<StockAdjust>()
//         .answers<ProductOut>()
//         .not_found("Товар не найден");
//
// The frame adds what every route shares: path parameters from the pattern (a name ending in
// _id is a whole number, any other a text), 422 for a route that reads input, 400 for a route
// whose errors are answered, 401 and 403 of the access check, 415 for a body, 500 as plain text.

#include <functional>
#include <string>
#include <vector>

#include "backend/wire/record_schema.h"

namespace vendello::backend {

class RouteDescription {
public:
    // Writes a schema into the document's book and returns it.
    using SchemaOf = std::function<ordered_json(SchemaBook&)>;

    struct Answer {
        int status;
        // "application/json" or "text/html".
        std::string media_type;
        // Null for a page.
        SchemaOf schema;
    };
    struct QueryText {
        std::string name;
        // The values it may take; empty for any text.
        std::vector<std::string> choices;
    };
    struct Refusal {
        int status;
        std::string why;
    };

    template <Record R>
    RouteDescription& body() {
        m_body = [](SchemaBook& book) { return book.schema<R>(Direction::request); };
        return *this;
    }
    // Query parameters as a record, as ApiRequest::query<R>() reads them; a route that reads
    // several records names each.
    template <Record R>
    RouteDescription& query() {
        m_queries.push_back([](SchemaBook& book) {
            ordered_json parameters = ordered_json::array();
            std::apply(
                [&](const auto&... f) {
                    (parameters.push_back(query_parameter(
                         f.name, f.is_required, book.field_schema(f, Direction::request))),
                     ...);
                },
                R::fields());
            return parameters;
        });
        return *this;
    }
    // A query parameter read on its own (ApiRequest::query_param), never required.
    RouteDescription& query_text(std::string name, std::vector<std::string> choices = {}) {
        m_query_texts.push_back({std::move(name), std::move(choices)});
        return *this;
    }
    // A JSON answer; a second one with the same status is an alternative of it.
    template <class T>
    RouteDescription& answers(int status = 200) {
        m_answers.push_back({status, "application/json",
                             [](SchemaBook& book) { return book.schema<T>(Direction::answer); }});
        return *this;
    }
    // {"ok": true}, the answer of deletions and reorders.
    RouteDescription& answers_ok();
    // A whole HTML page.
    RouteDescription& answers_page();
    // 404 {"detail": message} when what the path names is not there.
    RouteDescription& not_found(std::string message);
    // Another answer {"detail": text} the handler decides itself (429 after too many tries).
    RouteDescription& refuses(int status, std::string why);

    bool described() const { return !m_answers.empty(); }
    const SchemaOf& body_schema() const { return m_body; }
    const std::vector<SchemaOf>& query_records() const { return m_queries; }
    const std::vector<QueryText>& query_texts() const { return m_query_texts; }
    const std::vector<Answer>& answers_list() const { return m_answers; }
    const std::vector<std::string>& not_found_messages() const { return m_not_found; }
    const std::vector<Refusal>& refusals() const { return m_refusals; }

    static ordered_json query_parameter(std::string_view name, bool required, ordered_json schema);

private:
    SchemaOf m_body;
    std::vector<SchemaOf> m_queries;
    std::vector<QueryText> m_query_texts;
    std::vector<Answer> m_answers;
    std::vector<std::string> m_not_found;
    std::vector<Refusal> m_refusals;
};

}  // namespace vendello::backend
