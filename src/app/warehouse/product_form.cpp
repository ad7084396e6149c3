#include "app/warehouse/product_form.h"

#include "app/ui/money_text.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

// A missing id becomes an explicit null, so the key is present in the body either way.
nlohmann::json optional_id(const std::optional<std::int64_t>& id) {
    return id ? nlohmann::json(*id) : nlohmann::json(nullptr);
}

}  // namespace

double initial_stock_cost(const ProductForm& form) {
    return form.is_service ? 0.0 : backend::round2(form.purchase_price * form.stock);
}

QString product_stock_hint(const ProductForm& form, bool editing) {
    if (editing) {
        return QStringLiteral("Остаток меняйте кнопками + / − в таблице.");
    }
    if (form.is_service) {
        return QStringLiteral("Для услуги списание со счёта не выполняется.");
    }
    const double cost = initial_stock_cost(form);
    if (cost <= 0) {
        return QStringLiteral(
            "Укажите закупку и остаток — себестоимость спишется с выбранного счёта.");
    }
    return QStringLiteral("К списанию: %1").arg(signed_money_text(cost));
}

std::optional<QString> product_form_problem(const ProductForm& form, bool editing) {
    if (form.name.trimmed().isEmpty()) {
        return QStringLiteral("Укажите название.");
    }
    if (form.sku.trimmed().isEmpty()) {
        return QStringLiteral("Укажите артикул.");
    }
    // A service may be saved without a sale price.
    if (!form.is_service && form.sale_price <= 0) {
        return QStringLiteral("Укажите цену продажи больше нуля.");
    }
    // An edit buys no stock and a service costs 0, so neither needs an account; nor does a cost
    // within the tolerance.
    if (!editing && initial_stock_cost(form) > backend::kMoneyTolerance && !form.account_id) {
        return QStringLiteral("Выберите счёт для списания себестоимости.");
    }
    return std::nullopt;
}

nlohmann::json product_update_payload(const ProductForm& form) {
    const QString unit = form.unit.trimmed();
    const QString barcode = form.barcode.trimmed();
    return {{"sku", form.sku.trimmed().toStdString()},
            {"name", form.name.trimmed().toStdString()},
            {"category_id", optional_id(form.category_id)},
            {"purchase_price", form.purchase_price},
            {"sale_price", form.sale_price},
            {"unit", unit.isEmpty() ? std::string("шт") : unit.toStdString()},
            {"barcode",
             barcode.isEmpty() ? nlohmann::json(nullptr) : nlohmann::json(barcode.toStdString())},
            {"is_service", form.is_service}};
}

nlohmann::json product_create_payload(const ProductForm& form) {
    nlohmann::json payload = product_update_payload(form);
    // A service sends 0 even if a stock figure is still in the form.
    payload["stock"] = form.is_service ? 0.0 : form.stock;
    payload["account_id"] = optional_id(form.account_id);
    return payload;
}

}  // namespace vendello::app
