#include "app/warehouse/warehouse_panel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

#include "app/api/app_events.h"
#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/api/product_cache.h"
#include "app/api/settings_model.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/fonts.h"
#include "app/ui/list_table.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/search_pause.h"
#include "app/ui/styled_button.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/move_category_dialog.h"
#include "app/warehouse/warehouse_categories_view.h"
#include "app/warehouse/warehouse_category_sidebar.h"
#include "app/warehouse/warehouse_columns.h"
#include "app/warehouse/warehouse_inventory_view.h"
#include "app/warehouse/warehouse_suppliers_view.h"
#include "app/warehouse/warehouse_table_delegate.h"
#include "app/warehouse/warehouse_table_model.h"
#include "app/warehouse/wh_check_box.h"
#include "app/warehouse/wh_stat_card.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Склад");

// The settings keys of the four optional buttons, in the order of m_button_flags.
constexpr const char* kButtonKeys[] = {"wh_btn_import", "wh_btn_add_product", "wh_btn_add_kit",
                                       "wh_btn_add_supplier"};
// These values index both kButtonKeys and m_button_flags, so the three must keep one order. A
// fifth button also needs the loop bound in apply_settings_buttons raised.
enum ButtonFlag { import_flag, product_flag, kit_flag, supplier_flag };

// The select-all box sits centred over the tick column's header section.
void place_over_check_section(const QHeaderView& header, QWidget& box) {
    const int left = header.sectionViewportPosition(WarehouseTableModel::check);
    const int width = header.sectionSize(WarehouseTableModel::check);
    box.move(left + (width - WhCheckBox::kSize) / 2, (header.height() - WhCheckBox::kSize) / 2);
    box.raise();
}

}  // namespace

// The result of one load_figures call. A default one stands for a failed load: no categories and
// no stats.
struct WarehousePanel::Loaded {
    std::vector<backend::CategoryOut> categories;
    std::optional<backend::WarehouseStats> stats;
};

WarehousePanel::WarehousePanel(const QString& key, const QString& title, QWidget* parent)
    : WarehousePage(key, title, parent) {
    setObjectName(QStringLiteral("warehouseRoot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(14);

    auto* heading = new QLabel(kTitle, this);
    heading->setObjectName(QStringLiteral("whPageTitle"));
    heading->setFont(font_head(28));
    layout->addWidget(heading);

    auto* cards = new QHBoxLayout;
    cards->setSpacing(12);
    const struct {
        const char* label;
        QColor accent;
        QColor background;
        const char* caption;
    } kCards[] = {
        {"ТОВАРОВ", QColor(0x6E, 0x4B, 0xF8), QColor(0xED, 0xE9, 0xFE), ""},
        {"СТОИМОСТЬ СКЛАДА", QColor(0x22, 0xA0, 0x6B), QColor(0xE3, 0xF6, 0xEC), ""},
        {"ОЖИДАЕМАЯ ПРИБЫЛЬ", QColor(0x22, 0xA0, 0x6B), QColor(0xE3, 0xF6, 0xEC), ""},
        {"ЗАКАНЧИВАЕТСЯ", QColor(0xD9, 0x77, 0x06), QColor(0xFE, 0xF3, 0xC7), "Остаток ≤ 5"},
        {"НЕТ НА СКЛАДЕ", QColor(0xE1, 0x52, 0x52), QColor(0xFE, 0xE2, 0xE2), ""},
    };
    for (const auto& card : kCards) {
        auto* stat = new WhStatCard(QString::fromUtf8(card.label), card.accent, card.background,
                                    QString::fromUtf8(card.caption), this);
        m_stats.append(stat);
        cards->addWidget(stat, 1);
    }
    layout->addLayout(cards);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    for (const QString& tab : {kProductsTab, kCategoriesTab, kSuppliersTab, kCountTab}) {
        QPushButton* button = styled_button(tab, "whTab", this);
        connect(button, &QPushButton::clicked, this, [this, tab] { set_tab(tab); });
        m_tab_buttons.insert(tab, button);
        bar->addWidget(button);
    }
    bar->addStretch(1);
    m_refresh = styled_button(QStringLiteral("Обновить"), "whLinkBtn", this);
    m_import = styled_button(QStringLiteral("Импорт из Excel"), "outlineBtn", this);
    m_add_product = styled_button(QStringLiteral("+ Добавить товар"), "primaryBtn", this);
    m_add_kit = styled_button(QStringLiteral("+ Добавить комплект"), "outlineBtn", this);
    m_add_supplier = styled_button(QStringLiteral("+ Добавить поставщика"), "primaryBtn", this);
    m_add_category = styled_button(QStringLiteral("+ Категория"), "primaryBtn", this);
    for (QPushButton* button :
         {m_refresh, m_import, m_add_product, m_add_kit, m_add_supplier, m_add_category}) {
        bar->addWidget(button);
    }
    connect(m_refresh, &QPushButton::clicked, this, &WarehousePanel::refresh);
    connect(m_import, &QPushButton::clicked, this, &WarehousePanel::import_products);
    connect(m_add_product, &QPushButton::clicked, this, &WarehousePanel::add_product);
    connect(m_add_kit, &QPushButton::clicked, this, &WarehousePanel::add_kit);
    layout->addLayout(bar);

    m_stack = new QStackedWidget(this);
    m_products_page = new QWidget(m_stack);
    build_products_page(m_products_page);
    m_categories_view = new WarehouseCategoriesView(m_stack);
    m_suppliers_page = new WarehouseSuppliersView(m_stack);
    m_count_page = new WarehouseInventoryView(m_stack);
    for (QWidget* page :
         {m_products_page, static_cast<QWidget*>(m_categories_view),
          static_cast<QWidget*>(m_suppliers_page), static_cast<QWidget*>(m_count_page)}) {
        m_stack->addWidget(page);
    }
    layout->addWidget(m_stack, 1);
    // These two announce products_changed themselves, so the cache is already reloading.
    connect(m_categories_view, &WarehouseCategoriesView::changed, this,
            &WarehousePanel::load_figures);
    connect(m_count_page, &WarehouseInventoryView::changed, this, &WarehousePanel::load_figures);
    connect(m_suppliers_page, &WarehouseSuppliersView::changed, this, &WarehousePanel::refresh);
    connect(m_add_supplier, &QPushButton::clicked, m_suppliers_page,
            &WarehouseSuppliersView::create_supplier);
    connect(m_add_category, &QPushButton::clicked, m_categories_view,
            &WarehouseCategoriesView::create_root_category);

    connect(&product_cache(), &ProductCache::products_reloaded, this,
            &WarehousePanel::on_products_reloaded);
    connect(&settings_model(), &SettingsModel::settings_reloaded, this,
            &WarehousePanel::apply_settings_buttons);
    apply_settings_buttons();
    update_tab_buttons();
}

void WarehousePanel::build_products_page(QWidget* page) {
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_sidebar = new WarehouseCategorySidebar(page);
    connect(m_sidebar, &WarehouseCategorySidebar::activated, this, &WarehousePanel::select_key);
    connect(m_sidebar, &WarehouseCategorySidebar::expand_toggled, this,
            &WarehousePanel::toggle_expanded);
    row->addWidget(m_sidebar);

    auto* right = new QVBoxLayout;
    right->setSpacing(10);
    auto* filters = new QHBoxLayout;
    filters->setSpacing(8);
    m_search = new QLineEdit(page);
    m_search->setObjectName(QStringLiteral("whSearch"));
    m_search->setPlaceholderText(QStringLiteral("Поиск по названию, артикулу, штрихкоду..."));
    m_search->setClearButtonEnabled(true);
    m_search->setAccessibleName(QStringLiteral("Поиск товаров"));
    filters->addWidget(m_search, 1);
    m_stock_filter = new QComboBox(page);
    m_stock_filter->setObjectName(QStringLiteral("whStockFilter"));
    m_stock_filter->addItems({QStringLiteral("Все остатки"), QStringLiteral("В наличии"),
                              QStringLiteral("Заканчивается"), QStringLiteral("Нет на складе")});
    m_stock_filter->setMinimumWidth(150);
    m_stock_filter->setAccessibleName(QStringLiteral("Фильтр по остатку"));
    filters->addWidget(m_stock_filter);
    m_move_category =
        styled_button(QStringLiteral("Перенести товары категории"), "outlineBtn", page);
    m_move_checked = styled_button(QStringLiteral("Перенести выбранные"), "whSoftBtn", page);
    filters->addWidget(m_move_category);
    filters->addWidget(m_move_checked);
    right->addLayout(filters);
    connect(m_move_category, &QPushButton::clicked, this, &WarehousePanel::move_category_products);
    connect(m_move_checked, &QPushButton::clicked, this, &WarehousePanel::move_checked_products);

    m_search_timer = pause_search(m_search, 200, this, [this] { apply_search(); });
    connect(m_stock_filter, &QComboBox::currentIndexChanged, this, &WarehousePanel::rebuild_table);

    m_model = new WarehouseTableModel(this);
    m_table = new QTableView(page);
    m_table->setObjectName(QStringLiteral("whTable"));
    set_style_class(m_table, "whTable");
    name_table(m_table, QStringLiteral("Товары склада"));
    m_table->setModel(m_model);
    auto* delegate = new WarehouseTableDelegate(m_table);
    m_table->setItemDelegate(delegate);
    make_list_table(m_table, 52);
    m_columns = new WarehouseColumnFitter(m_table);
    QHeaderView* header = m_table->horizontalHeader();
    right->addWidget(m_table, 1);
    row->addLayout(right, 1);

    m_select_all = new WhCheckBox(header->viewport());
    m_select_all->setToolTip(QStringLiteral("Выбрать все"));
    m_select_all->setAccessibleName(QStringLiteral("Выбрать все"));
    connect(m_select_all, &WhCheckBox::toggled_by_user, m_model,
            &WarehouseTableModel::set_all_checked);
    // The box follows the header by itself: the header still changes while the page is being
    // destroyed (its model goes first), when the page's own part is gone already.
    const auto place = [header, box = m_select_all] { place_over_check_section(*header, *box); };
    connect(header, &QHeaderView::sectionResized, m_select_all, place);
    connect(header, &QHeaderView::geometriesChanged, m_select_all, place);
    connect(m_model, &WarehouseTableModel::checks_changed, this,
            &WarehousePanel::update_select_all);
    connect(delegate, &WarehouseTableDelegate::check_toggled, this,
            [this](int row) { m_model->set_checked(row, !m_model->is_checked(row)); });
    connect(delegate, &WarehouseTableDelegate::actions_requested, this, [this](int row) {
        QMenu* menu = row_menu(row);
        const QRect cell = m_table->visualRect(m_model->index(row, WarehouseTableModel::actions));
        menu->popup(m_table->viewport()->mapToGlobal(
            WarehouseTableDelegate::action_rect(cell).bottomLeft()));
    });
    place();
}

// A key missing from the settings counts as switched on: no entry shows the button, \"1\" shows
// it, and another value such as \"0\" hides it. The flags alone change nothing on screen, so
// update_tab_buttons follows.
void WarehousePanel::apply_settings_buttons() {
    const auto& values = settings_model().values();
    for (int i = 0; i < 4; ++i) {
        const auto it = values.find(kButtonKeys[i]);
        m_button_flags[i] = it == values.end() || it->second == "1";
    }
    update_tab_buttons();
}

// Switches the page and hands it current data on opening. A name without a button is ignored,
// which leaves the count tab as the sole case for the last branch. m_tab must be set before
// rebuild_table, which returns at once while another tab is recorded.
void WarehousePanel::set_tab(const QString& tab) {
    if (!m_tab_buttons.contains(tab)) {
        return;
    }
    m_tab = tab;
    if (tab == kProductsTab) {
        m_stack->setCurrentWidget(m_products_page);
        rebuild_table();
    } else if (tab == kCategoriesTab) {
        m_stack->setCurrentWidget(m_categories_view);
        m_categories_view->set_data(m_categories, category_products(product_cache().products()));
    } else if (tab == kSuppliersTab) {
        m_stack->setCurrentWidget(m_suppliers_page);
        m_suppliers_page->refresh();
    } else {
        m_stack->setCurrentWidget(m_count_page);
        m_count_page->refresh();
    }
    update_tab_buttons();
}

// An optional button shows when its tab is open and its settings flag is on. The category button
// depends on the tab alone, and the refresh button is left visible on all four tabs.
void WarehousePanel::update_tab_buttons() {
    for (auto it = m_tab_buttons.cbegin(); it != m_tab_buttons.cend(); ++it) {
        set_state_property(it.value(), "active", it.key() == m_tab);
    }
    const bool products = m_tab == kProductsTab;
    m_import->setVisible(products && m_button_flags[import_flag]);
    m_add_product->setVisible(products && m_button_flags[product_flag]);
    m_add_kit->setVisible(products && m_button_flags[kit_flag]);
    m_add_supplier->setVisible(m_tab == kSuppliersTab && m_button_flags[supplier_flag]);
    m_add_category->setVisible(m_tab == kCategoriesTab);
}

// Starts two independent loads. The cache answers through on_products_reloaded and the figures
// through show_loaded, in either order, and each handler rebuilds from whatever the other source
// holds at that moment.
void WarehousePanel::refresh() {
    // The catalogue itself comes through the product cache, which asks only for what changed.
    product_cache().reload(false);
    load_figures();
}

// Fetches categories and statistics as one result: the failure handler receives only an error
// text, so if the second request fails, the categories already fetched are dropped with it. The
// work lambda captures nothing and so cannot touch the panel; widgets are changed in the two
// handlers.
void WarehousePanel::load_figures() {
    call_runner().run<Loaded>(
        this, QStringLiteral("load"),
        {.work =
             [](ApiClient& client) {
                 CatalogApi api(client);
                 Loaded loaded;
                 loaded.categories = api.categories();
                 loaded.stats = api.warehouse_stats();
                 return loaded;
             },
         .done = [this](Loaded loaded) { show_loaded(std::move(loaded)); },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kTitle, QStringLiteral("Не удалось загрузить данные:\n%1").arg(error));
                 // The empty answer replaces the former categories and figures instead of leaving
                 // old ones on screen, and loaded() is still emitted, so a listener hears of a
                 // failed load too.
                 show_loaded({});
             },
         .busy = {m_refresh}});
}

// The steps depend on each other: the tree is built from m_categories, the sidebar checks the
// selection against the tree, and the table filters by that selection. On the supplier and count
// tabs the call to rebuild_table returns without doing anything.
void WarehousePanel::show_loaded(Loaded answer) {
    m_categories = std::move(answer.categories);
    show_stats(answer.stats);
    rebuild_tree();
    rebuild_sidebar();
    if (m_tab == kCategoriesTab) {
        m_categories_view->set_data(m_categories, category_products(product_cache().products()));
    } else {
        rebuild_table();
    }
    emit loaded();
}

// The indexes follow the order of kCards in the constructor. Without stats the cards show the
// values of a default WarehouseStats.
void WarehousePanel::show_stats(const std::optional<backend::WarehouseStats>& stats) {
    const backend::WarehouseStats shown = stats.value_or(backend::WarehouseStats{});
    m_stats[0]->set_value(QString::number(shown.products_count));
    m_stats[1]->set_value(signed_money_text(shown.warehouse_value));
    m_stats[2]->set_value(signed_money_text(shown.expected_profit));
    m_stats[3]->set_value(QString::number(shown.low_stock));
    m_stats[4]->set_value(QString::number(shown.out_of_stock));
}

void WarehousePanel::on_products_reloaded() {
    m_folded_stale = true;
    // The category cards count products too; after a move the new list may come after the
    // reload of the categories that the move asked for.
    if (m_tab == kCategoriesTab) {
        m_categories_view->set_data(m_categories, category_products(product_cache().products()));
    }
    // The table points into the cache's list, which has just changed.
    if (isVisible() && m_tab == kProductsTab) {
        rebuild_tree();
        rebuild_sidebar();
        rebuild_table();
    } else {
        m_model->set_rows(nullptr, {});
        m_table_stale = true;
    }
}

// The tree joins both sources, the loaded categories and the cached products, so it has to be
// rebuilt when either of them changes.
void WarehousePanel::rebuild_tree() {
    m_tree = build_category_tree(m_categories, category_products(product_cache().products()));
}

// Makes the selection valid before drawing. A selected category that is no longer in the tree
// falls back to all products; callers that show the table must therefore rebuild it afterwards,
// not before.
void WarehousePanel::rebuild_sidebar() {
    const auto selected = key_category(m_selected);
    if (selected && !find_category(m_tree, *selected)) {
        m_selected = kAllProductsKey;
    }
    // The selected category's ancestors are opened so that it can be seen: with C under B under A
    // selected, A and B join m_expanded. For the same reason, folding A while C is selected has it
    // opened again here.
    if (const auto id = key_category(m_selected)) {
        for (const std::int64_t ancestor : category_ancestors(m_tree, *id)) {
            m_expanded.insert(category_key(ancestor));
        }
    }
    // The cache also holds tasks and dishes, which are not goods in stock and are left out: ten
    // entries with one task and two dishes count as seven.
    int all = 0;
    for (const Product& product : product_cache().products()) {
        all += is_task_id(product.id) || is_dish_id(product.id) ? 0 : 1;
    }
    m_sidebar->rebuild(m_tree, all, m_selected, m_expanded);
}

// Gathers the sidebar selection, search text and stock choice into one filter. A category stands
// for its whole subtree, so selecting a parent also admits the products of its subcategories. With
// no category selected, or one missing from the tree, the category set stays unset.
WhFilter WarehousePanel::current_filter() const {
    WhFilter filter;
    if (const auto id = key_category(m_selected)) {
        if (const CategoryNode* node = find_category(m_tree, *id)) {
            const auto ids = subtree_category_ids(*node);
            filter.categories.emplace(ids.begin(), ids.end());
        }
    }
    filter.search = m_search->text().trimmed().toLower();
    // The index is cast directly, so the items added in build_products_page must keep the order of
    // WhStockFilter. A box with no current item gives -1, which is raised to 0, the first entry.
    filter.stock = static_cast<WhStockFilter>(std::max(0, m_stock_filter->currentIndex()));
    return filter;
}

// Builds the folded texts on first need after a product reload and keeps them, so that typing
// further letters does not fold the whole catalogue again. The returned reference is to the
// member, whose contents are replaced at the next rebuild.
const std::vector<QString>& WarehousePanel::folded_texts() {
    if (m_folded_stale) {
        m_folded = fold_search_texts(product_cache().products());
        m_folded_stale = false;
    }
    return m_folded;
}

void WarehousePanel::rebuild_table() {
    if (m_tab != kProductsTab) {
        return;
    }
    const std::vector<Product>& products = product_cache().products();
    const WhFilter filter = current_filter();
    // Without a search the folded texts are not read, and not made.
    static const std::vector<QString> kNoTexts;
    std::vector<int> rows =
        filter_warehouse(products, filter.search.isEmpty() ? kNoTexts : folded_texts(), filter);
    m_table->setUpdatesEnabled(false);
    m_model->set_rows(&products, std::move(rows));
    m_columns->fit();
    m_table->setUpdatesEnabled(true);
    m_table_stale = false;
}

void WarehousePanel::update_select_all() {
    m_select_all->set_checked(m_model->all_checked());
}

// The selection is stored first because rebuild_table reads it through current_filter. The tree
// has not changed, so the sidebar just moves its mark and is not rebuilt.
void WarehousePanel::select_key(const QString& key) {
    m_selected = key;
    m_sidebar->set_active(key);
    rebuild_table();
}

// QSet::remove returns false when the key was not there, so one call both tests and folds; a key
// that was absent is inserted, which unfolds it.
void WarehousePanel::toggle_expanded(const QString& key) {
    if (!m_expanded.remove(key)) {
        m_expanded.insert(key);
    }
    rebuild_sidebar();
}

// Opens the branches that the search asks for, then filters the table. Stopping the timer keeps a
// direct call from being repeated by a pending timeout. The opened keys go into m_expanded itself,
// so clearing the search does not fold them again.
void WarehousePanel::apply_search() {
    m_search_timer->stop();
    const QString search = m_search->text().trimmed().toLower();
    if (!search.isEmpty()) {
        // QSet shares its data until it is written to, so this snapshot is cheap. It spares
        // rebuilding the sidebar when the search opened nothing new.
        const QSet<QString> before = m_expanded;
        for (const std::int64_t id : search_expanded_categories(product_cache().products(),
                                                                folded_texts(), search, m_tree)) {
            m_expanded.insert(category_key(id));
        }
        if (m_expanded != before) {
            rebuild_sidebar();
        }
    }
    rebuild_table();
}

// A linear search over the shown rows. The result is -1 when the product is gone or the current
// filter hides it, so callers have to test it.
int WarehousePanel::row_of(std::int64_t product_id) const {
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->product_id(row) == product_id) {
            return row;
        }
    }
    return -1;
}

// Returns a copy, so the caller can go on using the product while a dialog is open, even if the
// cache's list changes meanwhile. A row outside the table gives nullopt.
std::optional<Product> WarehousePanel::row_product(int row) const {
    if (row < 0 || row >= m_model->rowCount()) {
        return std::nullopt;
    }
    return m_model->product(row);
}

// Builds the menu for one row and leaves showing it to the caller; closing it deletes it. A row
// that no longer exists gives an empty menu, not a null pointer, so the caller need not check.
QMenu* WarehousePanel::row_menu(int row) {
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::optional<Product> product = row_product(row);
    if (!product) {
        return menu;
    }
    // Rows are rebuilt under an open menu when the cache reloads, so actions find their product
    // again by id rather than by row.
    const std::int64_t id = product->id.toLongLong();
    // If the product has left the shown rows since the menu opened, row_of gives -1 and the action
    // does nothing.
    connect(menu->addAction(QStringLiteral("Ценник — цена продажи")), &QAction::triggered, this,
            [this, id] {
                if (const int r = row_of(id); r >= 0) {
                    price_tag(r);
                }
            });
    connect(menu->addAction(QStringLiteral("Редактировать")), &QAction::triggered, this,
            [this, id] {
                if (const int r = row_of(id); r >= 0) {
                    edit_product(r);
                }
            });
    connect(menu->addAction(QStringLiteral("Пополнить склад")), &QAction::triggered, this,
            [this, id] {
                if (const int r = row_of(id); r >= 0) {
                    change_stock(r, true);
                }
            });
    connect(menu->addAction(QStringLiteral("Списать со склада")), &QAction::triggered, this,
            [this, id] {
                if (const int r = row_of(id); r >= 0) {
                    change_stock(r, false);
                }
            });
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("Удалить"));
    remove->setObjectName(QStringLiteral("whActDanger"));
    connect(remove, &QAction::triggered, this, [this, id] {
        if (const int r = row_of(id); r >= 0) {
            delete_product(r);
        }
    });
    return menu;
}

// The last step of a successful deletion or move. The signal renews the goods, and load_figures
// the categories and cards, which do not come from the cache.
void WarehousePanel::after_catalog_change() {
    // The product cache reloads on this, and the terminal with it.
    emit app_events().products_changed();
    load_figures();
}

// Asks first, then deletes by id. Whether it is a kit changes the wording alone; the request is
// the same. The table is marked busy for the length of the call, and rows disappear when the
// reload arrives, not by being removed here.
void WarehousePanel::delete_product(int row) {
    const std::optional<Product> product = row_product(row);
    if (!product) {
        return;
    }
    const bool kit = product->is_kit;
    const QString question =
        kit ? QStringLiteral(
                  "Удалить комплект «%1» (%2)?\nСостав вернётся на склад, комплект "
                  "исчезнет из терминала.")
                  .arg(product->name, product->sku)
            : QStringLiteral("Удалить «%1» (%2)?\nТовар исчезнет со склада и из терминала.")
                  .arg(product->name, product->sku);
    if (!ask_confirm(this,
                     kit ? QStringLiteral("Удалить комплект") : QStringLiteral("Удалить товар"),
                     question, QStringLiteral("Удалить"), QStringLiteral("Отмена"), true)) {
        return;
    }
    const std::int64_t id = product->id.toLongLong();
    call_runner().run<bool>(this, QStringLiteral("delete"),
                            {.work =
                                 [id](ApiClient& client) {
                                     // delete_product yields nothing to pass on, while run<bool>
                                     // needs a result for done, hence the constant true.
                                     CatalogApi(client).delete_product(id);
                                     return true;
                                 },
                             .done = [this](bool) { after_catalog_change(); },
                             .failed =
                                 [this](const QString& error) {
                                     AppMessageBox::warning(
                                         this, kTitle,
                                         QStringLiteral("Не удалось удалить:\n%1").arg(error));
                                 },
                             .busy = {m_table}});
}

// Takes the products from the cache and not from the table, so neither the search nor the stock
// filter narrows the move. Only products directly in the category go: with three of its own and
// five in a subcategory, the table lists eight and three are moved.
void WarehousePanel::move_category_products() {
    const auto id = key_category(m_selected);
    if (!id) {
        AppMessageBox::information(
            this, kTitle,
            QStringLiteral("Выберите категорию слева, товары которой нужно перенести."));
        return;
    }
    std::vector<std::int64_t> ids;
    for (const Product& product : product_cache().products()) {
        if (product.category_id == *id && !is_task_id(product.id) && !is_dish_id(product.id)) {
            ids.push_back(product.id.toLongLong());
        }
    }
    if (ids.empty()) {
        AppMessageBox::information(this, kTitle, QStringLiteral("В этой категории нет товаров."));
        return;
    }
    // The name is needed for the dialog's title alone, so a category missing from the tree gets a
    // general word and the move goes on.
    const CategoryNode* node = find_category(m_tree, *id);
    open_move_dialog(ids,
                     QStringLiteral("Перенести товары категории «%1»")
                         .arg(node ? node->name : QStringLiteral("категория")),
                     *id);
}

// An empty table and a table with nothing checked get different messages. No category is excluded
// in the dialog, because checked products may come from several.
void WarehousePanel::move_checked_products() {
    if (m_model->rowCount() == 0) {
        AppMessageBox::information(this, kTitle, QStringLiteral("Нет товаров для переноса."));
        return;
    }
    const std::vector<std::int64_t> ids = m_model->checked_ids();
    if (ids.empty()) {
        AppMessageBox::information(this, kTitle,
                                   QStringLiteral("Отметьте товары в таблице галочками слева."));
        return;
    }
    open_move_dialog(ids, QStringLiteral("Перенести выбранные товары"), std::nullopt);
}

// Asks for the target, leaves out products already there and sends the rest in one request. With
// products 1, 2 and 3 in categories 5, 7 and none, target 7 sends 1 and 3. An unset target equals
// an unset category, so a product without one is skipped in that case.
void WarehousePanel::open_move_dialog(const std::vector<std::int64_t>& ids, const QString& title,
                                      std::optional<std::int64_t> exclude) {
    MoveCategoryDialog dialog(static_cast<int>(ids.size()), m_categories, title, exclude, this);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return;
    }
    const std::optional<std::int64_t> target = dialog.category_id();
    // Built after the dialog closes, so the comparison uses the cache as it is now and not as it
    // was when the dialog opened.
    std::unordered_map<std::int64_t, std::optional<std::int64_t>> current;
    for (const Product& product : product_cache().products()) {
        current.emplace(product.id.toLongLong(), product.category_id);
    }
    std::vector<std::int64_t> moving;
    // An id the cache no longer holds is sent anyway: its category is unknown here, so it cannot
    // be ruled out as already moved.
    for (const std::int64_t id : ids) {
        const auto it = current.find(id);
        if (it == current.end() || it->second != target) {
            moving.push_back(id);
        }
    }
    if (moving.empty()) {
        AppMessageBox::information(this, kTitle,
                                   QStringLiteral("Товары уже в выбранной категории."));
        return;
    }
    const int sent = static_cast<int>(moving.size());
    // The lambdas take the ids, target and count by copy, since the call may finish after this
    // function has returned and its locals are gone.
    call_runner().run<backend::ProductMoveOut>(
        this, QStringLiteral("move"),
        {.work =
             [moving, target](ApiClient& client) {
                 return CatalogApi(client).move_products_category(moving, target);
             },
         .done =
             [this, sent](backend::ProductMoveOut out) {
                 const auto moved = out.moved > 0 ? out.moved : sent;
                 // The reload is started ahead of the message, so it does not wait for the user to
                 // close the box.
                 after_catalog_change();
                 AppMessageBox::information(this, kTitle,
                                            QStringLiteral("Перенесено товаров: %1").arg(moved));
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось перенести:\n%1").arg(error));
             },
         .busy = {m_move_category, m_move_checked}});
}

}  // namespace vendello::app
