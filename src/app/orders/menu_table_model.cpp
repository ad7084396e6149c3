#include "app/orders/menu_table_model.h"

#include "app/orders/dish_texts.h"
#include "app/ui/money_text.h"

namespace vendello::app {

MenuTableModel::MenuTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void MenuTableModel::set_dishes(std::vector<backend::MenuDishOut> dishes) {
    beginResetModel();
    m_dishes = std::move(dishes);
    endResetModel();
}

int MenuTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_dishes.size());
}

int MenuTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant MenuTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const backend::MenuDishOut& item = dish(index.row());
    if (role == Qt::ToolTipRole && index.column() == name) {
        return QString::fromStdString(item.name);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
        case name:
            return QString::fromStdString(item.name);
        case price:
            return signed_money_text(item.sale_price);
        case cost:
            return signed_money_text(item.cost);
        case margin:
            return signed_money_text(item.margin);
        case ingredients:
            return ingredient_preview(item.ingredients);
        case weight:
            return weight_text(item.total_grams);
        default:
            return {};
    }
}

QVariant MenuTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const char* const kTitles[column_count] = {
        "БЛЮДО", "ЦЕНА", "СЕБЕСТОИМОСТЬ", "МАРЖА", "ИНГРЕДИЕНТЫ", "ВЕС", ""};
    return section >= 0 && section < column_count ? QString::fromUtf8(kTitles[section]) : QString();
}

}  // namespace vendello::app
