#include "backend/http/openapi_document.h"

#include <map>
#include <set>

#include "backend/config/network_config.h"

namespace vendello::backend {

namespace {

const char* const kSchemas = "#/components/schemas/";

ordered_json ref(const std::string& name) {
    return {{"$ref", kSchemas + name}};
}

ordered_json json_content(ordered_json schema) {
    return {{"application/json", {{"schema", std::move(schema)}}}};
}

ordered_json detail_answer(const std::string& description, const std::string& schema) {
    return {{"description", description}, {"content", json_content(ref(schema))}};
}

// The answers the frame writes itself, whatever the route.
ordered_json frame_schemas() {
    ordered_json schemas;
    schemas["Detail"] = {{"type", "object"},
                         {"properties", {{"detail", {{"type", "string"}}}}},
                         {"required", ordered_json::array({"detail"})}};
    schemas["RowProblem"] = {
        {"type", "object"},
        {"properties",
         {{"row", {{"type", "integer"}, {"format", "int64"}}}, {"message", {{"type", "string"}}}}},
        {"required", ordered_json::array({"row", "message"})}};
    schemas["Refusal"] = {
        {"type", "object"},
        {"description", "Отказ: текст, или по строке на каждую ошибку импорта"},
        {"properties",
         {{"detail",
           {{"anyOf", ordered_json::array({{{"type", "string"}},
                                           {{"type", "array"}, {"items", ref("RowProblem")}}})}}}}},
        {"required", ordered_json::array({"detail"})}};
    schemas["ValidationIssue"] = {
        {"type", "object"},
        {"properties",
         {{"type", {{"type", "string"}}},
          {"loc",
           {{"type", "array"}, {"items", {{"type", ordered_json::array({"string", "integer"})}}}}},
          {"msg", {{"type", "string"}}}}},
        {"required", ordered_json::array({"type", "loc", "msg"})}};
    schemas["ValidationProblem"] = {
        {"type", "object"},
        {"properties", {{"detail", {{"type", "array"}, {"items", ref("ValidationIssue")}}}}},
        {"required", ordered_json::array({"detail"})}};
    return schemas;
}

ordered_json security_schemes() {
    return {{"VendelloToken",
             {{"type", "apiKey"},
              {"in", "header"},
              {"name", API_TOKEN_HEADER},
              {"description",
               "Ключ доступа: нужен, когда главный ПК работает в режиме сервера "
               "(Access key, asked in server mode only)"}}},
            {"BoardToken",
             {{"type", "apiKey"},
              {"in", "query"},
              {"name", "token"},
              {"description",
               "Ключ табло заказов: открывает только страницу и ленту табло "
               "(The order board's token, for the board's page and feed only)"}}}};
}

bool is_write(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

// "GET /api/products/{product_id}" → "get_api_products_product_id".
std::string operation_id(const std::string& method, const std::string& pattern) {
    std::string id = lower(method);
    for (const char c : pattern) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            id += c;
        } else if (c == '/' || c == '-' || c == '_') {
            if (id.back() != '_') {
                id += '_';
            }
        }
    }
    while (id.back() == '_') {
        id.pop_back();
    }
    return id;
}

// The first segment after /api ("products"), the group a route is listed under.
std::string tag_of(const std::string& pattern) {
    std::size_t start = pattern.rfind("/api/", 0) == 0 ? 5 : 1;
    const std::size_t end = pattern.find('/', start);
    const std::string tag = pattern.substr(start, end == std::string::npos ? end : end - start);
    return tag.empty() ? "root" : tag;
}

ordered_json path_parameters(const std::string& pattern) {
    ordered_json parameters = ordered_json::array();
    std::size_t open = pattern.find('{');
    while (open != std::string::npos) {
        const std::size_t close = pattern.find('}', open);
        const std::string name = pattern.substr(open + 1, close - open - 1);
        const bool whole = name.size() > 3 && name.ends_with("_id");
        parameters.push_back(
            {{"name", name},
             {"in", "path"},
             {"required", true},
             {"schema", whole ? ordered_json{{"type", "integer"}, {"format", "int64"}}
                              : ordered_json{{"type", "string"}}}});
        open = pattern.find('{', close);
    }
    return parameters;
}

std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (const std::string& text : texts) {
        out += (out.empty() ? "" : "; ") + text;
    }
    return out;
}

class OperationWriter {
public:
    OperationWriter(SchemaBook& book, const ApiRouter::DescribedRoute& route)
        : m_book(book), m_route(route), m_description(route.description) {}

    ordered_json write() {
        ordered_json op;
        op["operationId"] = operation_id(m_route.method, m_route.pattern);
        op["summary"] = m_route.method + " " + m_route.pattern;
        op["tags"] = ordered_json::array({tag_of(m_route.pattern)});
        ordered_json parameters = path_parameters(m_route.pattern);
        const bool whole_path_id =
            std::any_of(parameters.begin(), parameters.end(),
                        [](const ordered_json& p) { return p["schema"]["type"] == "integer"; });
        std::set<std::string> named;
        for (const auto& query : m_description.query_records()) {
            for (auto& p : query(m_book)) {
                // Two records may read the same parameter.
                if (named.insert(p["name"].get<std::string>()).second) {
                    parameters.push_back(std::move(p));
                }
            }
        }
        for (const auto& text : m_description.query_texts()) {
            ordered_json schema = {{"type", "string"}};
            if (!text.choices.empty()) {
                schema["enum"] = text.choices;
            }
            parameters.push_back(RouteDescription::query_parameter(text.name, false, schema));
        }
        if (!parameters.empty()) {
            op["parameters"] = std::move(parameters);
        }
        if (m_description.body_schema()) {
            op["requestBody"] = {{"required", true},
                                 {"content", json_content(m_description.body_schema()(m_book))}};
        }
        const bool reads_input =
            m_description.body_schema() || !m_description.query_records().empty() || whole_path_id;
        op["responses"] = responses(reads_input);
        if (is_open_api_path(m_route.pattern)) {
            op["security"] = ordered_json::array();
        } else if (is_board_path(m_route.pattern)) {
            op["security"] = ordered_json::array({{{"VendelloToken", ordered_json::array()}},
                                                  {{"BoardToken", ordered_json::array()}},
                                                  ordered_json::object()});
        }
        return op;
    }

private:
    ordered_json responses(bool reads_input) {
        ordered_json out;
        std::map<int, std::vector<const RouteDescription::Answer*>> by_status;
        for (const auto& answer : m_description.answers_list()) {
            by_status[answer.status].push_back(&answer);
        }
        for (const auto& [status, answers] : by_status) {
            out[std::to_string(status)] = success(status, answers);
        }
        std::map<int, std::vector<std::string>> refusals;
        for (const auto& refusal : m_description.refusals()) {
            refusals[refusal.status].push_back(refusal.why);
        }
        const bool answers_errors = m_route.errors != Errors::plain;
        if (answers_errors || m_description.body_schema() ||
            !m_description.query_records().empty() || refusals.contains(400)) {
            // Limits past which no data could be valid are refused with 400 too.
            std::vector<std::string> why = refusals[400];
            why.insert(why.begin(), "Отказ по правилам учёта или значение за пределом");
            out["400"] = detail_answer(joined(why), "Refusal");
        }
        const bool secured = !is_open_api_path(m_route.pattern);
        if (secured) {
            refusals[401].insert(refusals[401].begin(), "Неверный ключ доступа к серверу");
        }
        if (is_admin_api_path(m_route.method, m_route.pattern)) {
            refusals[403].push_back("Настройки доступны только на главном ПК");
        }
        if (is_write(m_route.method)) {
            refusals[403].push_back("Запросы с чужого сайта к серверу запрещены");
        }
        // Off the shop network a web page whose name was re-bound to this computer is refused
        // before any route, the open ones included.
        refusals[421].push_back(
            "Сервер на этом компьютере отвечает только по адресу 127.0.0.1 или localhost");
        if (!m_description.not_found_messages().empty()) {
            refusals[404] = m_description.not_found_messages();
        }
        if (m_description.body_schema()) {
            refusals[415].push_back("Тело запроса должно быть в формате JSON (application/json)");
        }
        for (const auto& [status, why] : refusals) {
            if (status != 400) {
                out[std::to_string(status)] = detail_answer(joined(why), "Detail");
            }
        }
        if (reads_input) {
            out["422"] = detail_answer("Запрос не прошёл проверку полей", "ValidationProblem");
        }
        // Plain text, so that any client can show it as it is.
        out["500"] = {{"description", "Внутренняя ошибка сервера"},
                      {"content", {{"text/plain", {{"schema", {{"type", "string"}}}}}}}};
        return out;
    }

    ordered_json success(int status, const std::vector<const RouteDescription::Answer*>& answers) {
        if (answers.front()->media_type == "text/html") {
            return {{"description", "Страница"},
                    {"content", {{"text/html", {{"schema", {{"type", "string"}}}}}}}};
        }
        ordered_json schemas = ordered_json::array();
        for (const auto* answer : answers) {
            schemas.push_back(answer->schema(m_book));
        }
        ordered_json schema =
            schemas.size() == 1 ? schemas[0] : ordered_json{{"oneOf", std::move(schemas)}};
        return {{"description", status == 201 ? "Создано" : "Готово"},
                {"content", json_content(std::move(schema))}};
    }

    SchemaBook& m_book;
    const ApiRouter::DescribedRoute& m_route;
    const RouteDescription& m_description;
};

}  // namespace

std::vector<std::string> undescribed_routes(const ApiRouter& router) {
    std::vector<std::string> out;
    for (const auto& route : router.described_routes()) {
        if (!route.description.described()) {
            out.push_back(route.method + " " + route.pattern);
        }
    }
    return out;
}

ordered_json openapi_document(const ApiRouter& router) {
    SchemaBook book;
    ordered_json paths = ordered_json::object();
    std::set<std::string> tags;
    for (const auto& route : router.described_routes()) {
        paths[route.pattern][lower(route.method)] = OperationWriter(book, route).write();
        tags.insert(tag_of(route.pattern));
    }
    ordered_json tag_list = ordered_json::array();
    for (const std::string& tag : tags) {
        tag_list.push_back({{"name", tag}, {"description", "Маршруты /api/" + tag}});
    }
    ordered_json schemas = frame_schemas();
    for (const auto& [name, schema] : book.components().items()) {
        schemas[name] = schema;
    }
    ordered_json document;
    document["openapi"] = "3.1.0";
    document["info"] = {
        {"title", "Vendello API"},
        {"version", "1.0.0"},
        {"description",
         "API кассы и учёта магазина. Суммы в рублях. The shop's sales terminal and back office "
         "API; sums are in roubles."},
        {"license", {{"name", "Proprietary"}, {"identifier", "LicenseRef-Proprietary"}}}};
    document["servers"] = ordered_json::array(
        {{{"url", "/"}, {"description", "Главный ПК магазина (the shop's main PC)"}}});
    // The key is asked for in server mode only; on a single PC nothing is.
    document["security"] =
        ordered_json::array({{{"VendelloToken", ordered_json::array()}}, ordered_json::object()});
    document["tags"] = std::move(tag_list);
    document["paths"] = std::move(paths);
    document["components"] = {{"schemas", std::move(schemas)},
                              {"securitySchemes", security_schemes()}};
    return document;
}

}  // namespace vendello::backend
