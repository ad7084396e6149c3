// The warehouse page's actions that open a form: adding and editing products and kits, the
// price tag and the stock changes.

#include "app/ui/message_box.h"
#include "app/warehouse/warehouse_panel.h"
#include "app/warehouse/warehouse_table_model.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Склад");

}  // namespace

void WarehousePanel::change_stock(int row, bool book_in) {
    const std::optional<Product> product = row_product(row);
    if (!product) {
        return;
    }
    if (product->is_service) {
        AppMessageBox::information(this, kTitle,
                                   QStringLiteral("У услуги нет складского остатка."));
        return;
    }
    if (product->is_kit) {
        AppMessageBox::information(this, kTitle,
                                   QStringLiteral("Остаток комплекта меняется через редактирование "
                                                  "состава или создание нового комплекта."));
        return;
    }
    if (!book_in && product->stock <= 0) {
        AppMessageBox::information(this, kTitle, QStringLiteral("На складе уже нет этого товара."));
        return;
    }
}

void WarehousePanel::add_product() {}
void WarehousePanel::add_kit() {}
void WarehousePanel::edit_product(int) {}
void WarehousePanel::price_tag(int) {}

}  // namespace vendello::app
