#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/app_test_support.h"
#include "app/catalog/category_test_data.h"
#include "app/catalog/category_tree_combo.h"
#include "app/catalog/category_tree_list.h"
#include "app/catalog/category_tree_popup.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

CategoryPickerOptions options(bool allow_none, QString all_label = {}) {
    CategoryPickerOptions out;
    out.allow_none = allow_none;
    out.all_label = std::move(all_label);
    return out;
}

QStringList row_names(const CategoryTreePopup& popup) {
    QStringList out;
    for (const CategoryTreeRow& row : popup.list()->tree_model()->rows()) {
        out << row.name;
    }
    return out;
}

// Where a press on the row with this name lands: on its expand button or on its name.
QPoint row_point(const CategoryTreePopup& popup, const QString& name, bool on_expand) {
    const CategoryTreeModel* model = popup.list()->tree_model();
    const auto& rows = model->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].name == name) {
            const QRect rect = popup.list()->visualRect(model->index(static_cast<int>(i)));
            return on_expand ? category_expand_rect(rect, rows[i].depth).center()
                             : QPoint(rect.right() - 20, rect.center().y());
        }
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return {};
}

class CategoryTreeComboTest : public AppTest {
protected:
    CategoryTreeComboTest() : m_combo(options(true, "Все категории")) {
        m_combo.resize(300, 36);
        m_combo.set_categories(electronics());
        m_combo.show();
    }
    CategoryTreePopup& open() {
        m_combo.show_popup();
        CategoryTreePopup* popup = m_combo.popup();
        EXPECT_NE(popup, nullptr);
        return *popup;
    }
    void press(const CategoryTreePopup& popup, const QString& name, bool on_expand) {
        QTest::mouseClick(popup.list()->viewport(), Qt::LeftButton, {},
                          row_point(popup, name, on_expand));
    }

    CategoryTreeCombo m_combo;
};

TEST_F(CategoryTreeComboTest, WithNothingToChooseTheButtonSaysSoAndIsDisabled) {
    CategoryTreeCombo combo(options(false));
    combo.set_categories({});
    QPushButton* trigger = combo.findChild<QPushButton*>("catTreeTrigger");
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->text(), "Нет категорий — создайте на складе");
    EXPECT_FALSE(trigger->isEnabled());
    EXPECT_EQ(combo.count(), 0);
    combo.set_categories(electronics());
    EXPECT_TRUE(trigger->isEnabled());
    EXPECT_EQ(trigger->text(), "Электроника");
    EXPECT_EQ(combo.currentData(), 1);
}

TEST_F(CategoryTreeComboTest, TheButtonShowsTheChoice) {
    QPushButton* trigger = m_combo.trigger();
    EXPECT_EQ(m_combo.objectName(), "catTreeCombo");
    EXPECT_GE(trigger->minimumHeight(), 36);
    EXPECT_EQ(trigger->text(), "Все категории");
    EXPECT_TRUE(m_combo.is_all());
    EXPECT_EQ(m_combo.count(), 7);
    m_combo.set_category_id(3);
    EXPECT_EQ(trigger->text(), "Ноутбуки");
    EXPECT_EQ(m_combo.currentText(), "Ноутбуки");
    EXPECT_EQ(m_combo.category_id(), 3);
    EXPECT_EQ(m_combo.match_names(), QSet<QString>{"Ноутбуки"});
    m_combo.set_category_id(std::nullopt);
    EXPECT_EQ(trigger->text(), "Без категории");
    m_combo.set_all();
    EXPECT_EQ(trigger->text(), "Все категории");
    EXPECT_EQ(trigger->accessibleName(), "Все категории");
}

TEST_F(CategoryTreeComboTest, PickingARowChoosesItAndCloses) {
    QSignalSpy changed(&m_combo, &CategoryTreeCombo::categoryChanged);
    CategoryTreePopup& popup = open();
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(popup.objectName(), "catTreePopup");
    EXPECT_EQ(popup.findChild<QLineEdit*>("catTreeSearch"), popup.search());
    EXPECT_EQ(popup.search()->placeholderText(), "Поиск категории...");
    EXPECT_GE(popup.width(), 300);
    EXPECT_EQ(row_names(popup),
              (QStringList{"Все категории", "Без категории", "Электроника", "Еда"}));

    press(popup, "Еда", false);
    EXPECT_FALSE(popup.isVisible());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_combo.category_id(), 5);
    EXPECT_EQ(m_combo.trigger()->text(), "Еда");
}

TEST_F(CategoryTreeComboTest, TheExpandButtonOpensACategoryAndTheStateOutlivesThePopup) {
    QSignalSpy changed(&m_combo, &CategoryTreeCombo::categoryChanged);
    CategoryTreePopup& popup = open();
    press(popup, "Электроника", true);
    EXPECT_TRUE(popup.isVisible());
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(row_names(popup), (QStringList{"Все категории", "Без категории", "Электроника",
                                             "Компьютеры", "Телефоны", "Еда"}));
    // A leaf has no expand button: a press there picks the row.
    press(popup, "Телефоны", true);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_combo.category_id(), 4);

    CategoryTreePopup& again = open();
    EXPECT_EQ(row_names(again), (QStringList{"Все категории", "Без категории", "Электроника",
                                             "Компьютеры", "Телефоны", "Еда"}));
    press(again, "Электроника", true);
    EXPECT_EQ(row_names(again),
              (QStringList{"Все категории", "Без категории", "Электроника", "Еда"}));
}

TEST_F(CategoryTreeComboTest, SearchShowsMatchesOrSaysNothingWasFound) {
    CategoryTreePopup& popup = open();
    auto* empty = popup.findChild<QLabel*>("catTreeEmpty");
    auto* host = popup.findChild<CategoryTreeList*>("catTreeHost");
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(host, nullptr);
    popup.search()->setText(QStringLiteral("ноут"));
    EXPECT_EQ(row_names(popup), (QStringList{"Электроника", "Компьютеры", "Ноутбуки"}));
    EXPECT_FALSE(empty->isVisible());
    EXPECT_TRUE(host->isVisible());

    popup.search()->setText(QStringLiteral("нет такой"));
    EXPECT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->text(), "Ничего не найдено");
    EXPECT_FALSE(host->isVisible());

    // Reopened: the search is empty again and the found path stays open.
    popup.hide();
    CategoryTreePopup& again = open();
    EXPECT_TRUE(again.search()->text().isEmpty());
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(row_names(again), (QStringList{"Все категории", "Без категории", "Электроника",
                                             "Компьютеры", "Ноутбуки", "Телефоны", "Еда"}));
}

TEST_F(CategoryTreeComboTest, KeysPickAndOpenTheCurrentRow) {
    QSignalSpy changed(&m_combo, &CategoryTreeCombo::categoryChanged);
    CategoryTreePopup& popup = open();
    CategoryTreeList* list = popup.list();
    list->setCurrentIndex(list->tree_model()->index(2));
    QTest::keyClick(list, Qt::Key_Right);
    EXPECT_EQ(row_names(popup).size(), 6);
    QTest::keyClick(list, Qt::Key_Left);
    EXPECT_EQ(row_names(popup).size(), 4);
    list->setCurrentIndex(list->tree_model()->index(3));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_combo.currentText(), "Еда");
}

TEST_F(CategoryTreeComboTest, SixHundredCategoriesAreOneViewNotAWidgetEach) {
    std::vector<backend::CategoryOut> many;
    for (int top = 1; top <= 30; ++top) {
        many.push_back(category(top, "Раздел " + std::to_string(top)));
        for (int sub = 1; sub <= 19; ++sub) {
            many.push_back(category(top * 100 + sub,
                                    "Подраздел " + std::to_string(top) + "." + std::to_string(sub),
                                    top));
        }
    }
    m_combo.set_categories(many);
    EXPECT_EQ(m_combo.count(), 602);
    CategoryTreePopup& popup = open();
    const auto widgets_before = popup.findChildren<QWidget*>().size();
    popup.search()->setText(QStringLiteral("подраздел"));
    EXPECT_EQ(row_names(popup).size(), 600);
    EXPECT_EQ(popup.findChildren<QWidget*>().size(), widgets_before);
}

}  // namespace
}  // namespace vendello::test
