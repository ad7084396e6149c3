#include <gtest/gtest.h>

#include <limits>

#include "backend/wire/records.h"

using namespace vendello::backend;

namespace {

struct LineIn {
    std::int64_t product_id = 0;
    double qty = 1;
    static constexpr auto fields() {
        return std::tuple{field("product_id", &LineIn::product_id).required(),
                          field("qty", &LineIn::qty).at_least(0)};
    }
};

struct OrderIn {
    std::string name;
    std::optional<std::int64_t> client_id;
    double discount = 0;
    bool paid = false;
    std::vector<LineIn> items;
    Patch<std::string> note;
    static constexpr auto fields() {
        return std::tuple{
            field("name", &OrderIn::name).required(),   field("client_id", &OrderIn::client_id),
            field("discount", &OrderIn::discount),      field("paid", &OrderIn::paid),
            field("items", &OrderIn::items).required(), field("note", &OrderIn::note)};
    }
};

std::vector<std::string> issue_types(const json& input) {
    try {
        parse_record<OrderIn>(input, "body");
    } catch (const ValidationError& e) {
        std::vector<std::string> types;
        for (const auto& issue : e.issues()) {
            types.push_back(issue.loc.dump() + " " + issue.type);
        }
        return types;
    }
    return {};
}

}  // namespace

TEST(RecordsTest, ReadsDefaultsAndConvertsUnambiguousValues) {
    const auto in =
        parse_record<OrderIn>(json::parse(R"({"name": "A", "discount": "5", "paid": "true",
                        "items": [{"product_id": "7", "qty": 2}], "unknown": 1})"),
                              "body");
    EXPECT_EQ(in.name, "A");
    EXPECT_FALSE(in.client_id.has_value());
    EXPECT_DOUBLE_EQ(in.discount, 5.0);
    EXPECT_TRUE(in.paid);
    ASSERT_EQ(in.items.size(), 1u);
    EXPECT_EQ(in.items[0].product_id, 7);
    EXPECT_DOUBLE_EQ(in.items[0].qty, 2.0);
    EXPECT_FALSE(in.note.present);
}

TEST(RecordsTest, PatchTellsNullFromAbsent) {
    const auto with_null =
        parse_record<OrderIn>(json::parse(R"({"name": "A", "items": [], "note": null})"), "body");
    EXPECT_TRUE(with_null.note.present);
    EXPECT_FALSE(with_null.note.value.has_value());
    const auto with_text =
        parse_record<OrderIn>(json::parse(R"({"name": "A", "items": [], "note": "x"})"), "body");
    EXPECT_EQ(with_text.note.value.value_or(""), "x");
}

TEST(RecordsTest, ListsEveryProblemWithItsLocation) {
    struct Case {
        json input;
        std::vector<std::string> expected;
    };
    // JSON text has no infinity or NaN (and the parser refuses 1e400), but a tree built in
    // code can hold them: those rows reach the finite-number check.
    const auto order_with = [](const char* key, double value) {
        return json{{"name", "A"}, {"items", json::array()}, {key, value}};
    };
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {json::parse(R"({})"), {R"(["body","name"] missing)", R"(["body","items"] missing)"}},
        {json::parse(R"([1])"), {R"(["body"] model_attributes_type)"}},
        {json::parse(R"({"name": 5, "items": []})"), {R"(["body","name"] string_type)"}},
        {json::parse(R"({"name": null, "items": []})"), {R"(["body","name"] null_not_allowed)"}},
        {json::parse(R"({"name": "A", "items": [{"qty": 1}]})"),
         {R"(["body","items",0,"product_id"] missing)"}},
        {json::parse(R"({"name": "A", "items": [{"product_id": 1.5}]})"),
         {R"(["body","items",0,"product_id"] int_from_float)"}},
        {json::parse(R"({"name": "A", "items": [{"product_id": 1, "qty": -1}]})"),
         {R"(["body","items",0,"qty"] greater_than_equal)"}},
        {json::parse(R"({"name": "A", "items": [], "discount": "abc"})"),
         {R"(["body","discount"] float_parsing)"}},
        {json::parse(R"({"name": "A", "items": [], "discount": "nan"})"),
         {R"(["body","discount"] float_parsing)"}},
        {order_with("discount", inf), {R"(["body","discount"] finite_number)"}},
        {order_with("discount", -inf), {R"(["body","discount"] finite_number)"}},
        {order_with("discount", nan), {R"(["body","discount"] finite_number)"}},
        {json{{"name", "A"}, {"items", {{{"product_id", 1}, {"qty", inf}}}}},
         {R"(["body","items",0,"qty"] finite_number)"}},
        {order_with("client_id", inf), {R"(["body","client_id"] int_parsing)"}},
        {json::parse(R"({"name": "A", "items": [], "client_id": 99999999999999999999})"),
         {R"(["body","client_id"] int_parsing)"}},
        {json::parse(R"({"name": "A", "items": [], "paid": "maybe"})"),
         {R"(["body","paid"] bool_parsing)"}},
        {json::parse(R"({"name": "A", "items": {}})"), {R"(["body","items"] list_type)"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(issue_types(c.input), c.expected) << c.input.dump();
    }
}

TEST(RecordsTest, WritesFieldsInDeclarationOrder) {
    OrderIn out;
    out.name = "Б";
    out.client_id = 3;
    out.items = {{1, 2.5}};
    const std::string text = write_record(out).dump();
    EXPECT_EQ(text, R"({"name":"Б","client_id":3,"discount":0.0,"paid":false,)"
                    R"("items":[{"product_id":1,"qty":2.5}],"note":null})");
}

// The text writer must give the very text of the tree's writer: clients see one format.
TEST(RecordsTest, TextWriterMatchesTheTreeWriter) {
    const std::vector<std::string> names = {
        "",
        "Кабель USB-C × 2",
        "quote \" backslash \\ slash /",
        std::string("controls \b\f\n\r\t and \x01\x1f", 22),
        "emoji 😀 and ё",
        "bad byte \xff here",
        "cut sequence \xd0",
        "overlong \xc0\xaf and surrogate \xed\xa0\x80",
    };
    const std::vector<double> numbers = {0,
                                         1500,
                                         -2.5,
                                         0.1,
                                         1e15,
                                         1e16,
                                         1.5e-7,
                                         1e300,
                                         123456.789,
                                         0.009,
                                         -0.0,
                                         -7,
                                         999999999999999.0,
                                         -999999999999999.0,
                                         1e14 + 0.5};
    for (const std::string& name : names) {
        for (const double number : numbers) {
            OrderIn out;
            out.name = name;
            out.discount = number;
            out.paid = number > 1;
            if (number != 0) {
                out.client_id = static_cast<std::int64_t>(number > 1e18 ? 7 : number);
            }
            out.items = {{1, number}, {-9, 2}};
            out.note.value = name;
            const std::string tree =
                write_record(out).dump(-1, ' ', false, ordered_json::error_handler_t::replace);
            EXPECT_EQ(write_record_text(out), tree) << name << " " << number;
        }
    }
    std::vector<OrderIn> empty;
    EXPECT_EQ(write_record_text(empty), "[]");
    OrderIn not_finite;
    not_finite.discount = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(write_record_text(not_finite), write_record(not_finite).dump());
}

// A list written one record at a time comes out in pieces that join into the list's text.
TEST(RecordsTest, RecordListJoinsIntoTheWholeList) {
    for (const int count : {0, 1, 40000}) {
        SCOPED_TRACE(count);
        std::vector<OrderIn> orders(static_cast<std::size_t>(count));
        RecordListText list;
        for (int i = 0; i < count; ++i) {
            orders[static_cast<std::size_t>(i)].name = "Заказ " + std::to_string(i);
            orders[static_cast<std::size_t>(i)].items = {{i, 0.5}};
            list.add(orders[static_cast<std::size_t>(i)]);
        }
        const std::vector<std::string> pieces = list.take();
        std::string joined;
        for (const std::string& piece : pieces) {
            joined += piece;
        }
        EXPECT_EQ(joined, write_record_text(orders));
        // Forty thousand orders are over a megabyte: more than one piece.
        EXPECT_EQ(pieces.size() > 1, count == 40000);
    }
}

namespace {

struct LimitedIn {
    std::string name;
    double qty = 1;
    double price = 0;
    Patch<std::string> note;
    static constexpr auto fields() {
        return std::tuple{field("name", &LimitedIn::name).chars_at_most(kNameMaxChars),
                          field("qty", &LimitedIn::qty).quantity(),
                          field("price", &LimitedIn::price),
                          field("note", &LimitedIn::note).chars_at_most(kTextMaxChars)};
    }
};

std::string repeated(const std::string& letter, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += letter;
    }
    return out;
}

// The refusal of a request, or "(accepted)".
std::string limit_refusal(const json& input) {
    try {
        parse_record<LimitedIn>(input, "body");
    } catch (const LimitError& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

// Texts are counted in characters, so a Cyrillic name of the limit fits; every number is a
// figure of a sane size, a quantity of a smaller one.
TEST(RecordLimitsTest, TextsAndFiguresPastTheirLimitsAreRefusedByName) {
    const std::string money = "price: не больше 1 000 000 000 000 ₽";
    const std::string quantity = "qty: не больше 1 000 000 000";
    const std::pair<json, std::string> cases[] = {
        {{{"name", repeated("ё", 200)}}, "(accepted)"},
        {{{"name", repeated("ё", 201)}}, "name: не длиннее 200 символов"},
        {{{"note", repeated("n", 2000)}}, "(accepted)"},
        {{{"note", repeated("n", 2001)}}, "note: не длиннее 2000 символов"},
        {{{"note", nullptr}}, "(accepted)"},
        {{{"qty", 1e9}, {"price", -1e12}}, "(accepted)"},
        {{{"qty", 1e9 + 1}}, quantity},
        {{{"qty", "1e307"}}, quantity},
        {{{"price", 1e12 + 1}}, money},
        {{{"price", -1e307}}, money},
        {{{"price", 1e307}, {"qty", 1e307}}, quantity},
    };
    for (const auto& [input, refusal] : cases) {
        EXPECT_EQ(limit_refusal(input), refusal) << input.dump().substr(0, 80);
    }
    // A malformed request is still a validation problem first.
    EXPECT_THROW(parse_record<LimitedIn>({{"qty", "x"}, {"price", 1e307}}, "body"),
                 ValidationError);
}

TEST(RecordLimitsTest, WorkedOutFiguresAreRefusedPastTheirLimits) {
    EXPECT_NO_THROW(check_money_figure("Сумма чека", 1e12));
    EXPECT_NO_THROW(check_quantity_figure("Остаток", -1e9));
    for (const double bad : {1e12 * 1.01, -1e13, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
        try {
            check_money_figure("Сумма чека", bad);
            ADD_FAILURE() << bad;
        } catch (const LimitError& e) {
            EXPECT_STREQ(e.what(), "Сумма чека: не больше 1 000 000 000 000 ₽");
        }
    }
    EXPECT_THROW(check_quantity_figure("Остаток", 1e9 + 1), LimitError);
}
