#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/app_test_support.h"
#include "app/catalog/category_test_data.h"
#include "app/catalog/category_tree_combo.h"
#include "app/warehouse/category_name_dialog.h"
#include "app/warehouse/move_category_dialog.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

// Reads just the roots of the tree, so a subcategory shows up here only if it has been raised to
// the top level.
QStringList top_names(const CategoryTreeCombo& picker) {
    QStringList out;
    for (const CategoryNode& node : picker.choice().tree()) {
        out << node.name;
    }
    return out;
}

TEST(CategoryNameDialogTest, AnEmptyNameIsRefusedAndTheNameComesBackTrimmed) {
    ScriptedPrompts prompts;
    prompts.answer(StandardButton::Ok);
    CategoryNameDialog dialog(QStringLiteral("Редактировать категорию"), QStringLiteral("Напитки"));
    EXPECT_EQ(dialog.windowTitle(), "Редактировать категорию");
    EXPECT_EQ(dialog.findChild<QLabel*>("dialogHeading")->text(), "Редактировать категорию");
    EXPECT_GE(dialog.minimumWidth(), 380);
    QLineEdit* field = dialog.field();
    EXPECT_EQ(field->text(), "Напитки");
    EXPECT_EQ(field->placeholderText(), "Название категории");
    auto* save = dialog.findChild<QPushButton*>("categoryNameSaveBtn");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text(), "Сохранить");

    field->setText(QStringLiteral("   "));
    QTest::mouseClick(save, Qt::LeftButton);
    // Rejected is also the initial result of a QDialog, so here it means that the click did not
    // accept the dialog.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.messages()[0].title, "Категория");
    EXPECT_EQ(prompts.messages()[0].text, "Укажите название.");
    EXPECT_EQ(prompts.messages()[0].kind, "warning");

    field->setText(QStringLiteral("  Соки и воды "));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name(), "Соки и воды");
}

// Excluding 1 removes only that category. Its children 2 and 4 lose their parent and move up
// beside Еда, so goods can still be moved into them; 3 stays below 2.
TEST(MoveCategoryDialogTest, TheExcludedCategoryLeavesItsSubcategoriesAsTopLevelTargets) {
    MoveCategoryDialog dialog(7, electronics(), QStringLiteral("Перенести товары «Электроника»"),
                              1);
    EXPECT_EQ(dialog.windowTitle(), "Перенести товары «Электроника»");
    EXPECT_EQ(dialog.findChild<QLabel*>("moveCategoryHint")->text(), "Будет перенесено товаров: 7");
    EXPECT_GE(dialog.minimumWidth(), 420);
    CategoryTreeCombo* picker = dialog.picker();
    EXPECT_EQ(top_names(*picker), (QStringList{"Компьютеры", "Телефоны", "Еда"}));
    EXPECT_EQ(picker->currentText(), "Без категории");
    EXPECT_EQ(dialog.category_id(), std::nullopt);
    picker->set_category_id(3);
    EXPECT_EQ(dialog.category_id(), 3);
    // The excluded category cannot be chosen.
    picker->set_category_id(1);
    EXPECT_EQ(dialog.category_id(), 3);

    // Without a title and an excluded id, the default title is used and the tree keeps its two
    // roots.
    MoveCategoryDialog plain(2, electronics());
    EXPECT_EQ(plain.windowTitle(), "Перенести товары");
    EXPECT_EQ(top_names(*plain.picker()), (QStringList{"Электроника", "Еда"}));
}

}  // namespace
}  // namespace vendello::test
