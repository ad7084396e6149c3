// The services page against a real server: it lists the shop's services, filters them, and adds
// and retires them through the warehouse's product form.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "app/api/product_cache.h"
#include "app/catalog/category_tree_combo.h"
#include "app/served_app_test.h"
#include "app/warehouse/product_dialog.h"
#include "app/warehouse/services_panel.h"
#include "backend/service/backend_service.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

class ServicesPanelTest : public ServedAppTest {
protected:
    ServicesPanelTest() {
        db().run("INSERT INTO categories (name) VALUES ('Сервис')");
        m_service_category = db().last_insert_id();
        db().run("INSERT INTO categories (name) VALUES ('Прочее')");
        m_other = db().last_insert_id();
        service("ART-09318", "Пересборка офисного системного блока", std::nullopt, 2500);
        service("ART-09364", "Установка Windows без сохранения данных", std::nullopt, 1200);
        m_cleaning = service("ART-09401", "Чистка ноутбука от пыли", m_service_category, 1800);
        service("ART-09412", "Диагностика ПК", m_service_category, 800);
        db().run(
            "INSERT INTO products (sku, name, sale_price, stock, category_id) VALUES "
            "('ART-09499', 'Кабель', 300, 5, ?)",
            m_service_category);
        product_cache().reload_now();
    }
    std::int64_t service(const char* sku, const char* name, std::optional<std::int64_t> category,
                         double price) {
        db().run(
            "INSERT INTO products (sku, name, sale_price, is_service, category_id) VALUES "
            "(?, ?, ?, 1, ?)",
            sku, name, price, category);
        return db().last_insert_id();
    }
    std::unique_ptr<ServicesPanel> panel() {
        auto out =
            std::make_unique<ServicesPanel>(QStringLiteral("services"), QStringLiteral("Услуги"));
        out->resize(1200, 800);
        out->show();
        out->refresh();
        return out;
    }
    static QStringList skus(const ServicesPanel& page) {
        QStringList out;
        for (const Product& service : page.services()) {
            out << service.sku;
        }
        return out;
    }

    std::int64_t m_service_category = 0, m_other = 0, m_cleaning = 0;
};

TEST_F(ServicesPanelTest, ListsTheShopsServicesWithTheirFiguresAndFilters) {
    auto page = panel();
    // Goods are not services, whatever their category.
    EXPECT_EQ(skus(*page), (QStringList{"ART-09412", "ART-09318", "ART-09364", "ART-09401"}));
    EXPECT_EQ(page->count_text(), "4");
    EXPECT_EQ(page->total_text(), "6 300 ₽");
    EXPECT_EQ(page->cards().size(), 4);

    const struct {
        std::optional<std::int64_t> category;
        QString search;
        QStringList expected;
    } cases[] = {
        {m_service_category, "", {"ART-09412", "ART-09401"}},
        {m_other, "", {}},
        {std::nullopt, " art-094", {"ART-09412", "ART-09401"}},
        {std::nullopt, "windows", {"ART-09364"}},
    };
    for (const auto& c : cases) {
        if (c.category) {
            page->category_picker()->set_category_id(c.category);
        } else {
            page->category_picker()->set_all();
        }
        page->search()->setText(c.search);
        emit page->category_picker()->categoryChanged();
        EXPECT_EQ(skus(*page), c.expected) << c.search.toStdString();
        EXPECT_EQ(page->cards().size(), c.expected.size());
    }

    // The rows view shows the same services in its table.
    page->set_view_mode(QStringLiteral("rows"));
    EXPECT_TRUE(page->cards().isEmpty());
    ASSERT_EQ(page->table()->model()->rowCount(), 1);
    EXPECT_EQ(page->table()->model()->index(0, 2).data().toString(), "—");
    EXPECT_EQ(page->table()->model()->index(0, 3).data().toString(), "1 200 ₽");
}

TEST_F(ServicesPanelTest, AddsThroughTheProductFormAndRetiresAService) {
    ScriptedPrompts prompts;
    ScriptedDialogs dialogs;
    auto page = panel();
    dialogs.then([](QDialog& dialog) {
        auto& form = dynamic_cast<AddProductDialog&>(dialog);
        form.name_field()->setText(QStringLiteral("Замена экрана"));
        form.sale_field()->setValue(3500);
        form.save();
        return dialog.result();
    });
    page->add_service();
    EXPECT_EQ(skus(*page).size(), 5);
    EXPECT_EQ(page->count_text(), "5");
    EXPECT_EQ(db().scalar_int("SELECT is_service FROM products WHERE name = 'Замена экрана'"), 1);

    prompts.answer(StandardButton::Yes);
    page->delete_service(m_cleaning);
    EXPECT_EQ(prompts.messages().back().text,
              "Удалить услугу «Чистка ноутбука от пыли» (ART-09401)?\nОна исчезнет из "
              "терминала.");
    EXPECT_EQ(db().scalar_int("SELECT is_active FROM products WHERE id = ?", m_cleaning), 0);
    EXPECT_FALSE(skus(*page).contains("ART-09401"));
}

TEST_F(ServicesPanelTest, CardsComeAStepAtATimeButTheFiguresCoverAll) {
    for (int i = 0; i < 2 * ServicesPanel::kCardsPerStep; ++i) {
        service(("S-" + std::to_string(100 + i)).c_str(), "Услуга", std::nullopt, 100);
    }
    product_cache().reload_now();
    auto page = panel();
    const int all = 4 + 2 * ServicesPanel::kCardsPerStep;
    EXPECT_EQ(page->count_text(), QString::number(all));
    EXPECT_EQ(page->cards().size(), ServicesPanel::kCardsPerStep);
    ASSERT_TRUE(page->more_button()->isVisibleTo(page.get()));
    page->more_button()->click();
    EXPECT_EQ(page->cards().size(), 2 * ServicesPanel::kCardsPerStep);
    page->more_button()->click();
    EXPECT_EQ(page->cards().size(), all);
    EXPECT_FALSE(page->more_button()->isVisibleTo(page.get()));
    // A new filter starts again from the first step.
    page->search()->setText(QStringLiteral("услуга"));
    EXPECT_EQ(page->cards().size(), ServicesPanel::kCardsPerStep);
}

}  // namespace
}  // namespace vendello::test
