// The pages of the main window at its smallest and its initial size, on a shop with long names
// and three category levels: no widget is drawn over its neighbour or past its parent's edge,
// and no text is cut unless it ends in "…" and shows whole in its tooltip.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <cstdlib>
#include <functional>

#include "app/api/product_cache.h"
#include "app/api/settings_model.h"
#include "app/app_test_support.h"
#include "app/shell/main_window.h"
#include "app/shell/window_layout_fixture.h"
#include "app/terminal/cash_desk.h"
#include "app/terminal/receipt_line_row.h"
#include "app/terminal/receipt_panel.h"
#include "app/terminal/shift_controller.h"
#include "app/ui/elided_combo.h"
#include "app/ui/fonts.h"
#include "app/ui/theme.h"
#include "app/ui/view_mode_toggle.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/warehouse_table_model.h"
#include "backend/wire/menu_records.h"
#include "backend/wire/task_records.h"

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
    // The orders pages with long texts in every field.
    const std::string long_text = std::string(kLongName) + " и ещё пять слов для переноса";
    backend::TaskCreate task;
    task.title = long_text;
    task.client_name = "Ёлкина Анна Александровна-Константинопольская";
    task.client_phone = "+7 (999) 123-45-67 доб. 1234";
    task.sale_price = 1234567;
    task.cost = "1 234 567 ₽";
    task.deadline = "21.08.2026, до конца рабочего дня";
    task.description = long_text;
    for (int i = 0; i < 5; ++i) {
        service().tasks().create_task(task);
    }
    backend::PreorderCreate preorder;
    preorder.title = long_text;
    preorder.client_name = task.client_name;
    preorder.client_phone = task.client_phone;
    preorder.product_text = long_text;
    preorder.total = 12345678;
    preorder.prepaid = 1234567;
    preorder.issue_date = "25.08.2026, после обеда";
    for (int i = 0; i < 5; ++i) {
        service().tasks().create_preorder(preorder);
    }
    backend::MenuDishCreate dish;
    dish.name = long_text;
    dish.sale_price = 1234567;
    dish.note = long_text;
    for (const app::Product& product : product_cache().products()) {
        dish.ingredients.push_back({product.id.toLongLong(), 12.5});
    }
    for (int i = 0; i < 5; ++i) {
        service().menu().create_menu_dish(dish);
    }
    product_cache().reload_now();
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
        {"tasks cards", "tasks", {}},
        {"tasks rows", "tasks", [](MainWindow& window) { click_named(window, "viewModeRows"); }},
        {"preorders cards", "preorders", {}},
        {"preorders rows", "preorders",
         [](MainWindow& window) { click_named(window, "viewModeRows"); }},
        {"menu cards", "menu", {}},
        {"menu rows", "menu", [](MainWindow& window) { click_named(window, "viewModeRows"); }},
        {"kiosk", "kiosk", {}},
        {"TV board page", "tv", {}},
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

// The keypad's keys keep the one height the panel gives them, in either theme and after the
// stylesheet is applied again, and sit clear of each other and of the totals below them.
TEST_F(WindowLayoutTest, TheKeypadKeysKeepTheirHeightAndRoom) {
    MainWindow window;
    window.resize(1180, 740);
    window.show();
    if (!window.shift()->open()) {
        window.shift()->toggle();
    }
    window.cash_desk()->add_product(coffee_id());
    for (const bool dark : {false, true, false}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        set_dark(dark, false);
        settle();
        QWidget* panel = window.receipt_panel();
        std::vector<QPushButton*> keys;
        for (auto* button : panel->findChildren<QPushButton*>()) {
            const QString style = style_class(button);
            if (style == QLatin1String("keypadBtn") || style == QLatin1String("keypadClear")) {
                keys.push_back(button);
            }
        }
        ASSERT_EQ(keys.size(), 12u);
        const auto* goods = panel->findChild<QLabel*>("receiptGoodsLabel");
        ASSERT_NE(goods, nullptr);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const QPushButton* key = keys[i];
            // The height set for the key is the height it has: no rule of the stylesheet
            // stretches it.
            EXPECT_EQ(key->minimumHeight(), key->maximumHeight()) << describe(key).toStdString();
            EXPECT_EQ(key->height(), key->maximumHeight()) << describe(key).toStdString();
            EXPECT_EQ(key->height(), keys.front()->height()) << describe(key).toStdString();
            EXPECT_LT(key->geometry().bottom(), goods->geometry().top())
                << describe(key).toStdString();
            for (std::size_t j = i + 1; j < keys.size(); ++j) {
                EXPECT_FALSE(key->geometry().intersects(keys[j]->geometry()))
                    << describe(key).toStdString() << " and " << describe(keys[j]).toStdString();
            }
        }
    }
}

// A long account name reads cut with "…" in the receipt's account choice, whatever fills the
// list, and whole in its tooltip.
TEST_F(WindowLayoutTest, ALongAccountIsShownCutWithAnEllipsisAndWholeInItsTooltip) {
    service().money().create_account(
        {"Расчётный счёт ООО «Северо-Западная торговая компания»", "bank", 1250000});
    MainWindow window;
    window.resize(1180, 740);
    window.show();
    auto* combo = window.receipt_panel()->findChild<QComboBox*>("receiptAccountCombo");
    ASSERT_NE(combo, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->count() == 2; }));
    combo->setCurrentIndex(combo->findText(QStringLiteral("Расчётный"), Qt::MatchStartsWith));
    // Filled again with its signals held: the choice stays, and so must the tooltip.
    QSignalSpy filled(combo->model(), &QAbstractItemModel::rowsInserted);
    qobject_cast<ReceiptPanel*>(window.receipt_panel())->refresh_accounts();
    ASSERT_TRUE(QTest::qWaitFor([&filled] { return filled.count() == 2; }));
    settle();
    const QString whole = combo->currentText();
    ASSERT_TRUE(whole.startsWith(QStringLiteral("Расчётный"))) << whole.toStdString();

    auto* elided = qobject_cast<ElidedComboBox*>(combo);
    ASSERT_NE(elided, nullptr) << "the account choice draws its entry whole, cut at its edge";
    const QString shown = elided->shown_text();
    EXPECT_TRUE(shown.endsWith(kEllipsis)) << shown.toStdString();
    EXPECT_TRUE(whole.startsWith(shown.chopped(1))) << shown.toStdString();
    EXPECT_GT(shown.size(), 8) << shown.toStdString();
    // What is painted fits inside the frame, left of the arrow.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    EXPECT_LE(combo->fontMetrics().horizontalAdvance(shown), field.width());

    const QPoint middle = combo->rect().center();
    QHelpEvent tip(QEvent::ToolTip, middle, combo->mapToGlobal(middle));
    QApplication::sendEvent(combo, &tip);
    EXPECT_EQ(combo->toolTip(), whole);
    EXPECT_EQ(QToolTip::text(), whole);
}

// The colour of `image` at `point`, or an invalid colour outside it.
QColor pixel(const QImage& image, QPoint point) {
    return image.rect().contains(point) ? image.pixelColor(point) : QColor();
}

int colour_distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// Nothing of its own is drawn there: the dialog itself, a scroll pane or the rows' host.
bool bare_background(const QWidget* widget) {
    return !widget || qobject_cast<const QScrollArea*>(widget) ||
           widget->objectName() == QLatin1String("qt_scrollarea_viewport") ||
           (widget->parentWidget() &&
            widget->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport"));
}

// The shift journal opens over the receipt panel at the smallest window. Where it lies over the
// panel it is the journal that shows, in its own colour, and its edge stands out from the panel
// under it, so its buttons are read as the journal's and not as the keypad's.
TEST_F(WindowLayoutTest, TheShiftJournalCoversTheReceiptPanelItLiesOver) {
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        set_dark(dark, false, false);
        MainWindow window;
        window.resize(1180, 740);
        window.show();
        window.navigate(QStringLiteral("terminal"));
        if (!window.shift()->open()) {
            window.shift()->toggle();
        }
        window.cash_desk()->add_product(coffee_id());
        settle();
        ScriptedDialogs dialogs;
        dialogs.then([&window](QDialog& journal) {
            journal.show();
            settle();
            QImage seen = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QPoint at = journal.geometry().topLeft() - window.geometry().topLeft();
            {
                QPainter painter(&seen);
                painter.drawImage(at, journal.grab().toImage());
            }
            QWidget* panel = window.receipt_panel();
            const QRect under(panel->mapTo(&window, QPoint(0, 0)), panel->size());
            const QRect over = under & QRect(at, journal.size());
            EXPECT_GE(over.width(), 100) << "the journal is expected over the receipt panel";
            const QColor own(app::panel());
            int background = 0;
            for (int y = over.top() + 4; y < over.bottom() - 4; y += 9) {
                for (int x = over.left() + 4; x < over.right() - 4; x += 9) {
                    if (!bare_background(journal.childAt(QPoint(x, y) - at))) {
                        continue;
                    }
                    ++background;
                    EXPECT_LE(colour_distance(pixel(seen, QPoint(x, y)), own), 6)
                        << "at " << x << "," << y;
                }
            }
            EXPECT_GT(background, 100);
            // Its top and bottom edges cross the panel, whose own colour is the journal's.
            for (const int y : {at.y(), at.y() + journal.height() - 1}) {
                for (int x = over.left() + 10; x < over.right() - 10; x += 20) {
                    EXPECT_GE(colour_distance(pixel(seen, QPoint(x, y)), own), 30)
                        << "edge at " << x << "," << y;
                }
            }
            auto* close = journal.findChild<QPushButton*>("shiftJournalClose");
            EXPECT_TRUE(journal.rect().adjusted(1, 1, -1, -1).contains(close->geometry()));
            journal.hide();
            return int(QDialog::Accepted);
        });
        window.findChild<QPushButton*>("shiftJournalBtn")->click();
        EXPECT_EQ(dialogs.titles(), std::vector<QString>{"Журнал смен"});
    }
}

// The product names get the table's spare width: the number columns keep to their figures and
// the category shares what is left, so the names read at the smallest window.
TEST_F(WindowLayoutTest, TheWarehouseNamesTakeTheSpareWidth) {
    for (const QSize size : {QSize(1180, 740), QSize(1360, 860)}) {
        SCOPED_TRACE(size.width());
        MainWindow window;
        window.resize(size);
        window.show();
        window.navigate(QStringLiteral("warehouse"));
        settle();
        auto* table = window.stack()->currentWidget()->findChild<QTableView*>("whTable");
        ASSERT_NE(table, nullptr);
        const QHeaderView* header = table->horizontalHeader();
        const int name = header->sectionSize(WarehouseTableModel::name);
        EXPECT_GE(name * 10, table->viewport()->width() * 3);
        EXPECT_GE(name, header->sectionSize(WarehouseTableModel::category));
        for (const int column : {WarehouseTableModel::sku, WarehouseTableModel::stock,
                                 WarehouseTableModel::purchase, WarehouseTableModel::sale}) {
            EXPECT_GT(name, header->sectionSize(column)) << column;
            // A figure of its column is never cut.
            const QString text = table->model()->index(0, column).data().toString();
            EXPECT_LE(table->fontMetrics().horizontalAdvance(text), header->sectionSize(column))
                << text.toStdString();
        }
        // Every column together fills the table, and no more.
        EXPECT_LE(header->length(), table->viewport()->width());
        EXPECT_GE(header->length(), table->viewport()->width() - 2);
        // A heading cut to fit its column reads whole in its tooltip.
        for (int column = 1; column < WarehouseTableModel::column_count; ++column) {
            const QString title = table->model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_EQ(
                table->model()->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString(),
                title);
        }
    }
}

}  // namespace
}  // namespace vendello::test
