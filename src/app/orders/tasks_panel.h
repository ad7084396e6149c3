#pragma once

// The "Задачи" page: the service jobs of one tab (active or finished) as cards or table rows, a
// page at a time from the server, with the server's search, the task form, completion,
// deletion, the job slip and the details.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

#include "app/orders/task_texts.h"
#include "app/pages/page.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace vendello::app {

class ApiClient;
class CardTableStack;
class CellButtonsDelegate;
class TaskTableModel;

class TasksPanel : public Page {
    Q_OBJECT
public:
    // A card is a dozen widgets: a page is what the UI builds in one turn without a stall.
    static constexpr int kPageSize = 30;
    // The pause after typing before the server is asked.
    static constexpr int kSearchPauseMs = 250;

    TasksPanel(const QString& key, const QString& title, QWidget* parent = nullptr);

    void refresh() override;
    void show_more();
    void set_active_tab(bool active);
    void set_view_mode(const QString& mode);
    QString view_mode() const;
    bool active_tab() const { return m_active; }

    void create_task();
    void edit_task(std::int64_t task_id);
    void complete_task(std::int64_t task_id);
    void delete_task(std::int64_t task_id);
    void print_task(std::int64_t task_id);
    void open_details(std::int64_t task_id);

    const std::vector<TaskItem>& tasks() const { return m_tasks; }
    QLineEdit* search() const { return m_search; }
    QTableView* table() const { return m_table; }
    CellButtonsDelegate* table_actions() const { return m_actions; }
    QList<QWidget*> cards() const;
    int card_columns() const;
    QPushButton* more_button() const { return m_more; }
    QLabel* empty_label() const { return m_empty; }

signals:
    // A page of tasks came in and is on screen.
    void tasks_shown();

private:
    struct Loaded {
        std::vector<TaskItem> tasks{};
        bool more = false;
    };

    void load(bool more);
    void show_loaded(Loaded loaded);
    void redraw();
    void update_empty();
    const TaskItem* find_task(std::int64_t task_id) const;
    // The active employees' names, then the form for the task (none: a new one).
    void open_form(std::optional<TaskItem> task);
    void save_form(const std::optional<TaskItem>& task, const QStringList& performers);
    void after_change();
    // A completion or a deletion of one task, then after_change().
    void change_task(const QString& key, std::function<void(ApiClient&)> work,
                     const QString& failure);

    bool m_active = true;
    bool m_has_more = false;
    std::vector<TaskItem> m_tasks;

    QPushButton* m_add;
    QPushButton* m_active_button;
    QPushButton* m_history_button;
    QLineEdit* m_search;
    QTimer* m_search_timer;
    QLabel* m_empty;
    CardTableStack* m_stack;
    QTableView* m_table;
    TaskTableModel* m_model;
    CellButtonsDelegate* m_actions;
    QPushButton* m_more;
};

}  // namespace vendello::app
