#pragma once

// The "Предзаказы" page: the figures over every preorder, the preorders of one status a page at
// a time from the server (newest first) as cards or table rows, the server's search, the form,
// the one-press status steps, deletion, the slip and the details.

#include <QString>

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/orders/task_texts.h"
#include "app/pages/page.h"
#include "backend/wire/task_records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace vendello::app {

class CardTableStack;
class CellButtonsDelegate;
class PreorderTableModel;
class WhStatCard;

class PreordersPanel : public Page {
    Q_OBJECT
public:
    // A card is a dozen widgets: a page is what the UI builds in one turn without a stall.
    static constexpr int kPageSize = 30;
    static constexpr int kSearchPauseMs = 250;

    PreordersPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    void refresh() override;
    void show_more();
    void set_status_filter(const QString& status);
    void set_view_mode(const QString& mode);
    QString view_mode() const;

    void create_preorder();
    void edit_preorder(std::int64_t preorder_id);
    // The next status ("Подтвердить", "Выдать", "→"), without asking.
    void step_preorder(std::int64_t preorder_id);
    void delete_preorder(std::int64_t preorder_id);
    void print_preorder(std::int64_t preorder_id);
    void open_details(std::int64_t preorder_id);

    const std::vector<PreorderItem>& preorders() const { return m_preorders; }
    QComboBox* status_filter() const { return m_status; }
    QLineEdit* search() const { return m_search; }
    QTableView* table() const { return m_table; }
    CellButtonsDelegate* table_actions() const { return m_actions; }
    QList<QWidget*> cards() const;
    QPushButton* more_button() const { return m_more; }
    QLabel* empty_label() const { return m_empty; }
    QString count_text() const;
    QString active_text() const;
    QString balance_text() const;

signals:
    void preorders_shown();

private:
    struct Loaded {
        std::vector<PreorderItem> preorders{};
        std::optional<backend::PreorderSummaryOut> summary{};
        bool more = false;
    };

    void load(bool more);
    void show_loaded(Loaded loaded);
    void redraw();
    void update_empty();
    const PreorderItem* find_preorder(std::int64_t preorder_id) const;
    void save(std::optional<std::int64_t> preorder_id, const nlohmann::json& body,
              const QString& failure);

    bool m_has_more = false;
    std::int64_t m_total_count = 0;
    std::vector<PreorderItem> m_preorders;

    QPushButton* m_add;
    WhStatCard* m_count;
    WhStatCard* m_active;
    WhStatCard* m_balance;
    QComboBox* m_status;
    QLineEdit* m_search;
    QTimer* m_search_timer;
    QLabel* m_empty;
    CardTableStack* m_stack;
    QTableView* m_table;
    PreorderTableModel* m_model;
    CellButtonsDelegate* m_actions;
    QPushButton* m_more;
};

}  // namespace vendello::app
