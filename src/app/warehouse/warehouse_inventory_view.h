#pragma once

// The warehouse's "Инвентаризация" tab: a stock count held in the window. It loads every
// stocked product, takes counted quantities typed into the table or scanned (each scan +1),
// shows the differences as they come, and applies them in one request that sets the stock,
// books surpluses against a chosen account and records shortages. Nothing is stored before that.

#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vendello::backend {
struct AccountOut;
}  // namespace vendello::backend

namespace vendello::app {

class InventoryCount;
class InventoryModel;

class WarehouseInventoryView : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseInventoryView(QWidget* parent = nullptr);

    // Loads the products and begins a count in the chosen start mode.
    void start_session();
    // Ends the count without applying it; asks first when the user changed any fact.
    void cancel_session();
    // The tab is shown again: a running count and the idle screen stay as they are; a running
    // count gets the current accounts.
    void refresh();

    bool counting() const { return m_counting; }
    InventoryModel* model() const { return m_model; }
    QTableView* table() const { return m_table; }

signals:
    // A count was applied: stock changed.
    void changed();

private:
    QWidget* build_idle();
    QWidget* build_counting();
    void apply_theme();
    void begin(InventoryCount count);
    void end_session();
    void load_accounts();
    void show_accounts(const std::vector<backend::AccountOut>& accounts);
    std::optional<std::int64_t> chosen_account() const;
    void scan();
    void bring_into_view(std::size_t line);
    void choose_filter();
    void fill_from_book();
    void zero_facts();
    void apply();
    void show_stats();

    bool m_counting = false;
    QFrame* m_idle;
    QComboBox* m_mode;
    QPushButton* m_start;
    QWidget* m_count_screen;
    QLineEdit* m_scan;
    QPushButton* m_scan_btn;
    QComboBox* m_filter;
    QPushButton* m_fill;
    QPushButton* m_zero;
    QLabel* m_stats;
    QTableView* m_table;
    InventoryModel* m_model;
    QComboBox* m_account;
    QLineEdit* m_comment;
    QPushButton* m_cancel;
    QPushButton* m_apply;
};

}  // namespace vendello::app
