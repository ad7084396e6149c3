#pragma once

// The "Поставка товара" page: supply orders as cards or table rows, filtered by status, a page of
// the newest at a time with "Показать ещё" for older ones; ordering (paid at once), accepting into
// stock, deleting (a pending order is refunded) and the details of an order.

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/pages/page.h"
#include "backend/wire/supply_records.h"

class QPushButton;
class QStackedWidget;
class QTableView;

namespace vendello::app {

class CardGrid;
class SupplyApi;
class SupplyCard;
class SupplyTableDelegate;
class SupplyTableModel;
class ViewModeToggle;

class SupplyPanel : public Page {
    Q_OBJECT
public:
    SupplyPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    // Loads the newest orders of the chosen status.
    void refresh() override;
    // Loads the next orders, older than the last one loaded, and adds them.
    void show_more();
    // "pending", "accepted" or "all"; loads that status's newest orders.
    void set_status(const QString& status);
    // "cards" or "rows"; remembered, and drawn from what is loaded.
    void set_view_mode(const QString& mode);

    void order_supply();
    void accept_supply(std::int64_t supply_id);
    void delete_supply(std::int64_t supply_id);
    void open_details(std::int64_t supply_id);

    QString status() const { return m_status; }
    QString view_mode() const { return m_mode; }
    const std::vector<backend::SupplyOut>& orders() const { return m_orders; }
    bool has_more() const { return m_has_more; }
    int card_columns() const;
    QList<SupplyCard*> cards() const;
    SupplyTableModel* table_model() const { return m_model; }
    SupplyTableDelegate* table_delegate() const { return m_delegate; }

signals:
    // A load is on screen.
    void supplies_shown();

private:
    struct Loaded;
    struct Lists;
    void load(bool more);
    void show_loaded(Loaded loaded);
    void redraw();
    void add_cards(std::size_t from);
    void update_tabs();
    void open_order_form(Lists lists);
    const backend::SupplyOut* find_order(std::int64_t supply_id) const;
    // Runs one write; `done` on success, "{failure_line}\n{error}" on failure.
    template <class T>
    void write(const QString& key, std::function<T(SupplyApi&)> work, std::function<void(T)> done,
               const QString& failure_line);

    QPushButton* m_order;
    QPushButton* m_refresh;
    std::vector<std::pair<QString, QPushButton*>> m_tabs;
    ViewModeToggle* m_toggle;
    QStackedWidget* m_stack;
    CardGrid* m_cards;
    QTableView* m_table;
    SupplyTableModel* m_model;
    SupplyTableDelegate* m_delegate;
    QPushButton* m_more;

    QString m_status = QStringLiteral("pending");
    QString m_mode;
    std::vector<backend::SupplyOut> m_orders;
    bool m_has_more = false;
    QDateTime m_loaded_at;
};

}  // namespace vendello::app
