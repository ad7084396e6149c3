#pragma once

// JSON Schemas of the records, read off the same field lists that parse and write them, so a
// published description of the API cannot drift from what the server reads and writes.
//
//     SchemaBook book;
//     ordered_json body = book.schema<ProductCreate>(Direction::request);   // {"$ref": ...}
//     ordered_json answer = book.schema<std::vector<ProductOut>>(Direction::answer);
//     ordered_json components = book.components();
//
// A request record requires only its .required() fields and carries the limits that parsing
// enforces; an answer record always has every field, since the writer writes them all.

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "backend/wire/records.h"

namespace vendello::backend {

enum class Direction { request, answer };

// A value written as JSON text of its own (WritesJsonText) that tells the schema of that text.
template <class T>
concept DescribesOwnSchema = requires {
    { T::json_schema() } -> std::same_as<ordered_json>;
};

// A list written as text whose items are records of one known type.
template <class T>
concept ListsItemsOf = requires {
    typename T::item_type;
};

namespace schema_detail {

// The unqualified name of T as the compiler spells it ("ProductOut").
template <class T>
std::string type_name() {
    const std::string_view pretty = __PRETTY_FUNCTION__;
    const std::size_t start = pretty.find("T = ") + 4;
    const std::size_t end = pretty.find_first_of(";]", start);
    std::string_view name = pretty.substr(start, end - start);
    if (const std::size_t last = name.rfind("::"); last != std::string_view::npos) {
        name.remove_prefix(last + 2);
    }
    return std::string(name);
}

// The value inside a field that may also be null: an optional's, or a patch's.
template <class M>
struct nullable_inner {
    using type = void;
};
template <class T>
struct nullable_inner<std::optional<T>> {
    using type = T;
};
template <class T>
struct nullable_inner<Patch<T>> {
    using type = T;
};

// `schema` that also admits null.
ordered_json nullable(ordered_json schema);

ordered_json integer_schema(bool wide);

}  // namespace schema_detail

// The named record schemas met so far (the document's components), and the schemas of values
// that refer to them.
class SchemaBook {
public:
    template <class T>
    ordered_json schema(Direction direction);

    // The schema of one field's value, with the field's own limits when it is read.
    template <class R, class M>
    ordered_json field_schema(const FieldDef<R, M>& f, Direction direction);

    // `out` with the limits that reading the field enforces.
    template <class R, class M>
    static ordered_json limited(ordered_json out, const FieldDef<R, M>& f, Direction direction);

    const ordered_json& components() const { return m_components; }

private:
    template <Record R>
    ordered_json record_ref(Direction direction);
    // The component name of (type, direction): the type's name, told apart from another
    // type's or the other direction's of the same name.
    std::string component_name(std::type_index type, Direction direction, std::string base);

    ordered_json m_components = ordered_json::object();
    std::map<std::pair<std::type_index, Direction>, std::string> m_names;
};

template <class R, class M>
ordered_json SchemaBook::field_schema(const FieldDef<R, M>& f, Direction direction) {
    if constexpr (!std::is_void_v<typename schema_detail::nullable_inner<M>::type>) {
        using Inner = typename schema_detail::nullable_inner<M>::type;
        const FieldDef<R, Inner> inner{f.name,      nullptr,      f.is_required,
                                       f.has_min,   f.has_max,    f.min_value,
                                       f.max_value, f.char_limit, f.is_quantity};
        return schema_detail::nullable(field_schema(inner, direction));
    } else {
        return limited(schema<M>(direction), f, direction);
    }
}

template <class R, class M>
ordered_json SchemaBook::limited(ordered_json out, const FieldDef<R, M>& f, Direction direction) {
    // Answers are written by the server itself: the limits bind what it reads.
    if (direction == Direction::answer) {
        return out;
    }
    if constexpr (std::is_same_v<M, std::string>) {
        if (f.char_limit > 0) {
            out["maxLength"] = f.char_limit;
        }
    } else if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
        if constexpr (std::is_same_v<M, double>) {
            const double limit = f.is_quantity ? kQuantityMax : kMoneyMax;
            out["minimum"] = -limit;
            out["maximum"] = limit;
        }
        if (f.has_min) {
            out["minimum"] = f.min_value;
        }
        if (f.has_max) {
            out["maximum"] = f.max_value;
        }
    }
    return out;
}

template <class T>
ordered_json SchemaBook::schema(Direction direction) {
    using records_detail::is_optional;
    using records_detail::is_vector;
    if constexpr (std::is_same_v<T, std::string>) {
        return {{"type", "string"}};
    } else if constexpr (std::is_same_v<T, bool>) {
        return {{"type", "boolean"}};
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        return schema_detail::integer_schema(true);
    } else if constexpr (std::is_same_v<T, int>) {
        return schema_detail::integer_schema(false);
    } else if constexpr (std::is_same_v<T, double>) {
        return {{"type", "number"}};
    } else if constexpr (std::is_same_v<T, json> || std::is_same_v<T, ordered_json>) {
        // Free-form JSON: any value.
        return ordered_json::object();
    } else if constexpr (is_optional<T>::value) {
        return schema_detail::nullable(schema<typename T::value_type>(direction));
    } else if constexpr (is_vector<T>::value) {
        return {{"type", "array"}, {"items", schema<typename T::value_type>(direction)}};
    } else if constexpr (ListsItemsOf<T>) {
        return {{"type", "array"}, {"items", schema<typename T::item_type>(direction)}};
    } else if constexpr (DescribesOwnSchema<T>) {
        return T::json_schema();
    } else {
        static_assert(Record<T>, "a value the records cannot describe");
        return record_ref<T>(direction);
    }
}

template <Record R>
ordered_json SchemaBook::record_ref(Direction direction) {
    const auto key = std::pair{std::type_index(typeid(R)), direction};
    const auto known = m_names.find(key);
    const std::string name = known != m_names.end() ? known->second
                                                    : component_name(key.first, direction,
                                                                     schema_detail::type_name<R>());
    const ordered_json ref = {{"$ref", "#/components/schemas/" + name}};
    if (known != m_names.end()) {
        return ref;
    }
    // Named before its fields are described, so that a record inside itself refers back.
    m_components[name] = ordered_json::object();
    ordered_json properties = ordered_json::object();
    ordered_json required = ordered_json::array();
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    properties[std::string(f.name)] = field_schema(f, direction);
                    if (direction == Direction::answer || f.is_required) {
                        required.push_back(std::string(f.name));
                    }
                }(),
                ...);
        },
        R::fields());
    ordered_json record = {{"type", "object"}, {"properties", std::move(properties)}};
    if (!required.empty()) {
        record["required"] = std::move(required);
    }
    m_components[name] = std::move(record);
    return ref;
}

}  // namespace vendello::backend
