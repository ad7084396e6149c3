#include "app/orders/menu_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/kiosk_api.h"
#include "app/orders/dish_card.h"
#include "app/orders/dish_editor_dialog.h"
#include "app/orders/dish_products.h"
#include "app/orders/dish_texts.h"
#include "app/orders/menu_table_model.h"
#include "app/pages/page_change.h"
#include "app/ui/accessible_name.h"
#include "app/ui/click_helpers.h"
#include "app/ui/details_dialog.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/list_table.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/page_header.h"
#include "app/ui/view_mode_toggle.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/card_grid.h"
#include "app/warehouse/card_table_stack.h"
#include "app/warehouse/cell_buttons_delegate.h"
#include "app/warehouse/wh_stat_card.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Меню");
const QString kViewModeKey = QStringLiteral("view_mode_menu");

QString ingredient_line(const backend::MenuIngredientOut& item) {
    QString name = QString::fromStdString(item.product_name);
    if (name.isEmpty()) {
        name = QStringLiteral("—");
    }
    QString line = QStringLiteral("• %1 — %2").arg(name, weight_text(item.grams));
    if (!item.product_active) {
        line += QStringLiteral(" (%1)").arg(kRetiredIngredientMark);
    }
    return line;
}

}  // namespace

std::vector<backend::MenuDishOut> shown_dishes(const std::vector<backend::MenuDishOut>& dishes,
                                               const QString& search) {
    std::vector<backend::MenuDishOut> out;
    for (const backend::MenuDishOut& dish : dishes) {
        if (search.isEmpty() || QString::fromStdString(dish.name).toLower().contains(search) ||
            QString::fromStdString(dish.note.value_or("")).toLower().contains(search)) {
            out.push_back(dish);
        }
    }
    return out;
}

MenuPanel::MenuPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    setObjectName(QStringLiteral("menuRoot"));
    set_style_class(this, "pageRoot");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 24);
    layout->setSpacing(14);

    m_add = add_page_header(layout, this, kTitle, QStringLiteral("+ Новое блюдо"));
    m_add->setObjectName(QStringLiteral("primaryBtn"));
    connect(m_add, &QPushButton::clicked, this, &MenuPanel::add_dish);

    auto* hint = new QLabel(QStringLiteral("Собирайте блюда из товаров склада: указывайте граммы "
                                           "ингредиентов, себестоимость считается автоматически."),
                            this);
    hint->setObjectName(QStringLiteral("pageMuted"));
    set_style_class(hint, "pageMuted");
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* stats = new QHBoxLayout;
    stats->setSpacing(12);
    const WhStatLook look{.card = "pageStatCard", .label = "pageStatLabel", .value_points = 18};
    m_count = new WhStatCard(QStringLiteral("БЛЮД"), QColor(0x6E, 0x4B, 0xF8),
                             QColor(0xED, 0xE9, 0xFE), QString(), this, look);
    m_cost = new WhStatCard(QStringLiteral("СР. СЕБЕСТОИМОСТЬ"), QColor(0xF5, 0x9E, 0x0B),
                            QColor(0xFE, 0xF3, 0xC7), QString(), this, look);
    m_margin = new WhStatCard(QStringLiteral("СР. МАРЖА"), QColor(0x22, 0xA0, 0x6B),
                              QColor(0xE3, 0xF6, 0xEC), QString(), this, look);
    for (WhStatCard* card : {m_count, m_cost, m_margin}) {
        card->setMinimumHeight(78);
        stats->addWidget(card, 1);
    }
    layout->addLayout(stats);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("menuSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по названию блюда..."));
    m_search->setAccessibleName(QStringLiteral("Поиск блюд"));
    connect(m_search, &QLineEdit::textChanged, this, &MenuPanel::redraw);
    filters->addWidget(m_search, 1);
    m_model = new MenuTableModel(this);
    m_table = new QTableView(this);
    m_stack = new CardTableStack(kViewModeKey, this, m_table, kCardsPerStep,
                                 QStringLiteral("Показать ещё блюда"), this);
    m_stack->grid()->setObjectName(QStringLiteral("menuCardsScroll"));
    connect(m_stack, &CardTableStack::mode_changed, this, &MenuPanel::redraw);
    filters->addWidget(m_stack->toggle());
    layout->addLayout(filters);

    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("whEmptyTab"));
    set_style_class(m_empty, "whEmptyTab");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    layout->addWidget(m_empty, 1);

    m_table->setObjectName(QStringLiteral("whTable"));
    set_style_class(m_table, "whTable");
    m_table->setModel(m_model);
    make_list_table(m_table, 52);
    QHeaderView* head = m_table->horizontalHeader();
    head->setSectionResizeMode(QHeaderView::Fixed);
    head->setSectionResizeMode(MenuTableModel::name, QHeaderView::Stretch);
    head->setSectionResizeMode(MenuTableModel::ingredients, QHeaderView::Stretch);
    head->resizeSection(MenuTableModel::price, 100);
    head->resizeSection(MenuTableModel::cost, 120);
    head->resizeSection(MenuTableModel::margin, 100);
    head->resizeSection(MenuTableModel::weight, 90);
    head->resizeSection(MenuTableModel::actions, 90);
    m_actions = new CellButtonsDelegate(
        MenuTableModel::actions,
        [](int) {
            std::vector<CellButton> buttons = edit_delete_buttons();
            buttons.front().tooltip = QStringLiteral("Редактировать");
            return buttons;
        },
        m_table);
    m_table->setItemDelegate(m_actions);
    connect(m_actions, &CellButtonsDelegate::clicked, this, [this](int row, const QString& key) {
        const std::int64_t id = m_model->dish(row).id;
        if (key == QLatin1String("edit")) {
            edit_dish(id);
        } else {
            delete_dish(id);
        }
    });
    enable_table_row_click(m_table, [this](int row) { open_details(m_model->dish(row).id); },
                           {MenuTableModel::actions});
    name_table(m_table, kTitle);
    layout->addWidget(m_stack, 1);

    redraw();
}

void MenuPanel::refresh() {
    call_runner().run<std::vector<backend::MenuDishOut>>(
        this, QStringLiteral("dishes"),
        {.work = [](ApiClient& client) { return KioskApi(client).menu_dishes(); },
         .done =
             [this](std::vector<backend::MenuDishOut> dishes) { show_dishes(std::move(dishes)); },
         .failed =
             [this](const QString& error) {
                 show_dishes({});
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось загрузить меню:\n%1").arg(error));
             }});
}

void MenuPanel::show_dishes(std::vector<backend::MenuDishOut> dishes) {
    m_dishes = std::move(dishes);
    double cost = 0;
    double margin = 0;
    for (const backend::MenuDishOut& dish : m_dishes) {
        cost += dish.cost;
        margin += dish.margin;
    }
    const double count = m_dishes.empty() ? 1 : static_cast<double>(m_dishes.size());
    m_count->set_value(QString::number(m_dishes.size()));
    m_cost->set_value(signed_money_text(cost / count));
    m_margin->set_value(signed_money_text(margin / count));
    redraw();
}

void MenuPanel::set_view_mode(const QString& mode) {
    m_stack->set_mode(mode);
}

QString MenuPanel::view_mode() const {
    return m_stack->mode();
}

QList<QWidget*> MenuPanel::cards() const {
    return m_stack->cards();
}

QPushButton* MenuPanel::more_button() const {
    return m_stack->more_button();
}

QString MenuPanel::count_text() const {
    return m_count->value();
}

QString MenuPanel::average_cost_text() const {
    return m_cost->value();
}

QString MenuPanel::average_margin_text() const {
    return m_margin->value();
}

void MenuPanel::redraw() {
    const QString search = m_search->text().trimmed().toLower();
    m_shown = shown_dishes(m_dishes, search);
    m_model->set_dishes(m_stack->rows() ? m_shown : std::vector<backend::MenuDishOut>{});
    if (m_shown.empty()) {
        m_stack->show_items(0, {});
        m_stack->hide();
        m_empty->setText(search.isEmpty()
                             ? QStringLiteral("Блюд пока нет. Нажмите «+ Новое блюдо».")
                             : QStringLiteral("Ничего не найдено"));
        m_empty->show();
        return;
    }
    m_empty->hide();
    m_stack->show();
    m_stack->show_items(m_shown.size(), [this](std::size_t index, QWidget* host) {
        auto* card = new DishCard(m_shown[index], host);
        connect(card, &DishCard::edit_requested, this, &MenuPanel::edit_dish);
        connect(card, &DishCard::delete_requested, this, &MenuPanel::delete_dish);
        connect(card, &DishCard::details_requested, this, &MenuPanel::open_details);
        return card;
    });
}

void MenuPanel::show_more_cards() {
    m_stack->show_more();
}

const backend::MenuDishOut* MenuPanel::find_dish(std::int64_t dish_id) const {
    const auto found = std::find_if(m_dishes.begin(), m_dishes.end(),
                                    [dish_id](const auto& dish) { return dish.id == dish_id; });
    return found == m_dishes.end() ? nullptr : &*found;
}

void MenuPanel::after_change() {
    refresh();
    emit app_events().menu_changed();
}

void MenuPanel::add_dish() {
    with_loaded_products(this, [this] {
        if (!any_stocked_goods(product_cache().products())) {
            AppMessageBox::information(
                this, kTitle,
                QStringLiteral("Нет товаров с остатком больше 0.\n"
                               "Добавьте или оприходуйте товары на складе."));
            return;
        }
        open_editor(std::nullopt);
    });
}

void MenuPanel::edit_dish(std::int64_t dish_id) {
    // The dish's own rows carry its ingredients' products, retired ones included, so editing
    // needs nothing from the catalogue until another ingredient is picked.
    if (const backend::MenuDishOut* dish = find_dish(dish_id)) {
        open_editor(*dish);
    }
}

void MenuPanel::open_editor(const std::optional<backend::MenuDishOut>& dish) {
    DishEditorDialog editor(dish, this);
    if (run_dialog(editor) == QDialog::Accepted) {
        after_change();
    }
}

void MenuPanel::delete_dish(std::int64_t dish_id) {
    const backend::MenuDishOut* dish = find_dish(dish_id);
    if (!dish ||
        !ask_confirm(
            this, QStringLiteral("Удалить блюдо"),
            QStringLiteral("Удалить «%1» из меню?").arg(QString::fromStdString(dish->name)),
            QStringLiteral("Удалить"), QStringLiteral("Отмена"), true)) {
        return;
    }
    run_page_change(
        this, QStringLiteral("delete"), kTitle,
        {.work = [dish_id](ApiClient& client) { KioskApi(client).delete_menu_dish(dish_id); },
         .done = [this] { after_change(); },
         .failure = QStringLiteral("Не удалось удалить:\n"),
         .busy = {m_add, m_table}});
}

void MenuPanel::open_details(std::int64_t dish_id) {
    const backend::MenuDishOut* dish = find_dish(dish_id);
    if (!dish) {
        return;
    }
    const QString name = QString::fromStdString(dish->name);
    QStringList lines;
    for (const backend::MenuIngredientOut& item : dish->ingredients) {
        lines << ingredient_line(item);
    }
    DetailsDialog dialog(
        name.isEmpty() ? QStringLiteral("Блюдо") : name,
        {{QStringLiteral("Цена"), signed_money_text(dish->sale_price)},
         {QStringLiteral("Себестоимость"), signed_money_text(dish->cost)},
         {QStringLiteral("Маржа"), signed_money_text(dish->margin)},
         {QStringLiteral("Вес"), weight_text(dish->total_grams)},
         {QStringLiteral("Ингредиентов"), QString::number(dish->ingredients.size())},
         {QStringLiteral("Заметка"), QString::fromStdString(dish->note.value_or(""))}},
        lines.join('\n'), QStringLiteral("Состав"), this);
    run_dialog(dialog);
}

}  // namespace vendello::app
