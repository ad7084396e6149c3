#include "app/warehouse/order_supply_dialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include "app/catalog/category_tree_combo.h"
#include "app/terminal/return_estimate.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/number_field.h"
#include "app/ui/text_limits.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

QDoubleSpinBox* number_field(QWidget* parent, const char* name, double low, double high,
                             int decimals, double value, const QString& suffix = {}) {
    auto* spin = new NumberField(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    spin->setDecimals(decimals);
    spin->setValue(value);
    spin->setSuffix(suffix);
    return spin;
}

// An entry added without data means "nothing chosen". The supplier list uses this for its first
// entry and the account list for its placeholder, so neither can be mistaken for a real id.
std::optional<std::int64_t> chosen_id(const QComboBox* combo) {
    const QVariant data = combo->currentData();
    return data.isValid() ? std::optional(data.toLongLong()) : std::nullopt;
}

}  // namespace

OrderSupplyDialog::OrderSupplyDialog(const std::vector<backend::SupplierOut>& suppliers,
                                     const std::vector<backend::CategoryOut>& categories,
                                     const std::vector<backend::AccountOut>& accounts,
                                     QWidget* parent)
    : QDialog(parent) {
    QVBoxLayout* layout = build_dialog_frame(this, QStringLiteral("Заказать товар"),
                                             QStringLiteral("orderSupplyDialog"), 440, false);

    layout->addWidget(
        make_muted_label(QStringLiteral("Сумма списывается со счёта сразу. После «Товар принят» "
                                        "позиция попадёт на склад в выбранную категорию."),
                         this));

    m_product = new QLineEdit(this);
    limit_to_name(m_product);
    m_product->setObjectName(QStringLiteral("supplyProduct"));
    m_product->setPlaceholderText(QStringLiteral("Название товара"));

    m_supplier = new QComboBox(this);
    m_supplier->setObjectName(QStringLiteral("supplySupplier"));
    m_supplier->addItem(QStringLiteral("Без поставщика"));
    for (const backend::SupplierOut& supplier : suppliers) {
        m_supplier->addItem(QString::fromStdString(supplier.name),
                            QVariant::fromValue<qlonglong>(supplier.id));
    }

    CategoryPickerOptions options;
    options.allow_none = false;
    m_category = new CategoryTreeCombo(options, this);
    m_category->setObjectName(QStringLiteral("supplyCategory"));
    m_category->set_categories(categories);

    m_qty = number_field(this, "supplyQty", 0.001, 1'000'000, 3, 1);
    m_purchase = number_field(this, "supplyPurchase", 0, 10'000'000, 2, 0, QStringLiteral(" ₽"));
    m_sale = number_field(this, "supplySale", 0, 10'000'000, 2, 0, QStringLiteral(" ₽"));

    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("supplyAccount"));
    for (const backend::AccountOut& account : accounts) {
        m_account->addItem(return_account_entry(account),
                           QVariant::fromValue<qlonglong>(account.id));
    }
    if (accounts.empty()) {
        m_account->addItem(QStringLiteral("Нет счетов — создайте в «Баланс»"));
    }

    auto* form = new QFormLayout();
    form->setSpacing(10);
    const std::pair<QString, QWidget*> rows[] = {
        {QStringLiteral("Товар *"), m_product},
        {QStringLiteral("Поставщик"), m_supplier},
        {QStringLiteral("Категория на складе *"), m_category},
        {QStringLiteral("Количество *"), m_qty},
        {QStringLiteral("Цена закупки *"), m_purchase},
        {QStringLiteral("Цена продажи"), m_sale},
        {QStringLiteral("Счёт списания *"), m_account},
    };
    for (const auto& [text, field] : rows) {
        auto* label = new QLabel(text, this);
        name_by_label(field, label);
        form->addRow(label, field);
    }
    // The picker's own button is what takes the focus and the clicks.
    m_category->trigger()->setAccessibleName(QStringLiteral("Категория на складе"));
    layout->addLayout(form);

    auto* order = add_dialog_buttons(this, layout, QStringLiteral("Заказать"), {},
                                     QStringLiteral("supplyOrderConfirm"));
    connect(order, &QPushButton::clicked, this, &OrderSupplyDialog::try_accept);
    m_product->setFocus();
}

// Reads the widgets anew on each call, so the result follows later edits. The product name is
// passed on as typed, spaces included.
SupplyDraft OrderSupplyDialog::draft() const {
    SupplyDraft out;
    out.product_name = m_product->text();
    out.supplier_id = chosen_id(m_supplier);
    out.category_id = m_category->category_id();
    out.account_id = chosen_id(m_account);
    out.qty = m_qty->value();
    out.purchase_price = m_purchase->value();
    out.sale_price = m_sale->value();
    return out;
}

// Built from the current field values without checking them, so it is meant to be read once
// try_accept has let the form through. The fields keep their values after the dialog closes.
nlohmann::json OrderSupplyDialog::payload() const {
    return supply_payload(draft());
}

// The button is connected here rather than to accept(), so a refused draft leaves the dialog open
// with its entries intact.
void OrderSupplyDialog::try_accept() {
    if (const auto problem = supply_draft_problem(draft())) {
        AppMessageBox::warning(this, QStringLiteral("Поставка"), *problem);
        return;
    }
    accept();
}

}  // namespace vendello::app
