#include "backend/wire/record_schema.h"

#include <algorithm>

namespace vendello::backend {

namespace schema_detail {

ordered_json nullable(ordered_json schema) {
    const auto type = schema.find("type");
    if (type != schema.end() && type->is_string()) {
        *type = ordered_json::array({*type, "null"});
        return schema;
    }
    if (type != schema.end() || schema.empty()) {
        // Free-form values admit null already; a type list has it added only once.
        if (type != schema.end() && std::find(type->begin(), type->end(), "null") == type->end()) {
            type->push_back("null");
        }
        return schema;
    }
    // A reference or a combination: null beside it.
    return {{"anyOf", ordered_json::array({std::move(schema), {{"type", "null"}}})}};
}

ordered_json integer_schema(bool wide) {
    return {{"type", "integer"}, {"format", wide ? "int64" : "int32"}};
}

}  // namespace schema_detail

std::string SchemaBook::component_name(std::type_index type, Direction direction,
                                       std::string base) {
    std::string name = base;
    const auto taken = [this](const std::string& candidate) {
        for (const auto& [key, used] : m_names) {
            if (used == candidate) {
                return true;
            }
        }
        return false;
    };
    // The same record read and written is two schemas: what it requires differs.
    if (taken(name)) {
        name = base + (direction == Direction::request ? "Input" : "Output");
    }
    for (int n = 2; taken(name); ++n) {
        name = base + std::to_string(n);
    }
    m_names.emplace(std::pair{type, direction}, name);
    return name;
}

}  // namespace vendello::backend
