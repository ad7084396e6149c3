#pragma once

// The "Заказы" page: the queue of kiosk orders and orders entered here, a page of the newest of
// the chosen tab at a time with "Показать ещё"; status steps, cancelling and deleting (with the
// money back when the order's sale stands), manual orders, slips and details.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/pages/page.h"
#include "backend/wire/kiosk_records.h"
#include "backend/wire/money_records.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace vendello::app {

class CardGrid;
class ApiClient;
class OrderCard;

inline constexpr int kOrdersPageSize = 40;

class OrdersPanel : public Page {
    Q_OBJECT
public:
    OrdersPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    // Loads the newest orders of the tab and the search, and the figures.
    void refresh() override;
    // Loads the next orders, older than the last one loaded, and adds them.
    void show_more();
    // "active", "new", "ready", "done" or "all".
    void set_filter(const QString& key);

    void advance_order(std::int64_t order_id);
    void cancel_order(std::int64_t order_id);
    void delete_order(std::int64_t order_id);
    void print_order(std::int64_t order_id);
    void open_details(std::int64_t order_id);
    // Opens "Новый заказ" once the accounts are in.
    void create_order();

    QString filter() const { return m_filter; }
    const std::vector<backend::KioskOrderOut>& orders() const { return m_orders; }
    bool has_more() const { return m_has_more; }
    QList<OrderCard*> cards() const;
    QLineEdit* search_field() const { return m_search; }
    QLabel* empty_label() const { return m_empty; }
    QPushButton* more_button() const { return m_more; }
    // ВСЕГО, НОВЫХ, АКТИВНЫХ, СУММА АКТИВНЫХ.
    QList<QLabel*> stat_values() const { return m_stats; }

signals:
    // An order was placed, moved, cancelled or deleted here.
    void orders_changed();
    // A load is on screen.
    void orders_shown();

private:
    struct Loaded;
    void load(bool more);
    void show_loaded(Loaded loaded);
    void redraw();
    void add_cards(std::size_t from);
    void update_tabs();
    void open_create_dialog(std::vector<backend::AccountOut> accounts);
    // Ok: with the money back; No: only the status; Cancel: nothing.
    std::optional<bool> ask_refund(const backend::KioskOrderOut& order, const QString& title,
                                   const QString& text, const QString& refund_text,
                                   const QString& plain_text);
    const backend::KioskOrderOut* find_order(std::int64_t order_id) const;
    // Runs one write; on success reloads, announces the change and runs `done`.
    template <class T>
    void write(const QString& key, std::function<T(ApiClient&)> work, std::function<void(T)> done,
               const QString& failure_line);

    QPushButton* m_refresh;
    QPushButton* m_new;
    QList<QLabel*> m_stats;
    std::vector<std::pair<QString, QPushButton*>> m_tabs;
    QLineEdit* m_search;
    QTimer* m_search_delay;
    CardGrid* m_cards;
    QLabel* m_empty;
    QPushButton* m_more;

    QString m_filter = QStringLiteral("active");
    std::vector<backend::KioskOrderOut> m_orders;
    bool m_has_more = false;
    bool m_any_order = false;
    bool m_announcing = false;
};

}  // namespace vendello::app
