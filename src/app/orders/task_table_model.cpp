#include "app/orders/task_table_model.h"

namespace vendello::app {

TaskTableModel::TaskTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TaskTableModel::set_tasks(std::vector<TaskItem> tasks) {
    beginResetModel();
    m_tasks = std::move(tasks);
    endResetModel();
}

void TaskTableModel::append_tasks(const std::vector<TaskItem>& tasks) {
    if (tasks.empty()) {
        return;
    }
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(tasks.size()) - 1);
    m_tasks.insert(m_tasks.end(), tasks.begin(), tasks.end());
    endInsertRows();
}

int TaskTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_tasks.size());
}

int TaskTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant TaskTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) {
        return {};
    }
    const TaskItem& item = task(index.row());
    switch (index.column()) {
        case number:
            return QStringLiteral("№%1").arg(item.number);
        case status:
            return item.status_label;
        case title:
            return item.title;
        case client:
            return or_dash(item.client);
        case phone:
            return or_dash(item.phone);
        case cost:
            return or_dash(item.cost);
        case deadline:
            return or_dash(item.deadline);
        default:
            return {};
    }
}

QVariant TaskTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kTitles[column_count] = {"№",       "СТАТУС",    "ЗАДАЧА", "КЛИЕНТ",
                                                      "ТЕЛЕФОН", "СТОИМОСТЬ", "СРОК",   ""};
    return section >= 0 && section < column_count ? QString::fromUtf8(kTitles[section]) : QString();
}

}  // namespace vendello::app
