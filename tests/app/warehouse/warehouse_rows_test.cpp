// What the warehouse table shows of a product and which products pass its filters.
#include <gtest/gtest.h>

#include "app/warehouse/warehouse_rows.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Checks the pure functions behind the warehouse table, with no window or server. Products built
// by item() go through the stock text, the colour and the stock filter one at a time, and then as
// a list through the combined category, search and stock filter. The list functions work on
// positions: the filter returns indexes into the products, and the folded search texts are made
// from that same list, so these must be built after the last change to it.
Product item(const QString& id, double stock, bool kit = false, bool service = false,
             std::optional<std::int64_t> category = std::nullopt) {
    Product p;
    p.id = id;
    p.name = QStringLiteral("Товар ") + id;
    p.sku = QStringLiteral("ART-") + id;
    p.stock = stock;
    p.is_kit = kit;
    p.is_service = service;
    p.category_id = category;
    return p;
}

TEST(WarehouseRowsTest, StockTextsColoursAndFilters) {
    const QColor red(0xE1, 0x52, 0x52);
    const QColor amber(0xD9, 0x77, 0x06);
    // Each row is one product with its expected text, colour and filter results. Stock 3 counts as
    // running out and 5 does not. Kits and services carry no warning colour even at zero, where an
    // ordinary product turns red.
    const struct {
        Product product;
        QString text;
        std::optional<QColor> colour;
        // Passes "Все остатки", "В наличии", "Заканчивается", "Нет на складе".
        bool passes[4];
    } cases[] = {
        {item("1", -3), "0 шт", red, {true, false, false, false}},
        {item("2", 0), "0 шт", red, {true, false, false, true}},
        {item("3", 2.5), "2.5 шт", amber, {true, true, true, false}},
        {item("4", 5), "5 шт", std::nullopt, {true, true, false, false}},
        {item("5", 3, true), "3 компл", std::nullopt, {true, true, true, false}},
        {item("6", 0, true), "0 компл", std::nullopt, {true, false, false, true}},
        {item("7", 0, false, true), "услуга", std::nullopt, {true, false, false, true}},
    };
    const WhStockFilter filters[] = {WhStockFilter::all, WhStockFilter::in_stock,
                                     WhStockFilter::running_out, WhStockFilter::out_of_stock};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product.id.toStdString());
        EXPECT_EQ(warehouse_stock_text(c.product), c.text);
        EXPECT_EQ(warehouse_stock_colour(c.product), c.colour);
        for (int f = 0; f < 4; ++f) {
            // The filter sees just the number, so a service with zero stock passes as out of stock
            // although its text is "услуга". A negative stock passes neither that filter nor the
            // in-stock one.
            EXPECT_EQ(passes_stock_filter(c.product.stock, filters[f]), c.passes[f]) << f;
        }
    }
    EXPECT_EQ(warehouse_name_text(item("5", 3, true)), "[комплект] Товар 5");
    // Quantities are printed with as many digits as the double needs, without rounding, and a
    // million is written out without an exponent.
    EXPECT_EQ(warehouse_quantity_text(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(warehouse_quantity_text(1e6), "1000000");
}

TEST(WarehouseRowsTest, CategorySearchAndStockFiltersTogether) {
    // Root 1 → child 2 → grandchild 3; root 4.
    std::vector<backend::CategoryOut> categories(4);
    categories[0] = {.id = 1, .name = "Напитки"};
    categories[1] = {.id = 2, .name = "Чай", .parent_id = 1};
    categories[2] = {.id = 3, .name = "Зелёный", .parent_id = 2};
    categories[3] = {.id = 4, .name = "Посуда"};
    std::vector<Product> products = {item("10", 7, false, false, 1), item("11", 0, false, false, 3),
                                     item("12", 2, false, false, 4), item("13", 9),
                                     item("14", 1, false, false, 2)};
    // The new name and id have to be set before the search texts are folded, or the search for
    // "сенча" would miss product 11.
    products[1].name = QStringLiteral("ЧАЙ Сенча");
    products[3].id = QStringLiteral("task:5");
    const auto tree = build_category_tree(categories, category_products(products));
    const auto folded = fold_search_texts(products);

    // Turns the returned indexes back into ids, so the expectations below also check that the
    // order of the list is kept.
    const auto ids = [&](const WhFilter& filter) {
        std::vector<QString> out;
        for (const int i : filter_warehouse(products, folded, filter)) {
            out.push_back(products[static_cast<std::size_t>(i)].id);
        }
        return out;
    };
    // The id must exist in the tree, as the result of the lookup is dereferenced at once. below(2)
    // gives categories 2 and 3.
    const auto below = [&](std::int64_t id) {
        const auto subtree = subtree_category_ids(*find_category(tree, id));
        return std::unordered_set<std::int64_t>(subtree.begin(), subtree.end());
    };
    using Ids = std::vector<QString>;
    // Entries that are not catalogue products never show.
    EXPECT_EQ(ids({}), (Ids{"10", "11", "12", "14"}));
    EXPECT_EQ(ids({.categories = below(1)}), (Ids{"10", "11", "14"}));
    // Products 11 and 14 lie below category 2, but 11 has zero stock, so 14 remains.
    EXPECT_EQ(ids({.categories = below(2), .stock = WhStockFilter::in_stock}), (Ids{"14"}));
    EXPECT_EQ(ids({.search = "сенча"}), (Ids{"11"}));
    EXPECT_EQ(ids({.search = "art-12"}), (Ids{"12"}));
    // The conditions are combined: product 11 matches the text but sits in category 3, outside
    // root 4.
    EXPECT_EQ(ids({.categories = below(4), .search = "сенча"}), Ids{});

    // A search opens the ancestors of each match's category, not that category itself.
    EXPECT_EQ(search_expanded_categories(products, folded, "сенча", tree),
              (std::set<std::int64_t>{1, 2}));
    // Product 12 is directly in a root category, so there is nothing above it to open.
    EXPECT_EQ(search_expanded_categories(products, folded, "art-12", tree),
              std::set<std::int64_t>{});
    // Ancestors are listed from the nearest parent up to the root.
    EXPECT_EQ(category_ancestors(tree, 3), (std::vector<std::int64_t>{2, 1}));
}

}  // namespace
}  // namespace vendello::test
