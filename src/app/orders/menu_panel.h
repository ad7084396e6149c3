#pragma once

// The "Меню" page: the café's active dishes as cards or table rows, their number, average cost
// and average margin, a search, and the dish editor to create and change them. The page asks
// only for the dishes; the editor takes ingredients from the terminal's product cache.

#include <QString>

#include <cstdint>
#include <vector>

#include "app/pages/page.h"
#include "backend/wire/menu_records.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace vendello::app {

class CardTableStack;
class CellButtonsDelegate;
class MenuTableModel;
class WhStatCard;

// The dishes whose lower-cased name or note contains `search` (trimmed, lower-cased).
std::vector<backend::MenuDishOut> shown_dishes(const std::vector<backend::MenuDishOut>& dishes,
                                               const QString& search);

class MenuPanel : public Page {
    Q_OBJECT
public:
    // Cards drawn at a time; "Показать ещё" draws the next ones.
    static constexpr int kCardsPerStep = 30;

    MenuPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    void refresh() override;
    void set_view_mode(const QString& mode);
    QString view_mode() const;

    void add_dish();
    void edit_dish(std::int64_t dish_id);
    void delete_dish(std::int64_t dish_id);
    void open_details(std::int64_t dish_id);
    void show_more_cards();

    const std::vector<backend::MenuDishOut>& dishes() const { return m_dishes; }
    const std::vector<backend::MenuDishOut>& shown() const { return m_shown; }
    QLineEdit* search() const { return m_search; }
    QTableView* table() const { return m_table; }
    CellButtonsDelegate* table_actions() const { return m_actions; }
    QList<QWidget*> cards() const;
    QPushButton* add_button() const { return m_add; }
    QPushButton* more_button() const;
    QLabel* empty_label() const { return m_empty; }
    QString count_text() const;
    QString average_cost_text() const;
    QString average_margin_text() const;

private:
    void show_dishes(std::vector<backend::MenuDishOut> dishes);
    void redraw();
    const backend::MenuDishOut* find_dish(std::int64_t dish_id) const;
    void open_editor(const std::optional<backend::MenuDishOut>& dish);
    void after_change();

    std::vector<backend::MenuDishOut> m_dishes;
    std::vector<backend::MenuDishOut> m_shown;

    QPushButton* m_add;
    WhStatCard* m_count;
    WhStatCard* m_cost;
    WhStatCard* m_margin;
    QLineEdit* m_search;
    QLabel* m_empty;
    CardTableStack* m_stack;
    QTableView* m_table;
    MenuTableModel* m_model;
    CellButtonsDelegate* m_actions;
};

}  // namespace vendello::app
