#include "backend/http/route_description.h"

namespace vendello::backend {

RouteDescription& RouteDescription::answers_ok() {
    m_answers.push_back({200, "application/json", [](SchemaBook&) {
                             return ordered_json{
                                 {"type", "object"},
                                 {"properties", {{"ok", {{"type", "boolean"}, {"const", true}}}}},
                                 {"required", ordered_json::array({"ok"})}};
                         }});
    return *this;
}

RouteDescription& RouteDescription::answers_page() {
    m_answers.push_back({200, "text/html", nullptr});
    return *this;
}

RouteDescription& RouteDescription::not_found(std::string message) {
    m_not_found.push_back(std::move(message));
    return *this;
}

RouteDescription& RouteDescription::refuses(int status, std::string why) {
    m_refusals.push_back({status, std::move(why)});
    return *this;
}

ordered_json RouteDescription::query_parameter(std::string_view name, bool required,
                                               ordered_json schema) {
    // A query parameter is absent or text; it is never null.
    if (const auto type = schema.find("type"); type != schema.end() && type->is_array()) {
        ordered_json kept = ordered_json::array();
        for (const auto& t : *type) {
            if (t != "null") {
                kept.push_back(t);
            }
        }
        *type = kept.size() == 1 ? kept[0] : kept;
    } else if (const auto any = schema.find("anyOf"); any != schema.end() && any->size() == 2 &&
                                                      (*any)[1] == ordered_json{{"type", "null"}}) {
        schema = (*any)[0];
    }
    return {{"name", name}, {"in", "query"}, {"required", required}, {"schema", std::move(schema)}};
}

}  // namespace vendello::backend
