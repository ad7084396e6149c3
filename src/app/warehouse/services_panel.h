#pragma once

// The "Услуги" page: the shop's services (active products marked as services) as cards or table
// rows, with their number and price total, a category filter and a search. A service is added,
// changed and retired through the warehouse's product form.

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "app/api/product_cache.h"
#include "app/pages/page.h"
#include "backend/wire/catalog_records.h"
#include "backend/wire/money_records.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace vendello::app {

class CardTableStack;
class CategoryTreeCombo;
class CellButtonsDelegate;
class ServiceTableModel;
class WhStatCard;

// The services among the cached products, in the cache's order, that pass the category names
// (no filter when none) and the search (trimmed, lower-cased) on name or SKU.
std::vector<Product> shown_services(const std::vector<Product>& products,
                                    const std::optional<QSet<QString>>& names,
                                    const QString& search);

class ServicesPanel : public Page {
    Q_OBJECT
public:
    // Cards drawn at a time; "Показать ещё" draws the next ones. A shop may sell thousands of
    // services, and a card is a dozen widgets.
    static constexpr int kCardsPerStep = 30;

    ServicesPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    void refresh() override;
    void set_view_mode(const QString& mode);
    QString view_mode() const;

    void add_service();
    void edit_service(std::int64_t product_id);
    void delete_service(std::int64_t product_id);
    void show_more_cards();

    const std::vector<Product>& services() const { return m_shown; }
    CategoryTreeCombo* category_picker() const { return m_category; }
    QLineEdit* search() const { return m_search; }
    QTableView* table() const { return m_table; }
    CellButtonsDelegate* table_actions() const { return m_actions; }
    QList<QWidget*> cards() const;
    QPushButton* more_button() const;
    QString count_text() const;
    QString total_text() const;

private:
    void redraw();
    const Product* find_service(std::int64_t product_id) const;
    void after_change();
    void open_new_service(const std::vector<backend::AccountOut>& accounts);

    std::vector<Product> m_shown;

    QPushButton* m_add;
    WhStatCard* m_count;
    WhStatCard* m_total;
    CategoryTreeCombo* m_category;
    QLineEdit* m_search;
    CardTableStack* m_stack;
    QTableView* m_table;
    ServiceTableModel* m_model;
    CellButtonsDelegate* m_actions;
};

}  // namespace vendello::app
