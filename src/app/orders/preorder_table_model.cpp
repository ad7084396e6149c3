#include "app/orders/preorder_table_model.h"

#include "app/ui/money_text.h"

namespace vendello::app {

PreorderTableModel::PreorderTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void PreorderTableModel::set_preorders(std::vector<PreorderItem> preorders) {
    beginResetModel();
    m_preorders = std::move(preorders);
    endResetModel();
}

void PreorderTableModel::append_preorders(const std::vector<PreorderItem>& preorders) {
    if (preorders.empty()) {
        return;
    }
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(preorders.size()) - 1);
    m_preorders.insert(m_preorders.end(), preorders.begin(), preorders.end());
    endInsertRows();
}

int PreorderTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_preorders.size());
}

int PreorderTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant PreorderTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) {
        return {};
    }
    const PreorderItem& item = preorder(index.row());
    switch (index.column()) {
        case id:
            return QString::number(item.id);
        case status:
            return item.status_label;
        case title:
            return item.title;
        case client:
            return preorder_client_line(item);
        case product:
            return or_dash(item.product);
        case total:
            return signed_money_text(item.total);
        case balance:
            return signed_money_text(item.balance);
        default:
            return {};
    }
}

QVariant PreorderTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kTitles[column_count] = {"№",     "СТАТУС", "НАЗВАНИЕ", "КЛИЕНТ",
                                                      "ТОВАР", "СУММА",  "ОСТАТОК",  ""};
    return section >= 0 && section < column_count ? QString::fromUtf8(kTitles[section]) : QString();
}

}  // namespace vendello::app
