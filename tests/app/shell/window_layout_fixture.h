#pragma once

// The main window as the program looks (its style, fonts and stylesheet) on a shop with long
// names and three category levels, for the tests that look at how the pages are laid out.

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <optional>
#include <string>

#include "app/api/product_cache.h"
#include "app/api/settings_model.h"
#include "app/served_app_test.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"

namespace vendello::test {

inline constexpr const char* kLongName =
    "Адаптер Air 6 питания универсальный для ноутбуков с набором сменных наконечников";

class WindowLayoutTest : public ServedAppTest {
protected:
    // As the program looks: its style, fonts and stylesheet.
    WindowLayoutTest() : m_style(QApplication::style()->name()), m_font(QApplication::font()) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        app::load_app_fonts();
        QApplication::setFont(app::font_body(13, QFont::Normal));
        app::apply_stylesheet();
        // Three levels of categories, and products whose long names begin the same way.
        const std::int64_t parts = category("Комплектующие для ноутбуков и ПК", std::nullopt);
        const std::int64_t power = category("Блоки питания и адаптеры", parts);
        const std::int64_t adapters = category("Адаптеры универсальные", power);
        for (const char* name : {"Напитки", "Еда", "Аксессуары", "Мониторы", "Периферия"}) {
            category(name, std::nullopt);
        }
        for (int i = 1; i <= 6; ++i) {
            db().run(
                "INSERT INTO products (sku, name, category_id, stock, purchase_price, "
                "sale_price) VALUES (?, ?, ?, 12, 1890, 3490)",
                "ADP-000" + std::to_string(i), std::string(kLongName) + " " + std::to_string(i),
                i % 2 ? adapters : power);
        }
        db().run(
            "INSERT INTO products (sku, name, category_id, stock, purchase_price, sale_price) "
            "VALUES ('CF-001', 'Кофе Американо', ?, 40, 90, 180)",
            parts);
        const std::int64_t supplier =
            service()
                .supplies()
                .create_supplier({"ООО «Северо-Западная торговая компания»", {}, {}, {}, {}})
                .id;
        const std::int64_t cash = service().money().create_account({"Касса", "cash", 500000}).id;
        for (int i = 0; i < 3; ++i) {
            backend::SupplyCreate in;
            in.account_id = cash;
            in.product_name = kLongName;
            in.supplier_id = supplier;
            in.category_id = adapters;
            in.qty = 12;
            in.purchase_price = 1890;
            service().supplies().create_supply(in);
        }
        app::product_cache().reload_now();
        app::settings_model().reload_and_wait();
    }
    ~WindowLayoutTest() override {
        app::set_dark(false, false, false);
        qApp->setStyleSheet(QString());
        QApplication::setFont(m_font);
        QApplication::setStyle(QStyleFactory::create(m_style));
    }
    std::int64_t category(const char* name, std::optional<std::int64_t> parent) {
        db().run("INSERT INTO categories (name, parent_id) VALUES (?, ?)", name, parent);
        return db().last_insert_id();
    }
    static QString coffee_id() {
        for (const app::Product& product : app::product_cache().products()) {
            if (product.sku == QLatin1String("CF-001")) {
                return product.id;
            }
        }
        return {};
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
        }
    }

private:
    QString m_style;
    QFont m_font;
};

}  // namespace vendello::test
