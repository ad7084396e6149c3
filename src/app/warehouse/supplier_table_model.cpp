/*
 * Serves a loaded list of suppliers to a Qt table as read-only text. set_suppliers() swaps the
 * whole list, and the view then asks for counts, heads and cells, which are worked out from
 * m_suppliers on each call.
 */
#include "app/warehouse/supplier_table_model.h"

#include "app/warehouse/supplier_rules.h"

namespace vendello::app {

SupplierTableModel::SupplierTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The swap has to stay between the begin and end calls, so that attached views drop their old
// indexes.
void SupplierTableModel::set_suppliers(std::vector<backend::SupplierOut> suppliers) {
    beginResetModel();
    m_suppliers = std::move(suppliers);
    endResetModel();
}

const backend::SupplierOut& SupplierTableModel::supplier(int row) const {
    // A row outside the list throws std::out_of_range; a negative one turns into a huge index and
    // throws too.
    return m_suppliers.at(static_cast<std::size_t>(row));
}

// A valid parent means a cell, and the cells of a flat table have no children.
int SupplierTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_suppliers.size());
}

int SupplierTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant SupplierTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole) {
        return {};
    }
    const backend::SupplierOut& row = supplier(index.row());
    switch (index.column()) {
        case name:
            return QString::fromStdString(row.name);
        case contact:
            return supplier_cell(row.contact_name);
        case phone:
            return supplier_cell(row.phone);
        case email:
            return supplier_cell(row.email);
        case supplies:
            return QString::number(row.supplies_count);
        // The actions column has no text of its own.
        default:
            return {};
    }
}

QVariant SupplierTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // The heads stand in the order of Column, and a new column needs its head at the same place.
    static const char* const kHeads[] = {"НАЗВАНИЕ", "КОНТАКТ",  "ТЕЛЕФОН",
                                         "EMAIL",    "ПОСТАВОК", "ДЕЙСТВИЯ"};
    return section >= 0 && section < column_count ? QString::fromUtf8(kHeads[section]) : QVariant();
}

}  // namespace vendello::app
