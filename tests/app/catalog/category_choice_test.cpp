#include <gtest/gtest.h>

#include <QStringList>

#include "app/catalog/category_choice.h"
#include "app/catalog/category_test_data.h"

namespace vendello::test {
namespace {

using namespace vendello::app;
using Kind = CategoryChoice::Kind;

CategoryPickerOptions options(bool allow_none, QString all_label = {}) {
    CategoryPickerOptions out;
    out.allow_none = allow_none;
    out.all_label = std::move(all_label);
    return out;
}

// "name@depth" per row, "+" when expanded, "*" when selected.
QStringList describe(const std::vector<CategoryTreeRow>& rows) {
    QStringList out;
    for (const CategoryTreeRow& row : rows) {
        out << QStringLiteral("%1@%2%3%4")
                   .arg(row.name)
                   .arg(row.depth)
                   .arg(row.expanded ? "+" : "")
                   .arg(row.selected ? "*" : "");
    }
    return out;
}

TEST(CategoryChoiceTest, StartsOnAllThenNoCategoryThenNothing) {
    struct Case {
        CategoryPickerOptions options;
        Kind kind;
        QString label;
        bool enabled;
        int count;
    };
    const std::vector<Case> cases{
        {options(true, "Все категории"), Kind::all, "Все категории", true, 2},
        {options(true), Kind::none, "Без категории", true, 1},
        {options(false, "Все"), Kind::all, "Все", true, 1},
        {options(false), Kind::nothing, "Нет категорий — создайте на складе", false, 0},
    };
    for (const Case& c : cases) {
        CategoryChoice choice(c.options);
        choice.set_categories({});
        EXPECT_EQ(choice.kind(), c.kind) << c.label.toStdString();
        EXPECT_EQ(choice.label(), c.label);
        EXPECT_EQ(choice.enabled(), c.enabled) << c.label.toStdString();
        EXPECT_EQ(choice.count(), c.count) << c.label.toStdString();
        EXPECT_EQ(choice.category_id(), std::nullopt);
    }
}

TEST(CategoryChoiceTest, WithoutAnyOtherEntryTheFirstTopLevelCategoryIsChosen) {
    CategoryChoice choice(options(false));
    choice.set_categories(electronics());
    EXPECT_EQ(choice.kind(), Kind::category);
    EXPECT_EQ(choice.category_id(), 1);
    EXPECT_EQ(choice.label(), "Электроника");
    EXPECT_TRUE(choice.enabled());
    EXPECT_EQ(choice.count(), 5);
    // The chosen category disappears: the new first one takes its place.
    choice.set_categories({category(5, "Еда"), category(6, "Вода")});
    EXPECT_EQ(choice.category_id(), 6);
    choice.set_categories({});
    EXPECT_EQ(choice.kind(), Kind::nothing);
    EXPECT_EQ(choice.label(), "Нет категорий — создайте на складе");
}

TEST(CategoryChoiceTest, NewCategoriesKeepAChoiceThatIsStillPossible) {
    CategoryChoice choice(options(true, "Все категории"));
    choice.set_categories(electronics());
    ASSERT_TRUE(choice.set_category_id(3));
    EXPECT_TRUE(choice.is_expanded(1));
    EXPECT_TRUE(choice.is_expanded(2));
    EXPECT_FALSE(choice.is_expanded(3));

    choice.set_categories(electronics());
    EXPECT_EQ(choice.category_id(), 3);
    // Gone: back to "all", the first fallback.
    choice.set_categories({category(1, "Электроника")});
    EXPECT_TRUE(choice.is_all());

    CategoryChoice with_none(options(true));
    with_none.set_categories(electronics());
    with_none.set_category_id(4);
    with_none.set_categories({category(1, "Электроника")});
    EXPECT_EQ(with_none.kind(), Kind::none);
}

TEST(CategoryChoiceTest, SettingAnId) {
    struct Case {
        const char* name;
        CategoryPickerOptions options;
        std::optional<std::int64_t> start;
        std::optional<std::int64_t> id;
        Kind kind;
        std::optional<std::int64_t> chosen;
        bool changed;
    };
    const std::vector<Case> cases{
        {"known id", options(true), std::nullopt, 4, Kind::category, 4, true},
        {"same id again", options(true), 4, 4, Kind::category, 4, false},
        {"unknown id changes nothing", options(true), 4, 77, Kind::category, 4, false},
        {"none with no-category", options(true, "Все"), 4, std::nullopt, Kind::none, std::nullopt,
         true},
        {"none falls to all", options(false, "Все"), 4, std::nullopt, Kind::all, std::nullopt,
         true},
        {"none with neither", options(false), 4, std::nullopt, Kind::category, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CategoryChoice choice(c.options);
        choice.set_categories(electronics());
        if (c.start) {
            choice.set_category_id(c.start);
        }
        EXPECT_EQ(choice.set_category_id(c.id), c.changed);
        EXPECT_EQ(choice.kind(), c.kind);
        EXPECT_EQ(choice.category_id(), c.chosen);
    }
}

TEST(CategoryChoiceTest, AllNeedsAnAllLabel) {
    CategoryChoice without(options(true));
    without.set_categories(electronics());
    EXPECT_FALSE(without.set_all());
    EXPECT_FALSE(without.is_all());

    CategoryChoice with(options(true, "Все"));
    with.set_categories(electronics());
    with.set_category_id(2);
    EXPECT_TRUE(with.set_all());
    EXPECT_TRUE(with.is_all());
    EXPECT_EQ(with.category_id(), std::nullopt);
}

TEST(CategoryChoiceTest, MatchNames) {
    CategoryChoice choice(options(true, "Все"));
    choice.set_categories(electronics());
    EXPECT_EQ(choice.match_names(), std::nullopt);

    choice.set_category_id(std::nullopt);
    EXPECT_EQ(choice.match_names(), (QSet<QString>{"Без категории", ""}));

    const std::vector<std::pair<std::int64_t, QSet<QString>>> cases{
        {1, {"Электроника", "Компьютеры", "Ноутбуки", "Телефоны"}},
        {2, {"Компьютеры", "Ноутбуки"}},
        {3, {"Ноутбуки"}},
        {5, {"Еда"}}};
    for (const auto& [id, expected] : cases) {
        choice.set_category_id(id);
        EXPECT_EQ(choice.match_names(), expected) << id;
    }

    // The chosen category is gone from a picker that has nothing to fall back to but it: the
    // choice moves to the first category, whose names are then matched.
    CategoryChoice strict(options(false));
    strict.set_categories(electronics());
    strict.set_category_id(3);
    strict.set_categories({category(5, "Еда")});
    EXPECT_EQ(strict.match_names(), QSet<QString>{"Еда"});
    strict.set_categories({});
    EXPECT_EQ(strict.match_names(), QSet<QString>{});
}

TEST(CategoryChoiceTest, RowsFollowTheExpandedSet) {
    CategoryChoice choice(options(true, "Все категории"));
    choice.set_categories(electronics());
    EXPECT_EQ(describe(choice.rows({})),
              (QStringList{"Все категории@0*", "Без категории@0", "Электроника@0", "Еда@0"}));
    choice.toggle_expanded(1);
    choice.set_category_id(4);
    EXPECT_EQ(describe(choice.rows({})),
              (QStringList{"Все категории@0", "Без категории@0", "Электроника@0+", "Компьютеры@1",
                           "Телефоны@1*", "Еда@0"}));
    choice.toggle_expanded(1);
    EXPECT_EQ(describe(choice.rows({})),
              (QStringList{"Все категории@0", "Без категории@0", "Электроника@0", "Еда@0"}));
    const std::vector<CategoryTreeRow> rows = choice.rows({});
    EXPECT_TRUE(rows[2].has_children);
    EXPECT_FALSE(rows[3].has_children);
    EXPECT_EQ(rows[2].id, 1);
    EXPECT_EQ(rows[0].kind, CategoryTreeRow::Kind::all);
    EXPECT_EQ(rows[1].kind, CategoryTreeRow::Kind::none);
}

TEST(CategoryChoiceTest, SearchShowsThePathToAMatchAndKeepsItExpanded) {
    CategoryChoice choice(options(true, "Все категории"));
    choice.set_categories(electronics());
    // Part of a deep name, with blanks around it and another case.
    EXPECT_EQ(describe(choice.rows(QStringLiteral("  УТБ "))),
              (QStringList{"Электроника@0+", "Компьютеры@1+", "Ноутбуки@2"}));
    EXPECT_EQ(describe(choice.rows({})),
              (QStringList{"Все категории@0*", "Без категории@0", "Электроника@0+", "Компьютеры@1+",
                           "Ноутбуки@2", "Телефоны@1", "Еда@0"}));
}

TEST(CategoryChoiceTest, SearchFiltersTheFixedRowsByTheirLabels) {
    CategoryChoice choice(options(true, "Все категории"));
    choice.set_categories(electronics());
    const std::vector<std::pair<QString, QStringList>> cases{
        {"катег", {"Все категории@0*", "Без категории@0"}},
        {"все", {"Все категории@0*"}},
        {"еда", {"Еда@0"}},
        // A name matches on its own; its closed children stay hidden and it is not opened.
        {"электро", {"Электроника@0"}},
        {"нет такой", {}},
    };
    for (const auto& [search, expected] : cases) {
        EXPECT_EQ(describe(choice.rows(search)), expected) << search.toStdString();
    }
    EXPECT_FALSE(choice.is_expanded(1));
}

TEST(CategoryChoiceTest, PickingARow) {
    CategoryChoice choice(options(true, "Все"));
    choice.set_categories(electronics());
    const std::vector<CategoryTreeRow> rows = choice.rows(QStringLiteral("ноут"));
    choice.pick(rows.back());
    EXPECT_EQ(choice.category_id(), 3);
    CategoryTreeRow fixed;
    fixed.kind = CategoryTreeRow::Kind::none;
    choice.pick(fixed);
    EXPECT_EQ(choice.kind(), Kind::none);
    fixed.kind = CategoryTreeRow::Kind::all;
    choice.pick(fixed);
    EXPECT_TRUE(choice.is_all());
}

}  // namespace
}  // namespace vendello::test
