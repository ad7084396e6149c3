#include "app/warehouse/services_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/api/money_api.h"
#include "app/catalog/category_tree_combo.h"
#include "app/pages/page_change.h"
#include "app/ui/accessible_name.h"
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
#include "app/warehouse/info_card.h"
#include "app/warehouse/product_dialog.h"
#include "app/warehouse/service_table_model.h"
#include "app/warehouse/warehouse_rows.h"
#include "app/warehouse/wh_stat_card.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Услуги");
// Loading and saving the mode must use the same key, or the user's choice would not be found
// again.
const QString kViewModeKey = QStringLiteral("view_mode_services");

// A service as a card; its "✎" and "×" report back by the service's id.
class ServiceCard : public InfoCard {
public:
    // Without a category the heading part falls back to "Услуга", while the "Категория" line shows
    // "—" through service_category().
    ServiceCard(const Product& service, ServicesPanel* panel, QWidget* parent)
        : InfoCard(service.sku, service.category_id ? service.category : QStringLiteral("Услуга"),
                   service.name,
                   {{QStringLiteral("Артикул"), service.sku},
                    {QStringLiteral("Категория"), service_category(service)},
                    {QStringLiteral("Цена"), signed_money_text(service.price)}},
                   parent) {
        // The id is copied out because the click handlers run long after the `service` reference
        // may have gone: redraw() replaces the list it points into.
        const std::int64_t id = service.id.toLongLong();
        connect(add_button(QStringLiteral("✎"), "whActBtn", QStringLiteral("Изменить")),
                &QPushButton::clicked, panel, [panel, id] { panel->edit_service(id); });
        connect(add_button(QStringLiteral("×"), "whActDanger", QStringLiteral("Удалить")),
                &QPushButton::clicked, panel, [panel, id] { panel->delete_service(id); });
    }
};

}  // namespace

// Returns copies in the order of `products`. `search` must already be lower-cased, since only the
// name and the SKU are lowered here; a match in either is enough. With the search "a1", a service
// named "Доставка" with the SKU "A1-7" is kept.
std::vector<Product> shown_services(const std::vector<Product>& products,
                                    const std::optional<QSet<QString>>& names,
                                    const QString& search) {
    std::vector<Product> out;
    for (const Product& product : products) {
        // The service flag alone does not decide: entries whose id passes is_task_id() or
        // is_dish_id() are left out even when it is set.
        if (!product.is_service || is_task_id(product.id) || is_dish_id(product.id)) {
            continue;
        }
        // No set means no category filter; an empty set would hide every service.
        if (names && !names->contains(product.category)) {
            continue;
        }
        if (!search.isEmpty() && !product.name.toLower().contains(search) &&
            !product.sku.toLower().contains(search)) {
            continue;
        }
        out.push_back(product);
    }
    return out;
}

ServicesPanel::ServicesPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent) {
    set_style_class(this, "pageRoot");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(14);

    m_add = add_page_header(layout, this, kTitle, QStringLiteral("+ Добавить услугу"));
    connect(m_add, &QPushButton::clicked, this, &ServicesPanel::add_service);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    const WhStatLook look{.card = "pageStatCard", .label = "pageStatLabel", .value_points = 18};
    m_count = new WhStatCard(QStringLiteral("услуг"), QColor(0x6E, 0x4B, 0xF8),
                             QColor(0xED, 0xE9, 0xFE), QString(), this, look);
    m_total = new WhStatCard(QStringLiteral("СУММА ПО ПРОДАЖЕ"), QColor(0x22, 0xA0, 0x6B),
                             QColor(0xE3, 0xF6, 0xEC), QString(), this, look);
    cards->addWidget(m_count, 1);
    cards->addWidget(m_total, 1);
    layout->addLayout(cards);

    auto* filters = new QHBoxLayout;
    filters->setSpacing(10);
    m_category = new CategoryTreeCombo(
        {.allow_none = false, .all_label = QStringLiteral("Все категории")}, this);
    m_category->setMinimumWidth(180);
    m_category->setAccessibleName(QStringLiteral("Категория"));
    connect(m_category, &CategoryTreeCombo::categoryChanged, this, &ServicesPanel::redraw);
    filters->addWidget(m_category);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("servicesSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по названию или артикулу..."));
    m_search->setAccessibleName(QStringLiteral("Поиск услуг"));
    connect(m_search, &QLineEdit::textChanged, this, &ServicesPanel::redraw);
    filters->addWidget(m_search, 1);
    m_model = new ServiceTableModel(this);
    m_table = new QTableView(this);
    m_stack = new CardTableStack(kViewModeKey, this, m_table, kCardsPerStep,
                                 QStringLiteral("Показать ещё услуги"), this);
    m_stack->grid()->setObjectName(QStringLiteral("servicesCardsScroll"));
    connect(m_stack, &CardTableStack::mode_changed, this, &ServicesPanel::redraw);
    filters->addWidget(m_stack->toggle());
    layout->addLayout(filters);

    m_table->setObjectName(QStringLiteral("servicesTable"));
    set_style_class(m_table, "whTable");
    m_table->setModel(m_model);
    make_list_table(m_table, 48);
    QHeaderView* head = m_table->horizontalHeader();
    head->setSectionResizeMode(QHeaderView::ResizeToContents);
    head->setSectionResizeMode(ServiceTableModel::name, QHeaderView::Stretch);
    head->setSectionResizeMode(ServiceTableModel::actions, QHeaderView::Fixed);
    head->resizeSection(ServiceTableModel::actions, 90);
    m_actions = new CellButtonsDelegate(
        ServiceTableModel::actions, [](int) { return edit_delete_buttons(); }, m_table);
    m_table->setItemDelegate(m_actions);
    connect(m_actions, &CellButtonsDelegate::clicked, this, [this](int row, const QString& key) {
        const std::int64_t id = m_model->service(row).id.toLongLong();
        if (key == QLatin1String("edit")) {
            edit_service(id);
        } else {
            delete_service(id);
        }
    });
    name_table(m_table, kTitle);
    layout->addWidget(m_stack, 1);

    connect(&product_cache(), &ProductCache::products_reloaded, this, [this] {
        if (isVisible()) {
            m_category->set_categories(product_cache().category_records());
            redraw();
        }
    });
    m_category->set_categories(product_cache().category_records());
    redraw();
}

void ServicesPanel::refresh() {
    // The services and the categories come with the terminal's product list; the page
    // follows its reload.
    product_cache().reload(true);
}

void ServicesPanel::set_view_mode(const QString& mode) {
    m_stack->set_mode(mode);
}

QString ServicesPanel::view_mode() const {
    return m_stack->mode();
}

QList<QWidget*> ServicesPanel::cards() const {
    return m_stack->cards();
}

QPushButton* ServicesPanel::more_button() const {
    return m_stack->more_button();
}

QString ServicesPanel::count_text() const {
    return m_count->value();
}

QString ServicesPanel::total_text() const {
    return m_total->value();
}

void ServicesPanel::redraw() {
    m_shown = shown_services(product_cache().products(), m_category->match_names(),
                             m_search->text().trimmed().toLower());
    double total = 0;
    for (const Product& service : m_shown) {
        total += service.price;
    }
    m_count->set_value(QString::number(m_shown.size()));
    m_total->set_value(signed_money_text(total));

    m_model->set_services(m_stack->rows() ? m_shown : std::vector<Product>{});
    m_stack->show_items(m_shown.size(), [this](std::size_t index, QWidget* host) {
        return new ServiceCard(m_shown[index], this, host);
    });
}

void ServicesPanel::show_more_cards() {
    m_stack->show_more();
}

// Searches the shown services only, so an id that has been filtered out or removed gives null. The
// pointer leads into m_shown and is good only until the next redraw() replaces that list.
const Product* ServicesPanel::find_service(std::int64_t product_id) const {
    for (const Product& service : m_shown) {
        if (service.id.toLongLong() == product_id) {
            return &service;
        }
    }
    return nullptr;
}

void ServicesPanel::after_change() {
    // The product cache reloads on this; the page redraws when it has.
    emit app_events().products_changed();
}

void ServicesPanel::add_service() {
    // The accounts are fetched first because the form takes them when it is created; the form
    // opens from either callback, not from here.
    call_runner().run<std::vector<backend::AccountOut>>(
        this, QStringLiteral("accounts"),
        {.work = [](ApiClient& client) { return MoneyApi(client).accounts(); },
         .done = [this](std::vector<backend::AccountOut> accounts) { open_new_service(accounts); },
         // The form opens with no accounts to pay from when they cannot be read.
         .failed = [this](const QString&) { open_new_service({}); },
         .busy = {m_add}});
}

void ServicesPanel::open_new_service(const std::vector<backend::AccountOut>& accounts) {
    // The empty record marks a new service, where edit_service() passes an existing one. The known
    // SKUs come from all cached products, not just the services on the page.
    AddProductDialog dialog(product_cache().category_records(), accounts,
                            product_skus(product_cache().products()), std::nullopt, this, true);
    // A cancelled form announces nothing, so the cache isn't reloaded for it.
    if (run_dialog(dialog) == QDialog::Accepted) {
        after_change();
    }
}

void ServicesPanel::edit_service(std::int64_t product_id) {
    const Product* service = find_service(product_id);
    // The list may have been redrawn since the button was made, so a missing id ends the call
    // quietly.
    if (!service) {
        return;
    }
    // The service is turned into a record before the dialog runs. Its pointer must not be used
    // after that, as a reload during the dialog can replace m_shown.
    AddProductDialog dialog(product_cache().category_records(), {},
                            product_skus(product_cache().products()), product_record(*service),
                            this);
    if (run_dialog(dialog) == QDialog::Accepted) {
        after_change();
    }
}

void ServicesPanel::delete_service(std::int64_t product_id) {
    const Product* service = find_service(product_id);
    if (!service ||
        !ask_confirm(this, QStringLiteral("Удалить услугу"),
                     QStringLiteral("Удалить услугу «%1» (%2)?\nОна исчезнет из терминала.")
                         .arg(service->name, service->sku),
                     QStringLiteral("Удалить"), QStringLiteral("Отмена"), true)) {
        return;
    }
    run_page_change(
        this, QStringLiteral("delete"), kTitle,
        {.work = [product_id](ApiClient& client) { CatalogApi(client).delete_product(product_id); },
         .done = [this] { after_change(); },
         .failure = QStringLiteral("Не удалось удалить:\n"),
         .busy = {m_add, m_table}});
}

}  // namespace vendello::app
