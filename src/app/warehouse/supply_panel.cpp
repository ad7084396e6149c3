#include "app/warehouse/supply_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/api/money_api.h"
#include "app/api/supply_api.h"
#include "app/pages/page_load_failure.h"
#include "app/ui/accessible_name.h"
#include "app/ui/click_helpers.h"
#include "app/ui/details_dialog.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/fonts.h"
#include "app/ui/list_table.h"
#include "app/ui/message_box.h"
#include "app/ui/styled_button.h"
#include "app/ui/view_mode.h"
#include "app/ui/view_mode_toggle.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/card_grid.h"
#include "app/warehouse/order_supply_dialog.h"
#include "app/warehouse/supply_card.h"
#include "app/warehouse/supply_rules.h"
#include "app/warehouse/supply_table_delegate.h"
#include "app/warehouse/supply_table_model.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Поставка");
const QString kViewModeKey = QStringLiteral("view_mode_supply");

}  // namespace

// `more` travels with the orders, so that show_loaded() knows whether to append them or to replace
// the list.
struct SupplyPanel::Loaded {
    std::vector<backend::SupplyOut> orders;
    bool more = false;
};

// What the order form offers for choice, gathered by one call so that the form opens once with all
// of it.
struct SupplyPanel::Lists {
    std::vector<backend::SupplierOut> suppliers;
    std::vector<backend::CategoryOut> categories;
    std::vector<backend::AccountOut> accounts;
};

SupplyPanel::SupplyPanel(const QString& key, const QString& title, QWidget* parent)
    : Page(key, title, parent), m_mode(load_view_mode(kViewModeKey)) {
    setObjectName(QStringLiteral("supplyRoot"));
    set_style_class(this, "supplyRoot");
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(14);

    auto* header = new QHBoxLayout();
    auto* heading = new QVBoxLayout();
    heading->setSpacing(4);
    auto* page_title = new QLabel(QStringLiteral("Поставка товара"), this);
    page_title->setObjectName(QStringLiteral("supplyPageTitle"));
    set_style_class(page_title, "supplyPageTitle");
    page_title->setFont(font_head(28, QFont::Bold));
    heading->addWidget(page_title);
    auto* hint = new QLabel(QStringLiteral("Сумма заказа списывается при создании. Товар попадает "
                                           "на склад в выбранную категорию после нажатия «Товар "
                                           "принят»."),
                            this);
    hint->setObjectName(QStringLiteral("supplyHint"));
    set_style_class(hint, "supplyHint");
    hint->setWordWrap(true);
    heading->addWidget(hint);
    header->addLayout(heading, 1);
    m_order = styled_button(QStringLiteral("Заказать товар"), "primaryBtn", this,
                            QStringLiteral("supplyOrderBtn"));
    connect(m_order, &QPushButton::clicked, this, &SupplyPanel::order_supply);
    header->addWidget(m_order, 0, Qt::AlignTop);
    m_refresh = styled_button(QStringLiteral("Обновить"), "outlineBtn", this,
                              QStringLiteral("supplyRefreshBtn"));
    connect(m_refresh, &QPushButton::clicked, this, &SupplyPanel::refresh);
    header->addWidget(m_refresh, 0, Qt::AlignTop);
    layout->addLayout(header);

    auto* filters = new QHBoxLayout();
    filters->setSpacing(8);
    const std::pair<QString, QString> tabs[] = {
        {QStringLiteral("pending"), QStringLiteral("Ожидают приёмки")},
        {QStringLiteral("accepted"), QStringLiteral("Принятые")},
        {QStringLiteral("all"), QStringLiteral("Все")},
    };
    for (const auto& [status, text] : tabs) {
        auto* tab = new QPushButton(text, this);
        set_style_class(tab, "supplyTab");
        tab->setCursor(Qt::PointingHandCursor);
        name_by_text(tab);
        connect(tab, &QPushButton::clicked, this, [this, status] { set_status(status); });
        filters->addWidget(tab);
        m_tabs.emplace_back(status, tab);
    }
    m_tabs.front().second->setMinimumWidth(150);
    filters->addStretch(1);
    m_toggle = new ViewModeToggle(m_mode, this);
    connect(m_toggle, &ViewModeToggle::changed, this, &SupplyPanel::set_view_mode);
    filters->addWidget(m_toggle);
    layout->addLayout(filters);
    update_tabs();

    m_stack = new QStackedWidget(this);
    m_cards = new CardGrid(this, m_stack);
    m_cards->setObjectName(QStringLiteral("supplyCardsScroll"));
    m_cards->host()->setObjectName(QStringLiteral("supplyCards"));
    m_stack->addWidget(m_cards);

    m_model = new SupplyTableModel(this);
    m_table = new QTableView(m_stack);
    m_table->setObjectName(QStringLiteral("supplyTable"));
    set_style_class(m_table, "supplyTable");
    m_table->setModel(m_model);
    make_list_table(m_table, 58);
    QHeaderView* head = m_table->horizontalHeader();
    head->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (const int column :
         {SupplyTableModel::product, SupplyTableModel::category, SupplyTableModel::supplier}) {
        head->setSectionResizeMode(column, QHeaderView::Stretch);
    }
    head->setSectionResizeMode(SupplyTableModel::status, QHeaderView::Fixed);
    head->resizeSection(SupplyTableModel::status, 176);
    head->setSectionResizeMode(SupplyTableModel::actions, QHeaderView::Fixed);
    head->resizeSection(SupplyTableModel::actions, 280);
    m_delegate = new SupplyTableDelegate(m_model, m_table);
    m_table->setItemDelegate(m_delegate);
    connect(m_delegate, &SupplyTableDelegate::clicked, this, [this](int row, const QString& key) {
        const std::int64_t id = m_model->order(row).id;
        if (key == QLatin1String("accept")) {
            accept_supply(id);
        } else {
            delete_supply(id);
        }
    });
    enable_table_row_click(m_table, [this](int row) { open_details(m_model->order(row).id); },
                           {SupplyTableModel::actions});
    name_table(m_table, QStringLiteral("Поставки"));
    m_stack->addWidget(m_table);
    layout->addWidget(m_stack, 1);

    m_more = styled_button(QStringLiteral("Показать ещё"), "secondaryBtn", this,
                           QStringLiteral("supplyMoreBtn"));
    m_more->hide();
    connect(m_more, &QPushButton::clicked, this, &SupplyPanel::show_more);
    layout->addWidget(m_more, 0, Qt::AlignHCenter);

    m_stack->setCurrentWidget(m_mode == QLatin1String("rows") ? static_cast<QWidget*>(m_table)
                                                              : m_cards);
}

void SupplyPanel::refresh() {
    load(false);
}

void SupplyPanel::show_more() {
    // load(true) reads the last order, and back() on an empty vector is undefined.
    if (!m_orders.empty()) {
        load(true);
    }
}

void SupplyPanel::load(bool more) {
    std::optional<std::string> status;
    if (m_status != QLatin1String("all")) {
        status = m_status.toStdString();
    }
    std::optional<std::int64_t> before_id;
    if (more) {
        before_id = m_orders.back().id;
    }
    // One key for first pages and further ones: a newer load drops the answer of an older one.
    call_runner().run<Loaded>(
        this, QStringLiteral("load"),
        {.work =
             [status, before_id, more](ApiClient& api) {
                 return Loaded{SupplyApi(api).supplies(status, kSupplyPageSize, before_id), more};
             },
         .done = [this](Loaded loaded) { show_loaded(std::move(loaded)); },
         .failed = page_load_failure(this, kTitle, QStringLiteral("Не удалось загрузить:\n"), more,
                                     [this] {
                                         m_orders.clear();
                                         m_has_more = false;
                                         redraw();
                                     }),
         .busy = {m_refresh, m_more}});
}

void SupplyPanel::show_loaded(Loaded loaded) {
    // A full page is taken as a sign that more may follow. If the orders end exactly there, the
    // next load brings an empty page, which hides the button.
    m_has_more = static_cast<int>(loaded.orders.size()) >= kSupplyPageSize;
    // Set before anything is drawn, because the cards, the table and the details all take it as
    // their current time.
    m_loaded_at = QDateTime::currentDateTime();
    if (loaded.more) {
        // Taken before the insert, so that only the new cards are built: with 50 orders held and
        // 20 arriving, add_cards() starts at index 50 and leaves the first 50 cards alone.
        const std::size_t from = m_orders.size();
        m_orders.insert(m_orders.end(), loaded.orders.begin(), loaded.orders.end());
        if (m_mode == QLatin1String("rows")) {
            // The model takes the whole list each time, the earlier orders included.
            m_model->set_orders(m_orders, m_loaded_at);
        } else {
            add_cards(from);
        }
        m_more->setVisible(m_has_more);
    } else {
        m_orders = std::move(loaded.orders);
        redraw();
    }
    emit supplies_shown();
}

// m_status changes first, since both the tab marks and the load read it. Pressing the active tab
// simply loads it again.
void SupplyPanel::set_status(const QString& status) {
    m_status = status;
    update_tabs();
    refresh();
}

void SupplyPanel::update_tabs() {
    for (const auto& [status, tab] : m_tabs) {
        set_state_property(tab, "active", status == m_status);
    }
}

// An unknown or unchanged mode returns early, so it is neither saved nor redrawn. A real change
// redraws from m_orders without asking the server.
void SupplyPanel::set_view_mode(const QString& mode) {
    if (!is_view_mode(mode) || mode == m_mode) {
        return;
    }
    m_mode = mode;
    m_toggle->set_mode(mode, false);
    save_view_mode(kViewModeKey, mode);
    redraw();
}

QList<SupplyCard*> SupplyPanel::cards() const {
    // add_cards() gives each card the host as its parent, so a search of direct children is
    // enough.
    return m_cards->host()->findChildren<SupplyCard*>(Qt::FindDirectChildrenOnly);
}

int SupplyPanel::card_columns() const {
    return m_cards->columns();
}

// Rebuilds the visible view from m_orders, for a new first page, a failed one or a switch of view.
void SupplyPanel::redraw() {
    const bool rows = m_mode == QLatin1String("rows");
    m_stack->setCurrentWidget(rows ? static_cast<QWidget*>(m_table) : m_cards);
    // Only the view on screen holds the orders; the other is filled when switched to.
    m_cards->clear();
    // In card mode the table gets an empty list, so it holds no orders while hidden.
    m_model->set_orders(rows ? m_orders : std::vector<backend::SupplyOut>{}, m_loaded_at);
    if (!rows) {
        add_cards(0);
    }
    m_more->setVisible(m_has_more);
}

// Appends cards for the orders from index `from` to the end; redraw() passes 0 after clearing the
// grid.
void SupplyPanel::add_cards(std::size_t from) {
    for (std::size_t i = from; i < m_orders.size(); ++i) {
        auto* card = new SupplyCard(m_orders[i], m_loaded_at, m_cards->host());
        // The handlers capture the id and not the order, because a refresh replaces m_orders and
        // would leave a reference dangling.
        const std::int64_t id = card->order_id();
        // Accepted orders have no accept button, so there is nothing to connect for them.
        if (card->accept_button()) {
            connect(card, &SupplyCard::accept_clicked, this, [this, id] { accept_supply(id); });
        }
        connect(card, &SupplyCard::delete_clicked, this, [this, id] { delete_supply(id); });
        enable_card_click(card, [this, id] { open_details(id); });
        m_cards->append(card);
    }
}

// The pointer leads into m_orders and holds only until that list is next changed. An id that is
// not loaded gives null.
const backend::SupplyOut* SupplyPanel::find_order(std::int64_t supply_id) const {
    const auto it = std::find_if(m_orders.begin(), m_orders.end(),
                                 [supply_id](const auto& o) { return o.id == supply_id; });
    return it == m_orders.end() ? nullptr : &*it;
}

void SupplyPanel::open_details(std::int64_t supply_id) {
    const backend::SupplyOut* order = find_order(supply_id);
    // The order may have left the list since the card or row was drawn, in which case the click
    // does nothing.
    if (!order) {
        return;
    }
    DetailsDialog dialog(supply_product(*order, QStringLiteral("Поставка")),
                         supply_details(*order, m_loaded_at), std::nullopt, {}, this);
    run_dialog(dialog);
}

void SupplyPanel::order_supply() {
    // A list that fails to load stays empty; the form still opens.
    call_runner().run<Lists>(
        this, QStringLiteral("lists"),
        {.work =
             [](ApiClient& api) {
                 Lists lists;
                 // Each read has its own catch, so a failure in one still lets the others fill
                 // their lists.
                 const auto quietly = [](auto read, auto& into) {
                     try {
                         into = read();
                     } catch (const std::exception&) {
                     }
                 };
                 quietly([&api] { return SupplyApi(api).suppliers(); }, lists.suppliers);
                 quietly([&api] { return CatalogApi(api).categories(); }, lists.categories);
                 quietly([&api] { return MoneyApi(api).accounts(); }, lists.accounts);
                 return lists;
             },
         .done = [this](Lists lists) { open_order_form(std::move(lists)); },
         .busy = {m_order}});
}

void SupplyPanel::open_order_form(Lists lists) {
    OrderSupplyDialog dialog(lists.suppliers, lists.categories, lists.accounts, this);
    // A cancelled form sends nothing.
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    // T is named outright because a lambda does not let the compiler deduce the std::function
    // parameters. The payload is captured by value, as the dialog is gone once this method
    // returns.
    write<backend::SupplyOut>(
        QStringLiteral("create"),
        [payload = dialog.payload()](SupplyApi& api) { return api.create_supply(payload); },
        [this](backend::SupplyOut) {
            refresh();
            AppMessageBox::information(this, kTitle,
                                       QStringLiteral("Заказ создан. После приёмки товар появится "
                                                      "на складе в выбранной категории."));
        },
        QStringLiteral("Не удалось создать заказ:"));
}

void SupplyPanel::accept_supply(std::int64_t supply_id) {
    write<backend::SupplyOut>(
        QStringLiteral("accept"),
        [supply_id](SupplyApi& api) { return api.accept_supply(supply_id); },
        [this](backend::SupplyOut accepted) {
            // An accepted order puts goods into the warehouse, so other parts that show products
            // are told; refresh() only reloads the orders here.
            app_events().products_changed();
            refresh();
            AppMessageBox::information(this, kTitle, supply_accepted_text(accepted));
        },
        QStringLiteral("Не удалось принять:"));
}

void SupplyPanel::delete_supply(std::int64_t supply_id) {
    if (!ask_confirm(this, QStringLiteral("Удалить поставку"),
                     QStringLiteral("Удалить заказ? Для ожидающих сумма вернётся на счёт."),
                     QStringLiteral("Удалить"), QStringLiteral("Отмена"), true)) {
        return;
    }
    // T is bool only because write() has to hand some value to `done`; the true itself is not
    // used.
    write<bool>(
        QStringLiteral("delete"),
        [supply_id](SupplyApi& api) {
            api.delete_supply(supply_id);
            return true;
        },
        [this](bool) { refresh(); }, QStringLiteral("Не удалось удалить:"));
}

// The common path of create, accept and delete: `work` runs against a SupplyApi built for that one
// call, `done` gets its result, and a failure shows `failure_line` with the error below it. The
// busy list covers the order and refresh buttons, both views and the "more" button, so a change
// concerns the whole page and not just the card or row pressed.
template <class T>
void SupplyPanel::write(const QString& key, std::function<T(SupplyApi&)> work,
                        std::function<void(T)> done, const QString& failure_line) {
    call_runner().run<T>(this, key,
                         {.work =
                              [work = std::move(work)](ApiClient& api) {
                                  // Lives until `work` has returned, so `work` must give back a
                                  // value and not a reference into it.
                                  SupplyApi supplies(api);
                                  return work(supplies);
                              },
                          .done = std::move(done),
                          .failed =
                              [this, failure_line](const QString& error) {
                                  AppMessageBox::warning(this, kTitle, failure_line + '\n' + error);
                              },
                          .busy = {m_order, m_refresh, m_cards->host(), m_table, m_more}});
}

}  // namespace vendello::app
