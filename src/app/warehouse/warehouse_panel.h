#pragma once

// The "Склад" page: five stock figures, and the tabs "Товары" (the category sidebar and the
// product table with its row actions), "Категории", "Поставщики" and "Инвентаризация". The
// product table reads the terminal's product cache, which follows every change, so opening the
// page never downloads the whole catalogue again.

#include <QMap>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/catalog/category_tree.h"
#include "app/pages/page_roles.h"
#include "app/warehouse/warehouse_rows.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/money_records.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTableView;
class QTimer;

namespace vendello::app {

class WarehouseCategoriesView;
class WarehouseInventoryView;
class WarehouseSuppliersView;
class WarehouseCategorySidebar;
class WarehouseColumnFitter;
class WarehouseTableModel;
class WhCheckBox;
class WhStatCard;

class WarehousePanel : public WarehousePage {
    Q_OBJECT
public:
    static inline const QString kProductsTab = QStringLiteral("Товары");
    static inline const QString kCategoriesTab = QStringLiteral("Категории");
    static inline const QString kSuppliersTab = QStringLiteral("Поставщики");
    static inline const QString kCountTab = QStringLiteral("Инвентаризация");

    WarehousePanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    void refresh() override;
    // Shows or hides the import, add-product, add-kit and add-supplier buttons by the settings
    // (wh_btn_import, wh_btn_add_product, wh_btn_add_kit, wh_btn_add_supplier).
    void apply_settings_buttons() override;
    void set_tab(const QString& tab);
    QString tab() const { return m_tab; }
    void select_key(const QString& key);
    QString selected_key() const { return m_selected; }
    // Runs the search the field's pause would run.
    void apply_search();

    // The row actions, by table row.
    QMenu* row_menu(int row);
    void add_product();
    void add_kit();
    // "Импорт из Excel": products from an .xlsx or .csv file.
    void import_products();
    void edit_product(int row);
    void price_tag(int row);
    void change_stock(int row, bool book_in);
    void delete_product(int row);
    void move_category_products();
    void move_checked_products();

    WarehouseTableModel* table_model() const { return m_model; }
    QTableView* table() const { return m_table; }
    WarehouseCategorySidebar* sidebar() const { return m_sidebar; }
    WarehouseInventoryView* count_view() const { return m_count_page; }
    WarehouseSuppliersView* suppliers_view() const { return m_suppliers_page; }
    WhCheckBox* select_all_box() const { return m_select_all; }
    const std::vector<CategoryNode>& tree() const { return m_tree; }
    const std::vector<backend::CategoryOut>& categories() const { return m_categories; }
    const QSet<QString>& expanded() const { return m_expanded; }

signals:
    // A load is on screen.
    void loaded();

private:
    struct Loaded;

    void build_products_page(QWidget* page);
    // The categories and the stock figures; the products come with the cache.
    void load_figures();
    void show_loaded(Loaded loaded);
    void show_stats(const std::optional<backend::WarehouseStats>& stats);
    void on_products_reloaded();
    void rebuild_tree();
    void rebuild_sidebar();
    void rebuild_table();
    void update_select_all();
    void toggle_expanded(const QString& key);
    void update_tab_buttons();
    WhFilter current_filter() const;
    const std::vector<QString>& folded_texts();
    std::optional<Product> row_product(int row) const;
    // The table row of a product, or -1 when it is not shown.
    int row_of(std::int64_t product_id) const;
    // Reads the accounts for a form, then opens it; an unreadable list opens it empty.
    void with_accounts(std::function<void(std::vector<backend::AccountOut>)> then);
    // Everything a change to the catalogue is followed by: the cache and this page reload.
    void after_catalog_change();
    void open_move_dialog(const std::vector<std::int64_t>& ids, const QString& title,
                          std::optional<std::int64_t> exclude);

    QString m_tab = kProductsTab;
    QString m_selected = QStringLiteral("all");
    QSet<QString> m_expanded;
    std::vector<backend::CategoryOut> m_categories;
    std::vector<CategoryNode> m_tree;
    std::vector<QString> m_folded;
    bool m_folded_stale = true;
    bool m_table_stale = true;
    bool m_button_flags[4] = {true, true, true, true};

    QList<WhStatCard*> m_stats;
    QMap<QString, QPushButton*> m_tab_buttons;
    QPushButton* m_refresh;
    QPushButton* m_import;
    QPushButton* m_add_product;
    QPushButton* m_add_kit;
    QPushButton* m_add_supplier;
    QPushButton* m_add_category;
    QStackedWidget* m_stack;
    QWidget* m_products_page;
    WarehouseCategoriesView* m_categories_view;
    WarehouseSuppliersView* m_suppliers_page;
    WarehouseInventoryView* m_count_page;
    WarehouseCategorySidebar* m_sidebar;
    QLineEdit* m_search;
    QTimer* m_search_timer;
    QComboBox* m_stock_filter;
    QPushButton* m_move_category;
    QPushButton* m_move_checked;
    QTableView* m_table;
    WarehouseColumnFitter* m_columns;
    WarehouseTableModel* m_model;
    WhCheckBox* m_select_all;
};

}  // namespace vendello::app
