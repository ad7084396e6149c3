#include "app/money/journal_model.h"

#include <QStringList>

namespace vendello::app {

JournalModel::JournalModel(QObject* parent) : QAbstractListModel(parent) {}

void JournalModel::set_operations(std::vector<backend::OperationOut> operations, QDate today) {
    m_operations = std::move(operations);
    m_today = today;
    rebuild();
}

void JournalModel::append_operations(std::vector<backend::OperationOut> operations) {
    for (auto& op : operations) {
        m_operations.push_back(std::move(op));
    }
    rebuild();
}

void JournalModel::rebuild() {
    beginResetModel();
    m_entries.clear();
    m_shown = 0;
    // The server sends the rows newest first, so a day's rows arrive together.
    int header = -1;
    for (std::size_t i = 0; i < m_operations.size(); ++i) {
        auto row = journal_row(m_operations[i]);
        if (!row) {
            continue;
        }
        if (header < 0 || m_entries[static_cast<std::size_t>(header)].day != row->day) {
            header = static_cast<int>(m_entries.size());
            m_entries.push_back({true, row->day, 0, -1, {}});
        }
        ++m_entries[static_cast<std::size_t>(header)].count;
        m_entries.push_back({false, row->day, 0, static_cast<int>(i), std::move(*row)});
        ++m_shown;
    }
    endResetModel();
}

const backend::OperationOut* JournalModel::operation_at(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_entries.size())) {
        return nullptr;
    }
    const Entry& entry = m_entries[static_cast<std::size_t>(index.row())];
    return entry.header ? nullptr : &m_operations[static_cast<std::size_t>(entry.operation)];
}

int JournalModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant JournalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_entries.size())) {
        return {};
    }
    const Entry& entry = m_entries[static_cast<std::size_t>(index.row())];
    switch (role) {
        case HeaderRole:
            return entry.header;
        case IncomeRole:
            return entry.row.income;
        case TextsRole:
            if (entry.header) {
                return QStringList{day_badge(entry.day, m_today),
                                   entry.day.toString(QStringLiteral("dd.MM.yyyy")),
                                   weekday_name(entry.day), operations_count_text(entry.count)};
            }
            return QStringList{entry.row.title, entry.row.detail, entry.row.kind_label,
                               entry.row.account + QStringLiteral("  ·  ") + entry.row.time,
                               flow_text(entry.row.income ? entry.row.amount : -entry.row.amount)};
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return data(index, TextsRole).toStringList().join(QStringLiteral(" · "));
        default:
            return {};
    }
}

}  // namespace vendello::app
