#pragma once

// Request and response records, declared once as plain structs with a field list:
//
//     struct ProductCreate {
//         std::string sku;
//         double sale_price = 0;               // default from the member initializer
//         std::optional<std::int64_t> category_id;  // null allowed
//         static constexpr auto fields() {
//             return std::tuple{field("sku", &ProductCreate::sku).required(),
//                               field("sale_price", &ProductCreate::sale_price),
//                               field("category_id", &ProductCreate::category_id)};
//         }
//     };
//
// parse_record<T>(json, "body") validates and converts a body or query (throwing
// ValidationError with every problem found), write_record(value) writes the fields in
// declaration order.
//
// Every number read is a figure no larger either way than kMoneyMax, or kQuantityMax for a
// field marked .quantity(); a text field may carry .chars_at_most(n). Past them the request is
// refused with a LimitError (400) naming the field, since no data could make it valid.

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/wire/errors.h"
#include "backend/wire/field_limits.h"
#include "backend/wire/value_text.h"

namespace vendello::backend {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// One problem of a request: where (["body", "items", 0, "qty"]), what and its kind.
struct ValidationIssue {
    json loc;
    std::string msg;
    std::string type;
};

class ValidationError : public std::runtime_error {
public:
    explicit ValidationError(std::vector<ValidationIssue> issues);
    const std::vector<ValidationIssue>& issues() const { return m_issues; }
    // The list that goes into the 422 answer's detail.
    ordered_json detail() const;

private:
    std::vector<ValidationIssue> m_issues;
};

// A field of an update record: absent, or present with a value or null.
template <class T>
struct Patch {
    bool present = false;
    std::optional<T> value;
    explicit operator bool() const { return present; }
};

template <class R, class M>
struct FieldDef {
    std::string_view name;
    M R::*member;
    bool is_required = false;
    bool has_min = false;
    bool has_max = false;
    double min_value = 0;
    double max_value = 0;
    // Text: at most this many characters; 0 sets no limit of its own.
    std::size_t char_limit = 0;
    // A number: a quantity (kQuantityMax) rather than a sum of money (kMoneyMax).
    bool is_quantity = false;

    constexpr FieldDef required() const {
        FieldDef f = *this;
        f.is_required = true;
        return f;
    }
    constexpr FieldDef at_least(double v) const {
        FieldDef f = *this;
        f.has_min = true;
        f.min_value = v;
        return f;
    }
    constexpr FieldDef at_most(double v) const {
        FieldDef f = *this;
        f.has_max = true;
        f.max_value = v;
        return f;
    }
    constexpr FieldDef chars_at_most(std::size_t n) const {
        FieldDef f = *this;
        f.char_limit = n;
        return f;
    }
    constexpr FieldDef quantity() const {
        FieldDef f = *this;
        f.is_quantity = true;
        return f;
    }
};

template <class R, class M>
constexpr FieldDef<R, M> field(std::string_view name, M R::*member) {
    return FieldDef<R, M>{name, member};
}

template <class T>
concept Record = requires {
    T::fields();
};

// A value that writes its own JSON text, such as a long list written while it is made.
template <class T>
concept WritesJsonText = requires(const T& value, std::string& out) {
    value.write_json(out);
};

// A value whose JSON text is already written in pieces, which it can hand over: appended to
// the last of `pieces`, or moved in after it, so that the last piece is where writing goes on.
template <class T>
concept HandsOverJsonPieces = WritesJsonText<T> &&
    requires(T& value, std::vector<std::string>& pieces) {
    value.move_json_pieces(pieces);
};

namespace records_detail {

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_patch : std::false_type {};
template <class T>
struct is_patch<Patch<T>> : std::true_type {};

// Collects problems while a record is read, so one answer lists all of them.
class Reader {
public:
    void fail(const json& loc, std::string msg, std::string type) {
        m_issues.push_back({loc, std::move(msg), std::move(type)});
    }
    bool ok() const { return m_issues.empty(); }
    std::vector<ValidationIssue> take() { return std::move(m_issues); }
    // A value past the limits; the first one found is the answer.
    void refuse(std::string message) {
        if (!m_refusal) {
            m_refusal = std::move(message);
        }
    }
    const std::optional<std::string>& refusal() const { return m_refusal; }

private:
    std::vector<ValidationIssue> m_issues;
    std::optional<std::string> m_refusal;
};

std::string text_limit_message(std::string_view name, std::size_t limit);
std::string figure_limit_message(std::string_view name, bool quantity);

json append(const json& loc, const json& part);

bool read_scalar(Reader& r, const json& v, const json& loc, std::string& out);
bool read_scalar(Reader& r, const json& v, const json& loc, std::int64_t& out);
bool read_scalar(Reader& r, const json& v, const json& loc, int& out);
bool read_scalar(Reader& r, const json& v, const json& loc, double& out);
bool read_scalar(Reader& r, const json& v, const json& loc, bool& out);
bool read_scalar(Reader& r, const json& v, const json& loc, json& out);

template <class T>
bool read_value(Reader& r, const json& v, const json& loc, T& out);

template <Record R>
bool read_object(Reader& r, const json& v, const json& loc, R& out);

template <class T>
bool read_value(Reader& r, const json& v, const json& loc, T& out) {
    if constexpr (is_optional<T>::value) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!read_value(r, v, loc, inner)) {
            return false;
        }
        out = std::move(inner);
        return true;
    } else if constexpr (is_patch<T>::value) {
        out.present = true;
        return read_value(r, v, loc, out.value);
    } else if constexpr (is_vector<T>::value) {
        if (!v.is_array()) {
            r.fail(loc, "Input should be a valid list", "list_type");
            return false;
        }
        bool good = true;
        out.clear();
        out.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            typename T::value_type item{};
            if (read_value(r, v[i], append(loc, i), item)) {
                out.push_back(std::move(item));
            } else {
                good = false;
            }
        }
        return good;
    } else if constexpr (Record<T>) {
        return read_object(r, v, loc, out);
    } else {
        if (v.is_null() && !std::is_same_v<T, json>) {
            r.fail(loc, "Input should not be null", "null_not_allowed");
            return false;
        }
        return read_scalar(r, v, loc, out);
    }
}

template <class M>
void check_range(Reader& r, const json& loc, const M& value, bool has_min, double min_value,
                 bool has_max, double max_value) {
    if constexpr (std::is_arithmetic_v<M> && !std::is_same_v<M, bool>) {
        const double x = static_cast<double>(value);
        if (has_min && x < min_value) {
            r.fail(loc, "Input should be greater than or equal to " + json(min_value).dump(),
                   "greater_than_equal");
        }
        if (has_max && x > max_value) {
            r.fail(loc, "Input should be less than or equal to " + json(max_value).dump(),
                   "less_than_equal");
        }
    } else if constexpr (is_optional<M>::value) {
        if (value) {
            check_range(r, loc, *value, has_min, min_value, has_max, max_value);
        }
    }
}

template <class M>
void check_limits(Reader& r, std::string_view name, const M& value, std::size_t char_limit,
                  bool quantity) {
    if constexpr (std::is_same_v<M, std::string>) {
        if (char_limit > 0 && char_count(value) > char_limit) {
            r.refuse(text_limit_message(name, char_limit));
        }
    } else if constexpr (std::is_same_v<M, double>) {
        if (!(std::fabs(value) <= (quantity ? kQuantityMax : kMoneyMax))) {
            r.refuse(figure_limit_message(name, quantity));
        }
    } else if constexpr (is_optional<M>::value) {
        if (value) {
            check_limits(r, name, *value, char_limit, quantity);
        }
    } else if constexpr (is_patch<M>::value) {
        check_limits(r, name, value.value, char_limit, quantity);
    }
}

template <Record R>
bool read_object(Reader& r, const json& v, const json& loc, R& out) {
    if (!v.is_object()) {
        r.fail(loc, "Input should be a valid dictionary or object", "model_attributes_type");
        return false;
    }
    bool good = true;
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    const json field_loc = append(loc, std::string(f.name));
                    const auto it = v.find(std::string(f.name));
                    if (it == v.end()) {
                        if (f.is_required) {
                            r.fail(field_loc, "Field required", "missing");
                            good = false;
                        }
                        return;
                    }
                    auto& member = out.*(f.member);
                    if (!read_value(r, *it, field_loc, member)) {
                        good = false;
                        return;
                    }
                    check_range(r, field_loc, member, f.has_min, f.min_value, f.has_max,
                                f.max_value);
                    check_limits(r, f.name, member, f.char_limit, f.is_quantity);
                }(),
                ...);
        },
        R::fields());
    return good && r.ok();
}

void write_scalar(ordered_json& out, const std::string& v);
void write_scalar(ordered_json& out, std::int64_t v);
void write_scalar(ordered_json& out, int v);
void write_scalar(ordered_json& out, double v);
void write_scalar(ordered_json& out, bool v);
void write_scalar(ordered_json& out, const json& v);
void write_scalar(ordered_json& out, const ordered_json& v);

template <class T>
void write_value(ordered_json& out, const T& v);

template <class T>
void write_value(ordered_json& out, const T& v) {
    if constexpr (is_optional<T>::value) {
        if (v) {
            write_value(out, *v);
        } else {
            out = nullptr;
        }
    } else if constexpr (is_patch<T>::value) {
        write_value(out, v.value);
    } else if constexpr (is_vector<T>::value) {
        out = ordered_json::array();
        for (const auto& item : v) {
            ordered_json element;
            write_value(element, item);
            out.push_back(std::move(element));
        }
    } else if constexpr (WritesJsonText<T>) {
        std::string text;
        v.write_json(text);
        out = ordered_json::parse(text);
    } else if constexpr (Record<T>) {
        out = ordered_json::object();
        std::apply(
            [&](const auto&... f) {
                ((write_value(out[std::string(f.name)], v.*(f.member))), ...);
            },
            T::fields());
    } else {
        write_scalar(out, v);
    }
}

// The same values written straight as JSON text, without building a tree first: a list of
// 100,000 products costs its text and nothing more.
void write_text_string(std::string& out, std::string_view v);
void write_text_scalar(std::string& out, const std::string& v);
void write_text_scalar(std::string& out, std::int64_t v);
void write_text_scalar(std::string& out, int v);
void write_text_scalar(std::string& out, double v);
void write_text_scalar(std::string& out, bool v);
void write_text_scalar(std::string& out, const json& v);
void write_text_scalar(std::string& out, const ordered_json& v);

template <class T>
void write_text(std::string& out, const T& v) {
    if constexpr (is_optional<T>::value) {
        if (v) {
            write_text(out, *v);
        } else {
            out += "null";
        }
    } else if constexpr (is_patch<T>::value) {
        write_text(out, v.value);
    } else if constexpr (is_vector<T>::value) {
        out += '[';
        bool first = true;
        for (const auto& item : v) {
            if (!first) {
                out += ',';
            }
            first = false;
            write_text(out, item);
        }
        out += ']';
    } else if constexpr (WritesJsonText<T>) {
        v.write_json(out);
    } else if constexpr (Record<T>) {
        out += '{';
        bool first = true;
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        if (!first) {
                            out += ',';
                        }
                        first = false;
                        // Field names are plain identifiers of this code: nothing to escape.
                        out += '"';
                        out += f.name;
                        out += "\":";
                        write_text(out, v.*(f.member));
                    }(),
                    ...);
            },
            T::fields());
        out += '}';
    } else {
        write_text_scalar(out, v);
    }
}

}  // namespace records_detail

// A figure the service works out itself (a line, a total, a balance after, a stock value or the
// stock after a change), refused with a LimitError naming `what` past the limit of its kind, as
// a field past it is. NaN and the infinities are past every limit.
void check_money_figure(std::string_view what, double value);
void check_quantity_figure(std::string_view what, double value);

// Validates `input` as record R; `location` is "body" or "query". Throws ValidationError, or
// LimitError for a well-formed request with a value past the limits.
template <Record R>
R parse_record(const json& input, std::string_view location) {
    records_detail::Reader reader;
    R out{};
    records_detail::read_object(reader, input, json::array({std::string(location)}), out);
    if (!reader.ok()) {
        throw ValidationError(reader.take());
    }
    if (reader.refusal()) {
        throw LimitError(*reader.refusal());
    }
    return out;
}

// Writes a record, a list of records or a plain value, fields in declaration order.
template <class T>
ordered_json write_record(const T& value) {
    ordered_json out;
    records_detail::write_value(out, value);
    return out;
}

// The JSON text of write_record(value).dump() (invalid UTF-8 replaced), written directly.
template <class T>
std::string write_record_text(const T& value) {
    std::string out;
    records_detail::write_text(out, value);
    return out;
}

// The same text as write_record_text, in pieces: fields that hold pieces of their own hand
// them over instead of being copied into one string (a year's report is tens of megabytes).
template <Record T>
std::vector<std::string> write_record_pieces(T& value) {
    std::vector<std::string> pieces(1, "{");
    bool first = true;
    std::apply(
        [&](const auto&... f) {
            (
                [&] {
                    std::string& out = pieces.back();
                    out += first ? "\"" : ",\"";
                    first = false;
                    out += f.name;
                    out += "\":";
                    auto& member = value.*(f.member);
                    if constexpr (HandsOverJsonPieces<std::remove_cvref_t<decltype(member)>>) {
                        member.move_json_pieces(pieces);
                    } else {
                        records_detail::write_text(out, member);
                    }
                }(),
                ...);
        },
        T::fields());
    pieces.back() += '}';
    return pieces;
}

// Text kept in pieces of about a megabyte: a long answer is never copied while it grows, and
// its pieces are sent one after another without being joined.
class TextPieces {
public:
    // The piece to write on: the last one, or a new one when the last is full.
    std::string& writable() {
        if (m_pieces.empty() || m_pieces.back().size() >= kPieceSize) {
            m_pieces.emplace_back().reserve(kPieceSize + kPieceSize / 4);
        }
        return m_pieces.back();
    }
    const std::vector<std::string>& pieces() const { return m_pieces; }
    std::vector<std::string> take() { return std::exchange(m_pieces, {}); }

private:
    static constexpr std::size_t kPieceSize = std::size_t{1} << 20;
    std::vector<std::string> m_pieces;
};

// A JSON list written one record at a time, for lists too long to hold as records first.
// The list is kept in TextPieces and sent as they are.
class RecordListText {
public:
    RecordListText() { m_text.writable() += '['; }
    template <class T>
    void add(const T& value) {
        std::string& text = m_text.writable();
        if (m_count++ > 0) {
            text += ',';
        }
        records_detail::write_text(text, value);
    }
    // The finished list in pieces; the writer is empty afterwards.
    std::vector<std::string> take() {
        m_text.writable() += ']';
        m_count = 0;
        return m_text.take();
    }
    // As a field of a record (see write_record_pieces).
    void write_json(std::string& out) const {
        for (const std::string& piece : m_text.pieces()) {
            out += piece;
        }
        out += ']';
    }
    void move_json_pieces(std::vector<std::string>& pieces) {
        std::vector<std::string> own = take();
        std::move(own.begin(), own.end(), std::back_inserter(pieces));
    }

private:
    TextPieces m_text;
    std::size_t m_count = 0;
};

// A RecordListText of records of one type, as a field that the API's description can name.
template <class T>
class RecordListOf : public RecordListText {
public:
    using item_type = T;
    void add(const T& value) { RecordListText::add(value); }
};

}  // namespace vendello::backend
