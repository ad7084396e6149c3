#include "app/orders/kiosk_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/kiosk_api.h"
#include "app/api/money_api.h"
#include "app/api/product_lookup.h"
#include "app/api/shift_api.h"
#include "app/catalog/category_tree_combo.h"
#include "app/orders/kiosk_cart_view.h"
#include "app/terminal/product_grid.h"
#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/search_pause.h"
#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Киоск");
const QString kServicesCategory = QStringLiteral("Услуги");

// What placing a cart came to: the order, or no account to book it to.
struct Placed {
    bool no_account = false;
    backend::KioskOrderOut order;
};

// Both tabs take the kioskTab look; each its own name.
QPushButton* tab_button(const QString& text, const QString& key, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QStringLiteral("kioskTab_") + key);
    set_style_class(button, "kioskTab");
    button->setCursor(Qt::PointingHandCursor);
    name_by_text(button);
    return button;
}

}  // namespace

KioskPanel::KioskPanel(const QString& key, const QString& title, QWidget* parent)
    : KioskPage(key, title, parent) {
    setObjectName(QStringLiteral("kioskRoot"));
    set_style_class(this, "kioskRoot");
    setAttribute(Qt::WA_StyledBackground, true);
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("kioskMain"));
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(24, 18, 18, 18);
    column->setSpacing(14);

    auto* title_row = new QHBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Киоск самообслуживания"), main);
    heading->setObjectName(QStringLiteral("pageTitle"));
    set_style_class(heading, "pageTitle");
    heading->setFont(font_head(28, QFont::Bold));
    m_leave = new QPushButton(QStringLiteral("Выйти из режима киоска"), main);
    m_leave->setObjectName(QStringLiteral("kioskLeaveBtn"));
    set_style_class(m_leave, "linkBtn");
    m_leave->setCursor(Qt::PointingHandCursor);
    name_by_text(m_leave);
    m_leave->hide();
    connect(m_leave, &QPushButton::clicked, this, &KioskPage::leave_requested);
    title_row->addWidget(heading);
    title_row->addStretch(1);
    title_row->addWidget(m_leave, 0, Qt::AlignVCenter);
    column->addLayout(title_row);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(8);
    m_goods_tab = tab_button(QStringLiteral("Товары"), QStringLiteral("goods"), main);
    m_services_tab = tab_button(QStringLiteral("Услуги"), QStringLiteral("services"), main);
    connect(m_goods_tab, &QPushButton::clicked, this, [this] { select_tab(false); });
    connect(m_services_tab, &QPushButton::clicked, this, [this] { select_tab(true); });
    tabs->addWidget(m_goods_tab);
    tabs->addWidget(m_services_tab);
    tabs->addStretch(1);
    column->addLayout(tabs);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(10);
    m_search = new QLineEdit(main);
    m_search->setObjectName(QStringLiteral("kioskSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по названию или артикулу..."));
    m_search->setAccessibleName(QStringLiteral("Поиск по названию или артикулу"));
    m_search->setClearButtonEnabled(true);
    CategoryPickerOptions picker;
    picker.allow_none = false;
    picker.all_label = QString::fromUtf8(kAllCategories);
    m_category = new CategoryTreeCombo(picker, main);
    m_category->setObjectName(QStringLiteral("kioskCategory"));
    m_category->setMinimumWidth(200);
    m_category->setAccessibleName(QStringLiteral("Категория"));
    filters->addWidget(m_search, 1);
    filters->addWidget(m_category);
    column->addLayout(filters);

    m_grid = new ProductGrid(main);
    m_grid->setObjectName(QStringLiteral("kioskGridHost"));
    m_grid->setAccessibleName(QStringLiteral("Товары киоска"));
    m_grid->set_shape(kGridColumns, kTileHeight);
    connect(m_grid, &ProductGrid::product_selected, this, &KioskPanel::add_product);
    m_empty = new QLabel(QStringLiteral("Ничего не найдено"), main);
    m_empty->setObjectName(QStringLiteral("whEmptyTab"));
    set_style_class(m_empty, "whEmptyTab");
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->hide();
    column->addWidget(m_grid, 1);
    column->addWidget(m_empty, 1);
    root->addWidget(main, 1);

    m_cart_view = new KioskCartView(this);
    connect(m_cart_view, &KioskCartView::clear_clicked, this, [this] {
        m_cart.clear();
        refresh_cart();
    });
    connect(m_cart_view, &KioskCartView::qty_changed, this, [this](const QString& id, int qty) {
        m_cart.set_qty(id, qty);
        refresh_cart();
    });
    connect(m_cart_view, &KioskCartView::item_removed, this, [this](const QString& id) {
        m_cart.remove(id);
        refresh_cart();
    });
    connect(m_cart_view, &KioskCartView::checkout_clicked, this, &KioskPanel::place_order);
    root->addWidget(m_cart_view);

    // Typing and choosing a category settle for a moment before the grid is rebuilt.
    m_filter_timer = pause_search(m_search, 180, this, [this] { refresh_products(false); });
    connect(m_category, &CategoryTreeCombo::categoryChanged, m_filter_timer,
            qOverload<>(&QTimer::start));
    connect(&product_cache(), &ProductCache::products_reloaded, this, [this] {
        m_category->set_categories(product_cache().category_records());
        render();
    });
    subscribe(this, [this](bool) {
        m_cart_view->apply_theme();
        refresh_cart();
    });

    select_tab(false);
    m_category->set_categories(product_cache().category_records());
    refresh_cart();
}

void KioskPanel::on_shown() {
    refresh_products(true);
}

void KioskPanel::set_kiosk_mode(bool on) {
    m_leave->setVisible(on);
}

void KioskPanel::select_tab(bool services) {
    m_services = services;
    set_state_property(m_goods_tab, "active", !services);
    set_state_property(m_services_tab, "active", services);
    refresh_products(false);
}

void KioskPanel::refresh_products(bool reload) {
    if (reload) {
        // Only what changed since the cache's list comes back; the grid follows the answer.
        product_cache().reload(true);
    }
    render();
}

void KioskPanel::render() {
    const bool services = m_services;
    std::vector<const Product*> shown =
        filter_products(cached_products(), m_search->text(), QString::fromUtf8(kAllCategories),
                        m_category->match_names());
    std::erase_if(shown, [services](const Product* product) {
        const bool is_service = product->is_service || product->category == kServicesCategory;
        return services ? !is_service : is_service || product->stock <= 0;
    });
    const bool empty = shown.empty();
    // The new list first: the one the grid held may point into a list just replaced.
    m_grid->set_products(std::move(shown));
    m_empty->setVisible(empty);
    m_grid->setVisible(!empty);
}

void KioskPanel::refresh_cart() {
    m_cart_view->show_cart(m_cart);
}

void KioskPanel::add_product(const QString& id) {
    const std::optional<Product> product = find_product(cached_products(), id);
    if (!product) {
        return;
    }
    if (!product->is_service && product->stock <= 0) {
        AppMessageBox::information(this, kTitle, QStringLiteral("Товара нет в наличии."));
        return;
    }
    m_cart.add(*product);
    refresh_cart();
}

void KioskPanel::place_order() {
    if (m_cart.empty() || call_runner().busy(this, QStringLiteral("order"))) {
        return;
    }
    const double cart_total = m_cart.total();
    // The same id on every try of this cart: a repeat after a lost answer is the same order.
    const nlohmann::json payload = m_cart.order_payload();
    call_runner().run<Placed>(
        this, QStringLiteral("order"),
        {.work =
             [payload](ApiClient& api) {
                 Placed out;
                 const std::vector<backend::AccountOut> accounts = MoneyApi(api).accounts();
                 if (accounts.empty()) {
                     out.no_account = true;
                     return out;
                 }
                 nlohmann::json body = payload;
                 body["account_id"] = accounts.front().id;
                 const std::optional<backend::ShiftOut> shift = ShiftApi(api).current_shift();
                 body["shift_id"] = shift ? nlohmann::json(shift->id) : nlohmann::json(nullptr);
                 out.order = KioskApi(api).create_kiosk_order(body);
                 return out;
             },
         .done =
             [this, cart_total](const Placed& placed) {
                 if (placed.no_account) {
                     AppMessageBox::warning(this, kTitle,
                                            QStringLiteral("Нет счёта для зачисления. Создайте "
                                                           "счёт во вкладке «Баланс»."));
                     return;
                 }
                 const backend::KioskOrderOut& order = placed.order;
                 const double total = order.total > 0 ? order.total : cart_total;
                 const std::int64_t number = order.number != 0 ? order.number : order.id;
                 m_cart.clear();
                 refresh_cart();
                 // The product cache follows the sale by itself and the grid with it.
                 emit app_events().sale_completed();
                 emit app_events().orders_changed();
                 emit order_placed(order);
                 AppMessageBox::information(
                     this, kTitle,
                     QStringLiteral("Заказ №%1 на %2 оформлен.\nОн появился в разделе «Заказы».")
                         .arg(number)
                         .arg(money_text(total)));
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось оформить заказ:\n%1").arg(error));
             },
         .busy = {m_cart_view, m_grid}});
}

}  // namespace vendello::app
