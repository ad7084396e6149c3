#include "app/warehouse/warehouse_table_model.h"

#include "app/ui/money_text.h"
#include "app/warehouse/warehouse_rows.h"

namespace vendello::app {

WarehouseTableModel::WarehouseTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void WarehouseTableModel::set_rows(const std::vector<Product>* products, std::vector<int> rows) {
    beginResetModel();
    m_products = products;
    m_rows = std::move(rows);
    // Sized from m_rows, since `rows` has just been moved from. The two vectors must stay equally
    // long, because one row number indexes both.
    m_checked.assign(m_rows.size(), 0);
    m_checked_count = 0;
    endResetModel();
    emit checks_changed();
}

// With positions {4, 7}, row 1 is the list's product 7. Neither step is checked, so the row must
// be in range and set_rows must have supplied a list.
const Product& WarehouseTableModel::product(int row) const {
    return (*m_products)[static_cast<std::size_t>(m_rows[static_cast<std::size_t>(row)])];
}

std::int64_t WarehouseTableModel::product_id(int row) const {
    return product(row).id.toLongLong();
}

bool WarehouseTableModel::is_checked(int row) const {
    return row >= 0 && row < rowCount() && m_checked[static_cast<std::size_t>(row)] != 0;
}

void WarehouseTableModel::set_checked(int row, bool checked) {
    // Leaving when the tick already has this value keeps the count right, as each call that gets
    // past here moves it by exactly one.
    if (row < 0 || row >= rowCount() || is_checked(row) == checked) {
        return;
    }
    m_checked[static_cast<std::size_t>(row)] = checked ? 1 : 0;
    m_checked_count += checked ? 1 : -1;
    const QModelIndex cell = index(row, check);
    emit dataChanged(cell, cell, {Qt::CheckStateRole});
    emit checks_changed();
}

void WarehouseTableModel::set_all_checked(bool checked) {
    // Without rows there is no last cell to name in dataChanged.
    if (m_rows.empty()) {
        return;
    }
    std::fill(m_checked.begin(), m_checked.end(), checked ? 1 : 0);
    m_checked_count = checked ? rowCount() : 0;
    emit dataChanged(index(0, check), index(rowCount() - 1, check), {Qt::CheckStateRole});
    emit checks_changed();
}

bool WarehouseTableModel::all_checked() const {
    return !m_rows.empty() && m_checked_count == rowCount();
}

// The ids come in shown order, not in the order of ticking.
std::vector<std::int64_t> WarehouseTableModel::checked_ids() const {
    std::vector<std::int64_t> out;
    out.reserve(static_cast<std::size_t>(m_checked_count));
    for (int row = 0; row < rowCount(); ++row) {
        if (m_checked[static_cast<std::size_t>(row)] != 0) {
            out.push_back(product_id(row));
        }
    }
    return out;
}

int WarehouseTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int WarehouseTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant WarehouseTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Product& item = product(index.row());
    const int column = index.column();
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        switch (column) {
            case sku:
                return item.sku;
            case name:
                return warehouse_name_text(item);
            case category:
                return item.category;
            case stock:
                return warehouse_stock_text(item);
            case purchase:
                return signed_money_text(item.purchase_price);
            case sale:
                return signed_money_text(item.price);
            case actions:
                return role == Qt::AccessibleTextRole ? QStringLiteral("Действия") : QVariant();
            default:
                return {};
        }
    }
    if (role == Qt::CheckStateRole && column == check) {
        return is_checked(index.row()) ? Qt::Checked : Qt::Unchecked;
    }
    if (role == Qt::ForegroundRole && column == stock) {
        if (const auto colour = warehouse_stock_colour(item)) {
            return *colour;
        }
    }
    if (role == Qt::ToolTipRole && column == actions) {
        return QStringLiteral("Действия");
    }
    // A name or category too long for its column is cut with "…"; the tooltip has it whole.
    if (role == Qt::ToolTipRole && (column == name || column == category)) {
        return data(index, Qt::DisplayRole);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::AlignVCenter | Qt::AlignLeft);
    }
    return {};
}

QVariant WarehouseTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A heading cut to its column's width reads whole in its tooltip.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kTitles[column_count] = {
        "", "АРТИКУЛ", "НАИМЕНОВАНИЕ", "КАТЕГОРИЯ", "ОСТАТОК", "ЗАКУПКА", "ПРОДАЖА", "ДЕЙСТВИЯ"};
    return section >= 0 && section < column_count ? QString::fromUtf8(kTitles[section]) : QString();
}

Qt::ItemFlags WarehouseTableModel::flags(const QModelIndex& index) const {
    // Rows are neither selectable nor user-checkable, so the stock delegate does not flip ticks by
    // itself; they change through set_checked and set_all_checked.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace vendello::app
