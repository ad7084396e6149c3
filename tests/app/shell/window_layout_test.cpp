// The pages of the main window at its smallest and its initial size, on a shop with long names
// and three category levels: no widget is drawn over its neighbour or past its parent's edge,
// and no text is cut unless it ends in "…" and shows whole in its tooltip.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTableView>
#include <QToolButton>
#include <functional>

#include "app/api/product_cache.h"
#include "app/api/settings_model.h"
#include "app/served_app_test.h"
#include "app/shell/main_window.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/receipt_line_row.h"
#include "app/terminal/shift_controller.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "app/ui/view_mode_toggle.h"
#include "app/warehouse/warehouse_table_model.h"

namespace vendello::test {
namespace {

using namespace vendello::app;

const QString kEllipsis = QStringLiteral("…");

QString describe(const QWidget* widget) {
    QString text;
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
    } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = label->text();
    }
    return QStringLiteral("%1#%2 \"%3\"")
        .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(), text.left(40));
}

// Shown with "…" and whole in the tooltip (a label that draws the part that fits keeps the
// whole text as its text).
bool cut_on_purpose(const QString& text, const QWidget* widget) {
    return !widget->toolTip().isEmpty() && (text.endsWith(kEllipsis) || widget->toolTip() == text);
}

// The room a button leaves its text: inside its border and padding, less its icon.
int text_room(const QAbstractButton* button) {
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        option.text = push->text();
        option.icon = push->icon();
        option.iconSize = push->iconSize();
        const QRect room =
            push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        return room.width() - (push->icon().isNull() ? 0 : push->iconSize().width() + 4);
    }
    return button->contentsRect().width();
}

// A label's text fits its box: on one line within its width, or wrapped within its height.
bool label_fits(const QLabel* label) {
    const QString text = label->text();
    if (text.isEmpty() || Qt::mightBeRichText(text) || label->textFormat() == Qt::RichText) {
        return true;
    }
    const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                      -label->margin(), -label->margin());
    if (label->wordWrap() || label->hasHeightForWidth()) {
        return label->heightForWidth(label->width()) <= label->height() + 1;
    }
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(line));
    }
    return widest <= room.width() + 1;
}

// Whatever is wrong with the layout under `root`.
QStringList layout_faults(QWidget* root) {
    QStringList faults;
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* parent : all) {
        if (!parent->isVisible()) {
            continue;
        }
        QList<QWidget*> shown;
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && !child->isWindow() && !child->size().isEmpty()) {
                shown << child;
            }
        }
        // What a scroll area's viewport holds may be larger than the viewport: it scrolls.
        const bool scrolls = parent->objectName() == QLatin1String("qt_scrollarea_viewport");
        for (int i = 0; i < shown.size(); ++i) {
            if (!scrolls && !parent->rect().contains(shown[i]->geometry())) {
                faults << describe(shown[i]) + " runs past " + describe(parent);
            }
            for (int j = i + 1; j < shown.size(); ++j) {
                if (shown[i]->geometry().intersects(shown[j]->geometry())) {
                    faults << describe(shown[i]) + " overlaps " + describe(shown[j]);
                }
            }
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(parent)) {
            const QString text = button->text();
            // A text of several lines fits when its widest line does.
            int widest = 0;
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                widest = std::max(widest, button->fontMetrics().horizontalAdvance(line));
            }
            if (!text.isEmpty() && !cut_on_purpose(text, button) && widest > text_room(button)) {
                faults << describe(button) + " is cut";
            }
        }
        if (const auto* label = qobject_cast<const QLabel*>(parent)) {
            if (!label_fits(label) && !cut_on_purpose(label->text(), label)) {
                faults << describe(label) + " is cut";
            }
        }
    }
    return faults;
}

constexpr const char* kLongName =
    "Адаптер Air 6 питания универсальный для ноутбуков с набором сменных наконечников";

class WindowLayoutTest : public ServedAppTest {
protected:
    // As the program looks: its style, fonts and stylesheet.
    WindowLayoutTest() : m_style(QApplication::style()->name()), m_font(QApplication::font()) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        load_app_fonts();
        QApplication::setFont(font_body(13, QFont::Normal));
        apply_stylesheet();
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
        product_cache().reload_now();
        settings_model().reload_and_wait();
    }
    ~WindowLayoutTest() override {
        qApp->setStyleSheet(QString());
        QApplication::setFont(m_font);
        QApplication::setStyle(QStyleFactory::create(m_style));
    }
    std::int64_t category(const char* name, std::optional<std::int64_t> parent) {
        db().run("INSERT INTO categories (name, parent_id) VALUES (?, ?)", name, parent);
        return db().last_insert_id();
    }
    static QString coffee_id() {
        for (const Product& product : product_cache().products()) {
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

struct PageCase {
    const char* name;
    const char* key;
    // Brings the page to the state looked at, once it is on screen.
    std::function<void(MainWindow&)> prepare;
};

void click_named(MainWindow& window, const char* object_name) {
    auto* button = window.stack()->currentWidget()->findChild<QAbstractButton*>(object_name);
    ASSERT_NE(button, nullptr) << object_name;
    button->click();
}

void click_text(MainWindow& window, const QString& text) {
    for (auto* button : window.stack()->currentWidget()->findChildren<QPushButton*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
}

TEST_F(WindowLayoutTest, NothingOverlapsOrIsCutAtTheSmallestAndTheInitialSize) {
    const std::vector<PageCase> pages{
        {"terminal, shift closed", "terminal", {}},
        {"terminal, shift open with a line on the receipt", "terminal",
         [](MainWindow& window) {
             if (!window.shift()->open()) {
                 window.shift()->toggle();
             }
             window.cash_desk()->add_product(product_cache().products()[0].id);
         }},
        {"warehouse products", "warehouse", {}},
        {"warehouse categories", "warehouse",
         [](MainWindow& window) { click_text(window, QStringLiteral("Категории")); }},
        {"supply cards", "supply", {}},
        {"supply rows", "supply", [](MainWindow& window) { click_named(window, "viewModeRows"); }},
        {"balance", "balance", {}},
        {"expenses purchases", "expenses", {}},
        {"expenses salary", "expenses",
         [](MainWindow& window) { click_text(window, QStringLiteral("Заработная плата")); }},
        {"expenses rent", "expenses",
         [](MainWindow& window) { click_text(window, QStringLiteral("Аренда")); }},
    };
    for (const PageCase& page : pages) {
        for (const QSize size : {QSize(1180, 740), QSize(1360, 860)}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2×%3")
                             .arg(QLatin1String(page.name))
                             .arg(size.width())
                             .arg(size.height())
                             .toStdString());
            MainWindow window;
            window.resize(size);
            window.show();
            window.navigate(QLatin1String(page.key));
            settle();
            if (page.prepare) {
                page.prepare(window);
            }
            settle();
            ASSERT_EQ(window.size(), size);
            QStringList faults = layout_faults(window.stack()->currentWidget());
            if (window.receipt_panel()->isVisible()) {
                faults << layout_faults(window.receipt_panel());
            }
            EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        }
    }
}

// The receipt's lines take the height the panel leaves, so the cashier sees the receipt: a whole
// line at the smallest window, more at larger ones, and nothing left empty below the buttons.
TEST_F(WindowLayoutTest, TheReceiptLinesTakeTheFreeHeightOfThePanel) {
    for (const QSize size : {QSize(1180, 740), QSize(1360, 860), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.height());
        MainWindow window;
        window.resize(size);
        window.show();
        if (!window.shift()->open()) {
            window.shift()->toggle();
        }
        window.cash_desk()->add_product(coffee_id());
        settle();
        QWidget* panel = window.receipt_panel();
        auto* lines = panel->findChild<QScrollArea*>("receiptItemsScroll");
        auto* row = panel->findChild<ReceiptLineRow*>();
        ASSERT_NE(lines, nullptr);
        ASSERT_NE(row, nullptr);
        EXPECT_GE(lines->viewport()->height(), row->height());
        int lowest = 0;
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible()) {
                lowest = std::max(lowest, child->geometry().bottom());
            }
        }
        EXPECT_LE(panel->height() - 1 - lowest, 14 + 1);
    }
}

}  // namespace
}  // namespace vendello::test
