/*
 * Serves a list of services to a table view, one service per row, as display text only. The list
 * is replaced whole through set_services(), and data() formats a cell from it on request.
 */
#include "app/warehouse/service_table_model.h"

#include "app/ui/money_text.h"

namespace vendello::app {

QString service_category(const Product& service) {
    // The test is on the id, not the name, so a leftover category name without an id still shows
    // as "—".
    return service.category_id ? service.category : QStringLiteral("—");
}

ServiceTableModel::ServiceTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void ServiceTableModel::set_services(std::vector<Product> services) {
    // The swap happens inside a reset, so views never read rows of the old list against the new
    // one.
    beginResetModel();
    m_services = std::move(services);
    endResetModel();
}

int ServiceTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_services.size());
}

int ServiceTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant ServiceTableModel::data(const QModelIndex& index, int role) const {
    // service() does not check its row, so this guard must come first.
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole) {
        return {};
    }
    const Product& item = service(index.row());
    switch (index.column()) {
        case name:
            return item.name;
        case sku:
            return item.sku;
        case category:
            return service_category(item);
        case price:
            return signed_money_text(item.price);
        default:
            return {};
    }
}

QVariant ServiceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // The empty last title belongs to the actions column; the titles must follow the order of
    // Column.
    static const char* const kTitles[column_count] = {"НАИМЕНОВАНИЕ", "АРТИКУЛ", "КАТЕГОРИЯ",
                                                      "ЦЕНА", ""};
    return section >= 0 && section < column_count ? QString::fromUtf8(kTitles[section]) : QString();
}

}  // namespace vendello::app
