#include "app/warehouse/supply_table_model.h"

#include "app/ui/money_text.h"
#include "app/warehouse/supplier_rules.h"
#include "app/warehouse/supply_rules.h"

namespace vendello::app {

SupplyTableModel::SupplyTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SupplyTableModel::set_orders(const std::vector<backend::SupplyOut>& orders,
                                  const QDateTime& now) {
    // Both fields change between begin and end, so attached views drop their old indexes and do
    // not read a half-replaced list. Keeping `now` makes an unreadable date show the same moment
    // until the next load instead of moving with each repaint.
    beginResetModel();
    m_orders = orders;
    m_now = now;
    endResetModel();
}

const backend::SupplyOut& SupplyTableModel::order(int row) const {
    // at() throws on a row outside the list; a negative row becomes a huge index and throws too.
    return m_orders.at(static_cast<std::size_t>(row));
}

std::vector<CellButton> SupplyTableModel::row_buttons(int row) const {
    std::vector<CellButton> out;
    if (supply_pending(order(row))) {
        out.push_back({QStringLiteral("accept"),
                       QStringLiteral("Товар принят"),
                       {},
                       QStringLiteral("supplyAcceptBtn"),
                       118,
                       34});
    }
    out.push_back({QStringLiteral("delete"),
                   QStringLiteral("Удалить"),
                   {},
                   QStringLiteral("supplyActionBtn"),
                   90,
                   34});
    return out;
}

int SupplyTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: only the invisible root has rows, so a valid parent answers 0 here and in
    // columnCount.
    return parent.isValid() ? 0 : static_cast<int>(m_orders.size());
}

int SupplyTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant SupplyTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const backend::SupplyOut& row = order(index.row());
    if (index.column() == date && role == kTimeRole) {
        return supply_moment(row.created_at, m_now).toString(QStringLiteral("HH:mm"));
    }
    if (index.column() == status && role == kBadgeRole) {
        return supply_pending(row) ? QStringLiteral("supplyBadgePending")
                                   : QStringLiteral("supplyBadgeAccepted");
    }
    // The three name columns share the spare width and cut a long text with "…": the tooltip
    // has it whole.
    if (role == Qt::ToolTipRole &&
        (index.column() == product || index.column() == category || index.column() == supplier)) {
        return data(index, Qt::DisplayRole);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case date:
            return supply_moment(row.created_at, m_now).toString(QStringLiteral("dd.MM.yyyy"));
        case product:
            return supply_product(row, QStringLiteral("Товар"));
        case category:
            return supplier_cell(row.category);
        case supplier:
            return supplier_cell(row.supplier);
        case qty:
            return supply_qty(row.qty);
        case price:
            return signed_money_text(row.purchase_price);
        case sum:
            return signed_money_text(supply_sum(row));
        case status:
            return supply_pending(row) ? QStringLiteral("Ожидает приёмки")
                                       : QStringLiteral("Принят");
        default:
            return {};
    }
}

QVariant SupplyTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // In the order of Column, with an empty head for actions. A column added to or moved in the
    // enum needs the same change here, since the section number indexes this array directly.
    static const char* const kHeads[] = {
        "ДАТА", "ТОВАР", "КАТЕГОРИЯ", "ПОСТАВЩИК", "КОЛ-ВО", "ЦЕНА ЗАКУПКИ", "СУММА", "СТАТУС", ""};
    return section >= 0 && section < column_count ? QString::fromUtf8(kHeads[section]) : QVariant();
}

}  // namespace vendello::app
