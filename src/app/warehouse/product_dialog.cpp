#include "app/warehouse/product_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/catalog/category_tree_combo.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/number_field.h"
#include "app/ui/text_limits.h"
#include "app/warehouse/sku_suggestion.h"
#include "app/warehouse/warehouse_accounts_combo.h"
#include "app/warehouse/warehouse_dialog_fields.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

const QString kMessageTitle = QStringLiteral("Товар");
constexpr int kMaxInitialStock = 1000000;

QLineEdit* line_field(const QString& object_name, const QString& placeholder, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(object_name);
    field->setPlaceholderText(placeholder);
    return field;
}

// An edited product's stock, read-only here, as it is: 2.5 stays 2.5 rather than a rounded 3.
void show_stock(QDoubleSpinBox* field, double stock, const QString& unit) {
    const QString text = QString::fromStdString(backend::number_short(stock));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    // Shows as many decimals as the text has after the point: "2.5" has its point at index 1 of 3
    // characters, giving 1, and "12" has none, giving 0. This must come before setValue, which
    // rounds to the field's decimals.
    field->setDecimals(point < 0 ? 0 : int(text.size() - point - 1));
    // Widens the range where needed, since setValue would otherwise clamp: a stock of -3 lowers
    // the minimum to -3, and one above the usual maximum raises that.
    field->setRange(std::min(0.0, stock), std::max(field->maximum(), stock));
    field->setSuffix(QLatin1Char(' ') + unit);
    field->setValue(stock);
}

}  // namespace

AddProductDialog::AddProductDialog(const std::vector<backend::CategoryOut>& categories,
                                   const std::vector<backend::AccountOut>& accounts,
                                   const std::vector<QString>& existing_skus,
                                   std::optional<backend::ProductOut> edited, QWidget* parent,
                                   bool service_mode)
    : QDialog(parent), m_edited(std::move(edited)) {
    const bool edit = editing();
    QVBoxLayout* layout = build_dialog_frame(
        this, edit ? QStringLiteral("Редактировать товар") : QStringLiteral("Добавить товар"),
        QStringLiteral("productDialog"), 460, false);
    add_dialog_heading(
        this, layout,
        edit ? QStringLiteral("Редактирование товара") : QStringLiteral("Новый товар"));
    layout->addWidget(make_muted_label(
        edit ? QStringLiteral("Измените поля и сохраните.")
             : QStringLiteral("Заполните обязательные поля и сохраните. Товар появится на складе "
                              "и в терминале."),
        this));

    m_name = line_field(QStringLiteral("productName"), QStringLiteral("Например: Монитор 27\" IPS"),
                        this);
    m_sku = line_field(QStringLiteral("productSku"), QStringLiteral("Артикул, например ART-10001"),
                       this);
    limit_to_name(m_name);
    limit_to_code(m_sku);
    m_category = new CategoryTreeCombo({}, this);
    m_category->set_categories(categories);
    m_purchase = make_price_field(this);
    m_purchase->setObjectName(QStringLiteral("productPurchase"));
    m_sale = make_price_field(this);
    m_sale->setObjectName(QStringLiteral("productSale"));
    m_stock = new NumberField(this);
    m_stock->setObjectName(QStringLiteral("productStock"));
    m_stock->setDecimals(0);
    m_stock->setRange(0, kMaxInitialStock);
    m_stock->setSuffix(QStringLiteral(" шт"));
    m_account = new QComboBox(this);
    m_account->setObjectName(QStringLiteral("productAccount"));
    fill_warehouse_accounts(m_account, accounts);
    m_hint = make_muted_label({}, this);
    m_hint->setObjectName(QStringLiteral("productStockHint"));
    m_unit = line_field(QStringLiteral("productUnit"), {}, this);
    limit_to_code(m_unit);
    m_barcode = line_field(QStringLiteral("productBarcode"),
                           QStringLiteral("Штрихкод (необязательно)"), this);
    limit_to_code(m_barcode);
    m_service = new QCheckBox(QStringLiteral("Это услуга (без учёта остатка)"), this);
    m_service->setObjectName(QStringLiteral("productService"));
    name_by_text(m_service);

    auto* form = new QFormLayout();
    form->setSpacing(10);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const std::pair<QString, QWidget*> rows[] = {
        {QStringLiteral("Название *"), m_name},
        {QStringLiteral("Артикул *"), m_sku},
        {QStringLiteral("Категория"), m_category->trigger()},
        {QStringLiteral("Закупка"), m_purchase},
        {QStringLiteral("Продажа *"), m_sale},
        {QStringLiteral("Остаток"), m_stock},
        {QStringLiteral("Счёт списания *"), m_account},
    };
    for (const auto& [text, field] : rows) {
        // The category row shows the whole picker; its button is what takes the focus.
        QWidget* shown = field == m_category->trigger() ? m_category : field;
        form->addRow(make_form_label(text, field, this), shown);
    }
    form->addRow(m_hint);
    form->addRow(make_form_label(QStringLiteral("Ед. изм."), m_unit, this), m_unit);
    form->addRow(make_form_label(QStringLiteral("Штрихкод"), m_barcode, this), m_barcode);
    form->addRow(m_service);
    layout->addLayout(form);

    m_save =
        add_dialog_buttons(this, layout, QStringLiteral("Сохранить"),
                           QStringLiteral("productCancelBtn"), QStringLiteral("productSaveBtn"));
    connect(m_save, &QPushButton::clicked, this, &AddProductDialog::save);

    if (m_edited) {
        m_name->setText(QString::fromStdString(m_edited->name));
        m_sku->setText(QString::fromStdString(m_edited->sku));
        m_category->set_category_id(m_edited->category_id);
        m_purchase->setValue(m_edited->purchase_price);
        m_sale->setValue(m_edited->sale_price);
        show_stock(m_stock, m_edited->stock, QString::fromStdString(m_edited->unit));
        m_unit->setText(QString::fromStdString(m_edited->unit));
        m_barcode->setText(QString::fromStdString(m_edited->barcode.value_or("")));
        m_service->setChecked(m_edited->is_service);
    } else {
        m_sku->setText(suggest_sku(existing_skus));
        m_unit->setText(QStringLiteral("шт"));
        m_category->set_category_id(std::nullopt);
        m_service->setChecked(service_mode);
    }

    connect(m_purchase, &QDoubleSpinBox::valueChanged, this, &AddProductDialog::update_hint);
    connect(m_stock, &QDoubleSpinBox::valueChanged, this, &AddProductDialog::update_hint);
    connect(m_service, &QCheckBox::toggled, this, &AddProductDialog::apply_service);
    apply_service();
    m_name->setFocus();
}

// Text fields are trimmed here, so the check and the payload see a value of spaces alone as empty.
ProductForm AddProductDialog::form() const {
    ProductForm out;
    out.name = m_name->text().trimmed();
    out.sku = m_sku->text().trimmed();
    out.category_id = m_category->category_id();
    out.purchase_price = m_purchase->value();
    out.sale_price = m_sale->value();
    out.stock = m_stock->value();
    out.unit = m_unit->text().trimmed();
    out.barcode = m_barcode->text().trimmed();
    out.is_service = m_service->isChecked();
    // A disabled account pays for nothing.
    if (m_account->isEnabled()) {
        out.account_id = chosen_account(m_account);
    }
    return out;
}

// Stock and account can be entered only for a new product that is not a service. For an edited
// product both stay locked whatever the checkbox says.
void AddProductDialog::apply_service() {
    const bool service = m_service->isChecked();
    if (service && !editing()) {
        // The typed stock is lost, not hidden: enter 15, tick the box and untick it, and the field
        // shows 0. An edited product's stock is left as it is.
        m_stock->setValue(0);
    }
    m_stock->setEnabled(!service && !editing());
    m_account->setEnabled(!service && !editing());
    // Must follow the enabling above, because form() takes the account only from an enabled combo.
    // A refresh set off by setValue(0) may have run earlier with the old state, and this one
    // replaces its text.
    update_hint();
}

// Builds the hint from the whole form, so it uses the same values that saving would.
void AddProductDialog::update_hint() {
    m_hint->setText(product_stock_hint(form(), editing()));
}

void AddProductDialog::save() {
    // Read once, so the values that were checked are the ones sent, even if the fields change
    // while the call runs.
    const ProductForm typed = form();
    if (const auto problem = product_form_problem(typed, editing())) {
        AppMessageBox::warning(this, kMessageTitle, *problem);
        return;
    }
    // The presence of an id selects an update over a creation, both for the payload and for the
    // call below.
    const std::optional<std::int64_t> product_id =
        m_edited ? std::optional(m_edited->id) : std::nullopt;
    const Json payload = product_id ? product_update_payload(typed) : product_create_payload(typed);
    call_runner().run<backend::ProductOut>(
        this, QStringLiteral("save"),
        {.work =
             [product_id, payload](ApiClient& api) {
                 CatalogApi catalog(api);
                 return product_id ? catalog.update_product(*product_id, payload)
                                   : catalog.create_product(payload);
             },
         .done =
             [this](backend::ProductOut product) {
                 // Set before accept(), so the saved product is in place when the dialog reports
                 // success.
                 m_saved = std::move(product);
                 accept();
             },
         .failed =
             [this](const QString& error) {
                 // The dialog isn't closed, so the entries survive a failed call and can be sent
                 // again.
                 AppMessageBox::warning(this, kMessageTitle,
                                        QStringLiteral("Не удалось сохранить:\n%1").arg(error));
             },
         .busy = {m_save}});
}

}  // namespace vendello::app
