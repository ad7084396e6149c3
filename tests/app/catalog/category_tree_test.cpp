#include <gtest/gtest.h>

#include <QStringList>

#include "app/catalog/category_test_data.h"
#include "app/catalog/category_tree.h"
#include "app/ui/money_text.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

QStringList names(const std::vector<CategoryNode>& nodes) {
    QStringList out;
    for (const CategoryNode& node : nodes) {
        out << node.name;
    }
    return out;
}

TEST(CategoryTreeTest, CountsAndValuesAddUpFromTheLeavesWithoutServices) {
    const std::vector<CategoryProduct> products{
        product(10, 1, 2, 100),           // directly in the top category: 200
        product(11, 2, 3, 50),            // Компьютеры: 150
        product(12, 3, 1, 1000),          // Ноутбуки: 1000
        product(13, 3, -4, 500),          // negative stock is worth nothing, still counted
        product(14, 3, 5, 700, true),     // a service counts nowhere
        product(15, 4, 1.5, 10),          // Телефоны: 15
        product(16, std::nullopt, 9, 9),  // no category
        product(17, 99, 1, 1),            // a category that is not in the list
    };
    const std::vector<CategoryNode> tree = build_category_tree(electronics(), products);
    ASSERT_EQ(names(tree), (QStringList{"Электроника", "Еда"}));
    const CategoryNode& top = tree[0];
    struct Expect {
        std::int64_t id;
        int direct_count;
        double direct_value;
        int count;
        double value;
        int subs;
    };
    for (const Expect& e : std::vector<Expect>{{1, 1, 200, 5, 1365, 2},
                                               {2, 1, 150, 3, 1150, 1},
                                               {3, 2, 1000, 2, 1000, 0},
                                               {4, 1, 15, 1, 15, 0},
                                               {5, 0, 0, 0, 0, 0}}) {
        const CategoryNode* node = find_category(tree, e.id);
        ASSERT_NE(node, nullptr) << e.id;
        EXPECT_EQ(node->direct_product_count, e.direct_count) << e.id;
        EXPECT_DOUBLE_EQ(node->direct_warehouse_value, e.direct_value) << e.id;
        EXPECT_EQ(node->product_count, e.count) << e.id;
        EXPECT_DOUBLE_EQ(node->warehouse_value, e.value) << e.id;
        EXPECT_EQ(node->sub_count(), e.subs) << e.id;
    }
    EXPECT_EQ(top.slug(), "vendello:1");
    EXPECT_EQ(top.children[0].parent_id, 1);
    EXPECT_EQ(find_category(tree, 99), nullptr);
}

TEST(CategoryTreeTest, WithoutProductsEveryCountIsZero) {
    const std::vector<CategoryNode> tree = build_category_tree(electronics(), {});
    for (const std::int64_t id : {1, 2, 3, 4, 5}) {
        const CategoryNode* node = find_category(tree, id);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->product_count, 0);
        EXPECT_EQ(node->warehouse_value, 0);
    }
    EXPECT_TRUE(build_category_tree({}, {product(1, 1, 1, 1)}).empty());
}

TEST(CategoryTreeTest, CategoriesWithoutAReachableParentAreTopLevel) {
    // 7's parent was deleted; 8 names itself as parent.
    const std::vector<CategoryNode> tree =
        build_category_tree({category(1, "Напитки"), category(7, "Соки", 42),
                             category(8, "Петля", 8), category(9, "Чай", 1)},
                            {product(1, 7, 2, 30)});
    EXPECT_EQ(names(tree), (QStringList{"Напитки", "Петля", "Соки"}));
    EXPECT_EQ(names(tree[0].children), QStringList{"Чай"});
    EXPECT_EQ(find_category(tree, 7)->product_count, 1);
}

TEST(CategoryTreeTest, SiblingsSortBySortOrderThenByNameWithoutRegardToCase) {
    const std::vector<CategoryNode> tree = build_category_tree(
        {category(1, "яблоки", std::nullopt, 0), category(2, "Бананы", std::nullopt, 0),
         category(3, "абрикосы", std::nullopt, 0), category(4, "Zebra", std::nullopt, 0),
         category(5, "apple", std::nullopt, 0), category(6, "Первая", std::nullopt, -1),
         category(7, "Последняя", std::nullopt, 5), category(8, "АБРИКОСЫ", std::nullopt, 0),
         category(20, "в", 1, 2), category(21, "Б", 1, 1), category(22, "а", 1, 2),
         category(9, "Ёлочные игрушки", std::nullopt, 0), category(10, "Елки", std::nullopt, 0)},
        {});
    // Russian order: "Ё" beside "Е", case folded, Cyrillic before Latin.
    EXPECT_EQ(names(tree),
              (QStringList{"Первая", "абрикосы", "АБРИКОСЫ", "Бананы", "Елки", "Ёлочные игрушки",
                           "яблоки", "apple", "Zebra", "Последняя"}));
    EXPECT_EQ(names(find_category(tree, 1)->children), (QStringList{"Б", "а", "в"}));
}

TEST(CategoryTreeTest, SubtreeProductsIncludeServicesAndEveryLevelBelow) {
    const std::vector<CategoryProduct> products{
        product(10, 1, 1, 1), product(11, 3, 1, 1), product(12, 3, 0, 0, true),
        product(13, 4, 1, 1), product(14, 5, 1, 1), product(15, std::nullopt, 1, 1)};
    const std::vector<CategoryNode> tree = build_category_tree(electronics(), products);
    const std::vector<std::pair<std::int64_t, std::vector<std::int64_t>>> cases{
        {1, {10, 11, 12, 13}}, {2, {11, 12}}, {3, {11, 12}}, {4, {13}}, {5, {14}}};
    for (const auto& [id, expected] : cases) {
        EXPECT_EQ(subtree_product_ids(*find_category(tree, id), products), expected) << id;
    }
    EXPECT_EQ(subtree_category_ids(*find_category(tree, 1)),
              (std::vector<std::int64_t>{1, 2, 3, 4}));
}

TEST(CategoryTreeTest, MoneyTextKeepsTheSign) {
    const std::vector<std::pair<double, QString>> cases{{0, "0 ₽"},
                                                        {999.4, "999,40 ₽"},
                                                        {1234.4, "1 234,40 ₽"},
                                                        {-1234.6, "-1 234,60 ₽"},
                                                        {-0.4, "-0,40 ₽"},
                                                        {-0.001, "0 ₽"},
                                                        {1234567.5, "1 234 567,50 ₽"},
                                                        {1234.999, "1 235 ₽"},
                                                        {1000000, "1 000 000 ₽"}};
    for (const auto& [amount, text] : cases) {
        EXPECT_EQ(signed_money_text(amount), text) << amount;
    }
}

TEST(CategoryTreeTest, ApiProductsKeepWhatTheTreeNeeds) {
    backend::ProductOut p;
    p.id = 5;
    p.category_id = 3;
    p.stock = 4;
    p.purchase_price = 12.5;
    p.is_service = true;
    const std::vector<CategoryProduct> out = category_products({p});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].id, 5);
    EXPECT_EQ(out[0].category_id, 3);
    EXPECT_EQ(out[0].stock, 4);
    EXPECT_EQ(out[0].purchase_price, 12.5);
    EXPECT_TRUE(out[0].is_service);
}

}  // namespace
}  // namespace vendello::test
