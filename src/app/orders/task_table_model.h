#pragma once

// The tasks page's table: number, status, title, client, phone, cost and deadline of each loaded
// task; the last column is left to the painted action buttons.

#include <QAbstractTableModel>

#include <vector>

#include "app/orders/task_texts.h"

namespace vendello::app {

class TaskTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { number, status, title, client, phone, cost, deadline, actions, column_count };

    explicit TaskTableModel(QObject* parent = nullptr);

    void set_tasks(std::vector<TaskItem> tasks);
    // The next page, after the rows already there.
    void append_tasks(const std::vector<TaskItem>& tasks);
    const TaskItem& task(int row) const { return m_tasks[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<TaskItem> m_tasks;
};

}  // namespace vendello::app
