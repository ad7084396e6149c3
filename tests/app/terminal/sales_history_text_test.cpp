// The texts of the sales history: names of sales, the line under them, day badges and counts,
// the bounds of each period and what the search finds.
#include <gtest/gtest.h>

#include "app/terminal/sales_history_text.h"

namespace vendello::test {
namespace {

using namespace vendello::app;
using backend::SaleLineOut;
using backend::SaleOut;

// The product id defaults to 5, which is the number seen in "Товар #5" when the name is blank.
// Pass std::nullopt for a line without a product.
SaleLineOut item(const std::string& name, double qty, std::optional<std::int64_t> product = 5) {
    SaleLineOut line;
    line.name = name;
    line.qty = qty;
    line.product_id = product;
    return line;
}

// A completed sale at 14:05, the time that appears in the expected lines below. Fields not set
// here, such as payment type and client, keep the defaults of SaleOut until a test sets them.
SaleOut sale(std::int64_t id, std::vector<SaleLineOut> items, const std::string& channel = "Касса",
             const std::string& created_at = "2026-03-15 14:05:00") {
    SaleOut out;
    out.id = id;
    out.items = std::move(items);
    out.channel = channel;
    out.status = "completed";
    out.created_at = created_at;
    return out;
}

// A fixed now, so period bounds and fallback moments do not depend on when the tests run.
const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 30, 0));

TEST(SalesHistoryTextTest, TitleNamesTheSaleByItsLines) {
    struct Case {
        std::vector<SaleLineOut> items;
        const char* title;
    };
    // A single line gives its trimmed name and quantity, without trailing zeros: 2.0 becomes "2".
    // A blank name falls back to the product id, and without an id to plain "Товар". With several
    // lines the first is named and the other lines are counted, not their quantities: three lines
    // holding 1, 2 and 1 pieces give "и ещё 2".
    const std::vector<Case> cases = {
        {{}, "Продажа #7"},
        {{item("Кабель", 1.5)}, "Кабель × 1.5"},
        {{item("Кабель", 2)}, "Кабель × 2"},
        {{item("  Чехол  ", 0.125)}, "Чехол × 0.125"},
        {{item("  ", 1)}, "Товар #5 × 1"},
        {{item("", 3, std::nullopt)}, "Товар × 3"},
        {{item("Кабель", 1), item("Чехол", 2), item("Стекло", 1)}, "Кабель и ещё 2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sale_title(sale(7, c.items)), QString::fromUtf8(c.title));
    }
}

TEST(SalesHistoryTextTest, SaleLineJoinsChannelStateTimeClientAndDiscount) {
    struct Case {
        const char* what;
        std::string channel;
        std::string payment_type;
        std::string status;
        double returned_amount;
        std::optional<std::string> client;
        double discount;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"cash", "Касса · Наличные", "cash", "completed", 0, std::nullopt, 0,
         "Касса · Наличные · 14:05"},
        {"empty channel", "", "cash", "completed", 0, std::nullopt, 0, "Касса · 14:05"},
        {"credit channel already says so", "Касса · В долг", "credit", "credit", 0, "Анна", 0,
         "Касса · В долг · 14:05 · Анна"},
        {"any letter case", "касса · в ДОЛГ", "credit", "credit", 0, "Анна", 0,
         "касса · в ДОЛГ · 14:05 · Анна"},
        {"returned credit sale", "Касса", "credit", "returned", 1490, "Анна", 0,
         "Касса · В долг · Возврат · 14:05 · Анна"},
        {"part returned", "Касса · Наличные", "cash", "completed", 250, std::nullopt, 0,
         "Касса · Наличные · частичный возврат · 14:05"},
        {"return below the tolerance", "Касса", "cash", "completed", 0.005, std::nullopt, 0,
         "Касса · 14:05"},
        {"paid-off credit sale keeps no client", "Касса · В долг", "cash", "completed", 0, "Анна",
         0, "Касса · В долг · 14:05"},
        {"account named like the till", "Касса · Касса", "cash", "completed", 0, std::nullopt, 0,
         "Касса · 14:05"},
        {"discount", "Касса", "cash", "completed", 0, std::nullopt, 1500.4,
         "Касса · 14:05 · скидка 1 500,40 ₽"},
    };
    for (const Case& c : cases) {
        SaleOut s = sale(3, {item("Кабель", 1)}, c.channel);
        s.payment_type = c.payment_type;
        s.status = c.status;
        s.returned_amount = c.returned_amount;
        s.client_name = c.client;
        s.discount = c.discount;
        EXPECT_EQ(sale_line(s, sale_moment(s.created_at, kNow)), QString::fromUtf8(c.line))
            << c.what;
    }
}

TEST(SalesHistoryTextTest, CountNounFollowsTheNumber) {
    // Russian plurals go by the last digit, except that 11 to 14 take "продаж". So 21 and 101 end
    // like 1, and 22 like 2, but 111 and 112 follow 11 and 12. Zero goes with 5.
    const std::vector<std::pair<int, const char*>> cases = {
        {1, "1 продажа"},     {2, "2 продажи"},    {4, "4 продажи"},    {5, "5 продаж"},
        {11, "11 продаж"},    {12, "12 продаж"},   {14, "14 продаж"},   {21, "21 продажа"},
        {22, "22 продажи"},   {25, "25 продаж"},   {111, "111 продаж"}, {112, "112 продаж"},
        {101, "101 продажа"}, {250, "250 продаж"}, {0, "0 продаж"},
    };
    for (const auto& [count, text] : cases) {
        EXPECT_EQ(sales_count_text(count), QString::fromUtf8(text)) << count;
    }
}

TEST(SalesHistoryTextTest, DayBadgeAndHeading) {
    // One day after kNow, so that 15 March is yesterday here.
    const QDate today(2026, 3, 16);
    EXPECT_EQ(day_badge(today, today), QStringLiteral("СЕГОДНЯ"));
    EXPECT_EQ(day_badge(QDate(2026, 3, 15), today), QStringLiteral("ВЧЕРА"));
    EXPECT_EQ(day_badge(QDate(2026, 3, 14), today), QStringLiteral("14.03"));
    // Tomorrow gets a plain date: only today and yesterday have words.
    EXPECT_EQ(day_badge(QDate(2026, 3, 17), today), QStringLiteral("17.03"));
    EXPECT_EQ(day_heading(QDate(2026, 3, 16)), QStringLiteral("16.03.2026  Понедельник"));
    EXPECT_EQ(day_heading(QDate(2026, 3, 15)), QStringLiteral("15.03.2026  Воскресенье"));
    EXPECT_EQ(day_heading(QDate(2026, 3, 10)), QStringLiteral("10.03.2026  Вторник"));
}

TEST(SalesHistoryTextTest, StoredMomentsAreReadLeniently) {
    // Both separators are read, fractions of a second are dropped and a bare date means midnight.
    // Text that is no date, an empty string and the impossible 30 February all give the fallback,
    // so a bad value still has a moment to be shown and grouped by.
    const std::vector<std::pair<const char*, QDateTime>> cases = {
        {"2026-03-14 14:05:09", QDateTime(QDate(2026, 3, 14), QTime(14, 5, 9))},
        {"2026-03-14T14:05:09", QDateTime(QDate(2026, 3, 14), QTime(14, 5, 9))},
        {"2026-03-14 14:05:09.250", QDateTime(QDate(2026, 3, 14), QTime(14, 5, 9))},
        {"2026-03-14", QDateTime(QDate(2026, 3, 14), QTime(0, 0))},
        {"вчера", kNow},
        {"", kNow},
        {"2026-02-30 10:00:00", kNow},
    };
    for (const auto& [text, moment] : cases) {
        EXPECT_EQ(sale_moment(text, kNow), moment) << text;
    }
}

TEST(SalesHistoryTextTest, PeriodBoundsHintsAndHeadings) {
    const QDate first(2026, 3, 1);
    const QDate last(2026, 3, 14);
    struct Case {
        SalesPeriod period;
        const char* from;
        const char* to;
        const char* hint;
        const char* heading;
    };
    // From 15 March 10:30 the week goes back 7 days, the month 31 and the year 366, keeping the
    // time of day. The day starts at 21:00 the evening before. These four leave date_to empty;
    // only the interval has an end, and its bounds are dates without a time.
    const std::vector<Case> cases = {
        {SalesPeriod::day, "2026-03-14 21:00:00", "", "за день", "Продажи (за день)"},
        {SalesPeriod::week, "2026-03-08 10:30:00", "", "за неделю", "Продажи (за неделю)"},
        {SalesPeriod::month, "2026-02-12 10:30:00", "", "за месяц", "Продажи (за месяц)"},
        {SalesPeriod::year, "2025-03-14 10:30:00", "", "за год", "Продажи (за год)"},
        {SalesPeriod::interval, "2026-03-01", "2026-03-14", "С 01.03.2026 по 14.03.2026",
         "Продажи (с 01.03.2026 по 14.03.2026)"},
    };
    for (const Case& c : cases) {
        // The interval dates are passed for every period, which shows that the other four ignore
        // them.
        const SalesPeriodBounds bounds = sales_period_bounds(c.period, kNow, first, last);
        EXPECT_EQ(bounds.date_from, c.from) << c.hint;
        EXPECT_EQ(bounds.date_to, c.to) << c.hint;
        EXPECT_EQ(sales_period_hint(c.period, first, last), QString::fromUtf8(c.hint));
        EXPECT_EQ(sales_list_heading(c.period, first, last), QString::fromUtf8(c.heading));
    }
}

TEST(SalesHistoryTextTest, SearchFindsTimeDateClientTitleChannelAndNumber) {
    SaleOut morning =
        sale(41, {item("Кабель USB-C", 1)}, "Касса · Наличные", "2026-03-15 14:05:00");
    // Same hour and minute as the first sale but another day and second, so a search for "14:05"
    // must find both, while a search by date finds only this one.
    SaleOut other_day = sale(42, {item("Чехол", 1)}, "Касса · Карта", "2026-03-09 14:05:59");
    SaleOut later = sale(43, {item("Стекло", 1)}, "Касса · В долг", "2026-03-15 14:50:00");
    later.client_name = "Анна Петрова";
    const std::vector<SaleOut> sales = {morning, other_day, later};
    // Ids come back in the order of the list, so each result can be compared as a whole.
    const auto found = [&](const char* query) {
        std::vector<std::int64_t> ids;
        for (const SaleOut& s : sales) {
            if (sale_matches(s, sale_moment(s.created_at, kNow), QString::fromUtf8(query))) {
                ids.push_back(s.id);
            }
        }
        return ids;
    };
    // The third sale, at 14:50, stays out: the digits have to match in order.
    EXPECT_EQ(found("14:05"), (std::vector<std::int64_t>{41, 42}));
    // Letter case is ignored for Cyrillic as well as Latin, here and in the two searches that
    // follow.
    EXPECT_EQ(found("АННА"), (std::vector<std::int64_t>{43}));
    EXPECT_EQ(found("usb"), (std::vector<std::int64_t>{41}));
    EXPECT_EQ(found("карта"), (std::vector<std::int64_t>{42}));
    EXPECT_EQ(found("09.03.2026"), (std::vector<std::int64_t>{42}));
    // Only the sale number contains 43, so this match can come from nowhere else.
    EXPECT_EQ(found("43"), (std::vector<std::int64_t>{43}));
    // A query of spaces alone counts as no query and keeps every sale.
    EXPECT_EQ(found("  "), (std::vector<std::int64_t>{41, 42, 43}));
    EXPECT_TRUE(found("блендер").empty());
}

}  // namespace
}  // namespace vendello::test
