#include "app/api/product_rows.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <unordered_map>

#include "backend/wire/text_hash.h"

namespace vendello::app {

namespace {

// A general JSON parser spends most of a first load in its lexer (about four fifths of the
// time, measured on a list of a hundred thousand rows); this reader knows the one shape it
// reads and turns field texts into QStrings straight from the answer's bytes. It accepts
// exactly JSON, except that the bytes inside strings are taken as UTF-8 without a check of their
// own (invalid sequences become U+FFFD, as QString does).

enum class Field {
    none,
    id,
    name,
    sku,
    price,
    category,
    unit,
    stock,
    is_service,
    purchase_price,
    barcode,
    category_id,
    is_kit
};

// Maps the server's key to a field; "sale_price" is the one that lands in a member of another
// name, `price`. An unknown key gives `none`, and its value is still parsed, so bad syntax there
// is refused too.
Field field_of(std::string_view key) {
    static constexpr std::pair<std::string_view, Field> kFields[] = {
        {"id", Field::id},
        {"sku", Field::sku},
        {"name", Field::name},
        {"category", Field::category},
        {"purchase_price", Field::purchase_price},
        {"sale_price", Field::price},
        {"stock", Field::stock},
        {"unit", Field::unit},
        {"barcode", Field::barcode},
        {"is_service", Field::is_service},
        {"category_id", Field::category_id},
        {"is_kit", Field::is_kit},
    };
    for (const auto& [text, field] : kFields) {
        if (key == text) {
            return field;
        }
    }
    return Field::none;
}

// One scalar as a row field receives it.
struct Scalar {
    enum class Kind { text, integer, real, boolean, null } kind = Kind::null;
    // Points into the answer or into the reader's scratch buffer; in the second case the next
    // string with an escape overwrites it.
    std::string_view text;  // the string's content, decoded
    std::int64_t integer = 0;
    double real = 0;
    bool boolean = false;
};

class AnswerReader {
public:
    // Keeps pointers into `text` and a reference to `out`, so both must outlive the reader.
    AnswerReader(std::string_view text, ProductAnswer& out)
        : m_at(text.data()), m_end(text.data() + text.size()), m_out(out) {}

    // A bare list is whole by definition. For an object, `full` keeps the struct's default of true
    // unless a boolean "full" says otherwise. Only white space may follow the outer value.
    void read() {
        skip_space();
        if (peek() == '[') {
            read_rows();
            m_out.full = true;
        } else if (peek() == '{') {
            read_changes();
        } else {
            fail();
        }
        skip_space();
        if (m_at != m_end) {
            fail();
        }
    }

private:
    // skip_value calls itself once per nested container; the limit turns endlessly nested brackets
    // into an ordinary parse error before they can exhaust the stack.
    static constexpr int kMaxDepth = 256;

    [[noreturn]] static void fail() {
        throw std::runtime_error("Сервер вернул список товаров не в формате JSON");
    }

    // The end of the text reads as '\0', which matches no token, so callers can test a character
    // without a bounds check and a truncated answer ends in fail().
    char peek() const { return m_at < m_end ? *m_at : '\0'; }

    void skip_space() {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t')) {
            ++m_at;
        }
    }

    void expect(char c) {
        skip_space();
        if (peek() != c) {
            fail();
        }
        ++m_at;
    }

    // After an element: true for another one, false at the closing bracket.
    bool next_element(char closing) {
        skip_space();
        if (peek() == ',') {
            ++m_at;
            // The caller must now read an element, which is what refuses a trailing comma: in
            // "[1,]" the ']' cannot start a value.
            return true;
        }
        if (peek() == closing) {
            ++m_at;
            return false;
        }
        fail();
    }

    // True when the container opened by the last character is empty (and closed).
    bool closes_at_once(char closing) {
        skip_space();
        if (peek() == closing) {
            ++m_at;
            return true;
        }
        return false;
    }

    void read_changes() {
        ++m_at;  // '{'
        if (closes_at_once('}')) {
            return;
        }
        do {
            skip_space();
            // Copied, because the key is compared again after its value was read, and that value
            // may have reused the scratch buffer the view points into.
            const std::string key(string());
            expect(':');
            skip_space();
            if (key == "products") {
                read_rows();
            } else if (key == "removed_ids") {
                read_removed();
            } else if (key == "version" || key == "full") {
                // A version may come as text or as a whole number, 17 being kept as "17"; values
                // of other kinds leave both members as they were.
                const Scalar value = scalar(0);
                if (key == "full" && value.kind == Scalar::Kind::boolean) {
                    m_out.full = value.boolean;
                } else if (key == "version" && value.kind == Scalar::Kind::text) {
                    m_out.version = std::string(value.text);
                } else if (key == "version" && value.kind == Scalar::Kind::integer) {
                    m_out.version = std::to_string(value.integer);
                }
            } else {
                // Keys not known here are checked for syntax and passed over, so the server may
                // add some without breaking the read.
                skip_value(0);
            }
        } while (next_element('}'));
    }

    void read_rows() {
        // Null or another value in place of the list counts as no rows, not as an error, provided
        // it is valid JSON.
        if (peek() != '[') {
            skip_value(0);
            return;
        }
        // About 270 bytes a row in a full list: one allocation instead of a doubling series.
        m_out.products.reserve(static_cast<std::size_t>(m_end - m_at) / 256 + 1);
        ++m_at;
        if (closes_at_once(']')) {
            return;
        }
        do {
            skip_space();
            if (peek() == '{') {
                read_row();
            } else {
                // An element that is not an object yields no product; it is still checked, one
                // level below the list.
                skip_value(1);
            }
        } while (next_element(']'));
    }

    void read_removed() {
        if (peek() != '[') {
            skip_value(0);
            return;
        }
        ++m_at;
        if (closes_at_once(']')) {
            return;
        }
        do {
            skip_space();
            const Scalar value = scalar(1);
            // Only whole numbers within 64 bits count as ids; an id in quotes or with a fraction
            // is dropped silently.
            if (value.kind == Scalar::Kind::integer) {
                m_out.removed_ids.push_back(value.integer);
            }
        } while (next_element(']'));
    }

    void read_row() {
        ++m_at;  // '{'
        Product row;
        if (!closes_at_once('}')) {
            do {
                skip_space();
                // The key is turned into a Field at once, so nothing points into the scratch
                // buffer when the value is read. If a key is repeated, the later value overwrites
                // the earlier one.
                const Field field = field_of(string());
                expect(':');
                skip_space();
                const Scalar value = scalar(2);
                if (field != Field::none) {
                    assign(row, field, value);
                }
            } while (next_element('}'));
        }
        // These statics are built once; each row that needs a default shares their data and
        // allocates nothing.
        static const QString no_category = QStringLiteral("Без категории");
        static const QString pieces = QStringLiteral("шт");
        if (row.category.isEmpty()) {
            row.category = no_category;
        }
        // Product starts with this unit already, but a null or empty "unit" in the answer has
        // overwritten it with an empty text by now.
        if (row.unit.isEmpty()) {
            row.unit = pieces;
        }
        m_out.products.push_back(std::move(row));
    }

    // A value read the way the cache has always read a row's fields: numbers as their text in
    // text fields, anything but a number as 0 in number fields.
    void assign(Product& row, Field field, const Scalar& value) {
        // Both readings are worked out before the field is known. A quoted number stays 0, so a
        // price of "12.5" in quotes becomes 0; a flag is true for true or a nonzero number, and
        // false for text, even "true".
        double number = 0;
        bool flag = false;
        switch (value.kind) {
            case Scalar::Kind::integer:
                number = static_cast<double>(value.integer);
                flag = value.integer != 0;
                break;
            case Scalar::Kind::real:
                number = value.real;
                flag = value.real != 0;
                break;
            case Scalar::Kind::boolean:
                flag = value.boolean;
                break;
            case Scalar::Kind::text:
            case Scalar::Kind::null:
                break;
        }
        switch (field) {
            case Field::id:
                // A numeric id 42 becomes "42", the form in which find_product compares ids.
                row.id = text_of(field, value);
                break;
            case Field::name:
                row.name = text_of(field, value);
                break;
            case Field::sku:
                row.sku = text_of(field, value);
                break;
            case Field::category:
                row.category = text_of(field, value);
                break;
            case Field::unit:
                row.unit = text_of(field, value);
                break;
            case Field::barcode:
                row.barcode = text_of(field, value);
                break;
            case Field::price:
                row.price = number;
                break;
            case Field::stock:
                row.stock = number;
                break;
            case Field::purchase_price:
                row.purchase_price = number;
                break;
            case Field::is_service:
                row.is_service = flag;
                break;
            case Field::category_id:
                // Without a whole number the optional stays as it is: 5.0 is read as a real and
                // "5" as text, so neither sets a category id.
                if (value.kind == Scalar::Kind::integer) {
                    row.category_id = value.integer;
                }
                break;
            case Field::is_kit:
                row.is_kit = flag;
                break;
            case Field::none:
                break;
        }
    }

    // A text field's value; made only for text fields, as the numbers of a hundred thousand
    // rows would otherwise each be written out as text for nothing.
    QString text_of(Field field, const Scalar& value) {
        switch (value.kind) {
            case Scalar::Kind::text:
                // Only the two fields whose values repeat go through the map; names, SKUs and
                // barcodes are mostly distinct and would just fill it.
                return field == Field::category || field == Field::unit
                           ? shared(value.text)
                           : QString::fromUtf8(value.text.data(),
                                               static_cast<qsizetype>(value.text.size()));
            case Scalar::Kind::integer:
                return QString::number(value.integer);
            case Scalar::Kind::real:
                // The JSON library writes the shortest text that reads back as the same double, so
                // a SKU sent as 1.50 becomes "1.5".
                return QString::fromStdString(nlohmann::json(value.real).dump());
            case Scalar::Kind::boolean:
                return value.boolean ? QStringLiteral("true") : QStringLiteral("false");
            case Scalar::Kind::null:
                break;
        }
        return {};
    }

    // Category names and units repeat across a hundred thousand rows; one shared copy each.
    QString shared(std::string_view text) {
        // On a hit the returned QString shares its data with the stored one through Qt's implicit
        // sharing, so a repeated category costs a lookup and a reference count.
        const auto it = m_shared.find(text);
        if (it != m_shared.end()) {
            return it->second;
        }
        QString made = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        // The key has to own its text, since the view may lie in the scratch buffer.
        m_shared.emplace(std::string(text), made);
        return made;
    }

    // A value at `depth`: a scalar, or a container that is checked and passed over (kind null).
    Scalar scalar(int depth) {
        // The cursor must already stand on the value's first character, as white space is not
        // skipped here. The result starts as null, so null itself and skipped containers return it
        // untouched.
        Scalar out;
        switch (peek()) {
            case '"':
                out.kind = Scalar::Kind::text;
                out.text = string();
                return out;
            case 't':
                literal("true");
                out.kind = Scalar::Kind::boolean;
                out.boolean = true;
                return out;
            case 'f':
                literal("false");
                out.kind = Scalar::Kind::boolean;
                return out;
            case 'n':
                literal("null");
                return out;
            case '{':
            case '[':
                skip_value(depth);
                return out;
            default:
                // Everything else must be a number; a stray character or the end of the text fails
                // there for want of a digit.
                return number();
        }
    }

    void skip_value(int depth) {
        // Counted from the depth the caller gives: a value at depth 256 is still read, one at 257
        // is refused.
        if (depth > kMaxDepth) {
            fail();
        }
        skip_space();
        const char opening = peek();
        if (opening != '{' && opening != '[') {
            // Called only for what is not a container. Since scalar() sends containers back here,
            // calling it for one would make the two call each other without end.
            scalar(depth);
            return;
        }
        ++m_at;
        const char closing = opening == '{' ? '}' : ']';
        if (closes_at_once(closing)) {
            return;
        }
        do {
            skip_space();
            if (opening == '{') {
                // The key's text is dropped, but reading it checks its quotes and escapes.
                string();
                expect(':');
                skip_space();
            }
            skip_value(depth + 1);
        } while (next_element(closing));
    }

    void literal(std::string_view word) {
        // The remaining length is tested first so that memcmp never reads past the end. What
        // follows the word is left to the caller: in "truex" the 'x' is refused where a comma or
        // bracket is due.
        if (static_cast<std::size_t>(m_end - m_at) < word.size() ||
            std::memcmp(m_at, word.data(), word.size()) != 0) {
            fail();
        }
        m_at += word.size();
    }

    Scalar number() {
        // Checks the spelling by JSON's rules first and converts afterwards, as from_chars alone
        // would let forms such as "05" or "1." through.
        const char* start = m_at;
        const auto digits = [this] {
            const char* first = m_at;
            while (m_at < m_end && *m_at >= '0' && *m_at <= '9') {
                ++m_at;
            }
            return m_at - first;
        };
        if (peek() == '-') {
            ++m_at;
        }
        const char* first_digit = m_at;
        const auto whole = digits();
        // At least one digit is needed, and a zero may only stand alone: "0" and "0.5" pass, "05"
        // and "-" fail.
        if (whole == 0 || (whole > 1 && *first_digit == '0')) {
            fail();
        }
        bool real = false;
        if (peek() == '.') {
            ++m_at;
            real = true;
            if (digits() == 0) {
                fail();
            }
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            real = true;
            if (peek() == '+' || peek() == '-') {
                ++m_at;
            }
            if (digits() == 0) {
                fail();
            }
        }
        Scalar out;
        if (!real) {
            // Up to 9223372036854775807 the value stays an exact integer; one more overflows, and
            // the same characters are read again below as a double.
            const auto [end, error] = std::from_chars(start, m_at, out.integer);
            if (error == std::errc() && end == m_at) {
                out.kind = Scalar::Kind::integer;
                return out;
            }
        }
        // A fraction, an exponent, or a whole number beyond 64 bits.
        const auto [end, error] = std::from_chars(start, m_at, out.real);
        // A magnitude beyond a double, such as 1e999, is not a syntax error: from_chars reports it
        // out of range and leaves `real` at its initial 0.
        if (end != m_at || (error != std::errc() && error != std::errc::result_out_of_range)) {
            fail();
        }
        out.kind = Scalar::Kind::real;
        return out;
    }

    // The string at the reader, decoded; a view into the answer when it has no escapes.
    std::string_view string() {
        if (peek() != '"') {
            fail();
        }
        // Fast path: up to the closing quote nothing is copied. The scan stops at a backslash, and
        // only then does the text move to the scratch buffer.
        const char* start = ++m_at;
        while (m_at < m_end && *m_at != '"' && *m_at != '\\') {
            // JSON forbids raw control characters in strings. The cast matters where char is
            // signed, as the bytes of Cyrillic letters would be negative there and fail this test.
            if (static_cast<unsigned char>(*m_at) < 0x20) {
                fail();
            }
            ++m_at;
        }
        if (m_at < m_end && *m_at == '"') {
            // The length is taken before the increment, so the quote is left out of the view but
            // passed by the cursor.
            return {start, static_cast<std::size_t>(m_at++ - start)};
        }
        // Takes over the part already scanned and discards the previous decoded string. For `A\nB`
        // it starts with "A", then escape() appends the line feed and the loop adds "B".
        m_scratch.assign(start, m_at);
        while (m_at < m_end && *m_at != '"') {
            const char c = *m_at++;
            if (static_cast<unsigned char>(c) < 0x20) {
                fail();
            }
            if (c != '\\') {
                m_scratch += c;
                continue;
            }
            escape();
        }
        // Reached by any string that ends without its closing quote, including one that had no
        // escape.
        if (m_at >= m_end) {
            fail();
        }
        ++m_at;
        return m_scratch;
    }

    void escape() {
        if (m_at >= m_end) {
            fail();
        }
        switch (const char c = *m_at++) {
            case '"':
            case '\\':
            case '/':
                m_scratch += c;
                return;
            case 'b':
                m_scratch += '\b';
                return;
            case 'f':
                m_scratch += '\f';
                return;
            case 'n':
                m_scratch += '\n';
                return;
            case 'r':
                m_scratch += '\r';
                return;
            case 't':
                m_scratch += '\t';
                return;
            case 'u':
                append_code_point(code_point());
                return;
            default:
                fail();
        }
    }

    // The character of a \u escape, a surrogate pair joined; a lone surrogate is refused.
    char32_t code_point() {
        const char32_t first = hex4();
        // A low surrogate cannot come first; the high one is checked for its partner below.
        if (first >= 0xDC00 && first <= 0xDFFF) {
            fail();
        }
        if (first < 0xD800 || first > 0xDBFF) {
            return first;
        }
        literal("\\u");
        const char32_t second = hex4();
        if (second < 0xDC00 || second > 0xDFFF) {
            fail();
        }
        // Each half carries ten bits. For D83D and DE00: 0x3D shifted by ten is 0xF400, plus
        // 0x200, plus 0x10000, gives 0x1F600.
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }

    // Reads exactly four hex digits of either case, four bits each, the first the highest: "00e9"
    // gives 0xE9.
    char32_t hex4() {
        if (m_end - m_at < 4) {
            fail();
        }
        char32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *m_at++;
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= static_cast<char32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<char32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<char32_t>(c - 'A' + 10);
            } else {
                fail();
            }
        }
        return value;
    }

    // Encodes one character as one to four UTF-8 bytes. 0xE9 takes two: 0xC0 | 3 is 0xC3, and 0x80
    // | 0x29 is 0xA9. Surrogates do not reach this point, as code_point() joins or refuses them.
    void append_code_point(char32_t cp) {
        const auto put = [this](char32_t byte) { m_scratch += static_cast<char>(byte); };
        if (cp < 0x80) {
            put(cp);
        } else if (cp < 0x800) {
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        } else {
            put(0xF0 | (cp >> 18));
            put(0x80 | ((cp >> 12) & 0x3F));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }

    const char* m_at;
    const char* m_end;
    ProductAnswer& m_out;
    std::string m_scratch;
    backend::TextMap<QString> m_shared;
};

}  // namespace

// The answer is local, so when the reader throws, the rows read so far are destroyed and the
// caller gets no partial list.
ProductAnswer read_product_answer(std::string_view text) {
    ProductAnswer out;
    AnswerReader(text, out).read();
    return out;
}

}  // namespace vendello::app
