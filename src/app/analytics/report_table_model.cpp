#include "app/analytics/report_table_model.h"

#include "app/analytics/report_cells.h"

namespace vendello::app {

namespace {

constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;

}  // namespace

ReportTableModel::ReportTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReportTableModel::set_report(std::shared_ptr<const ReportTable> report) {
    beginResetModel();
    m_report = std::move(report);
    m_money =
        m_report ? money_columns_of(m_report->columns, m_report->summary) : std::vector<bool>{};
    endResetModel();
}

bool ReportTableModel::money_column(int column) const {
    return column >= 0 && column < static_cast<int>(m_money.size()) && m_money[column];
}

int ReportTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_report ? 0 : static_cast<int>(m_report->rows.size());
}

int ReportTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_report ? 0 : static_cast<int>(m_report->columns.size());
}

QVariant ReportTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_report) {
        return {};
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(money_column(index.column()) ? kRight : kLeft);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    const std::vector<Json>& cells = m_report->rows[index.row()];
    // A row shorter than the header ends in empty cells.
    static const Json kMissing;
    const Json& cell =
        index.column() < static_cast<int>(cells.size()) ? cells[index.column()] : kMissing;
    return money_column(index.column()) ? money_cell_text(cell) : plain_cell_text(cell);
}

QVariant ReportTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !m_report || section < 0 ||
        section >= static_cast<int>(m_report->columns.size())) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(m_report->columns[section]).toUpper();
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(money_column(section) ? kRight : kLeft);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace vendello::app
