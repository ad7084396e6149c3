#include "app/warehouse/stock_change_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/warehouse/warehouse_accounts_combo.h"
#include "app/warehouse/warehouse_dialog_fields.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

const QString kMessageTitle = QStringLiteral("Склад");

}  // namespace

StockChangeDialog::StockChangeDialog(const backend::ProductOut& product, StockChangeKind kind,
                                     const std::vector<backend::AccountOut>& accounts,
                                     QWidget* parent)
    : QDialog(parent), m_product(product), m_kind(kind) {
    const bool book_in = kind == StockChangeKind::book_in;
    QVBoxLayout* layout = build_dialog_frame(
        this, book_in ? QStringLiteral("Пополнить склад") : QStringLiteral("Списать со склада"),
        QStringLiteral("stockChangeDialog"), 400, false);
    add_dialog_heading(this, layout, QString::fromStdString(product.name));
    const QString unit = QString::fromStdString(product.unit);
    auto* current = make_muted_label(
        QStringLiteral("%1 · остаток %2 %3")
            .arg(QString::fromStdString(product.sku),
                 QString::fromStdString(backend::number_short(product.stock)), unit),
        this);
    current->setObjectName(QStringLiteral("stockChangeCurrent"));
    layout->addWidget(current);

    // stock_change_limit() gives at least 1, so the maximum never falls below the minimum of 1,
    // even for a product with nothing in stock.
    m_quantity = make_count_field(1, stock_change_limit(kind, product.stock), unit, this);
    m_quantity->setObjectName(QStringLiteral("stockChangeQty"));
    m_quantity->setValue(1);
    layout->addWidget(make_form_label(QStringLiteral("Количество *"), m_quantity, this));
    layout->addWidget(m_quantity);

    if (book_in) {
        m_account = new QComboBox(this);
        m_account->setObjectName(QStringLiteral("stockChangeAccount"));
        fill_warehouse_accounts(m_account, accounts);
        layout->addWidget(make_form_label(QStringLiteral("Счёт списания *"), m_account, this));
        layout->addWidget(m_account);
        m_hint = make_muted_label({}, this);
        m_hint->setObjectName(QStringLiteral("stockChangeHint"));
        layout->addWidget(m_hint);
        // The quantity got its 1 before this connection was made, so the first hint needs the
        // direct call below.
        connect(m_quantity, &QSpinBox::valueChanged, this, &StockChangeDialog::update_hint);
        update_hint();
    }

    m_save = add_dialog_buttons(
        this, layout, book_in ? QStringLiteral("Пополнить") : QStringLiteral("Списать"),
        QStringLiteral("stockChangeCancelBtn"), QStringLiteral("stockChangeSaveBtn"));
    connect(m_save, &QPushButton::clicked, this, &StockChangeDialog::save);
    m_quantity->setFocus();
    m_quantity->selectAll();
}

// A write-off charges no account, so its cost is 0. Booking in 3 units bought at 150 costs 450.
double StockChangeDialog::cost() const {
    return m_kind == StockChangeKind::book_in
               ? stock_change_cost(m_product.purchase_price, m_quantity->value())
               : 0.0;
}

// m_account stays null when writing off, which gives none here.
std::optional<std::int64_t> StockChangeDialog::account_id() const {
    return m_account ? chosen_account(m_account) : std::nullopt;
}

// Needs m_hint, which exists only when booking in; the constructor connects and calls this in that
// branch alone.
void StockChangeDialog::update_hint() {
    m_hint->setText(stock_change_hint(cost()));
}

void StockChangeDialog::save() {
    const double qty = m_quantity->value();
    const std::optional<std::int64_t> account = account_id();
    // The checks run before anything is sent, and a refusal leaves the entered values in place for
    // correction.
    if (const auto problem = stock_change_problem(m_kind, qty, cost(), account)) {
        AppMessageBox::warning(this, kMessageTitle, *problem);
        return;
    }
    // The id and the signed change are taken out first, so that the work lambda holds plain values
    // and not the dialog.
    const std::int64_t product_id = m_product.id;
    const double delta = stock_change_delta(m_kind, qty);
    call_runner().run<backend::ProductOut>(
        this, QStringLiteral("save"),
        {.work =
             [product_id, delta, account](ApiClient& api) {
                 return CatalogApi(api).adjust_product_stock(product_id, delta, account);
             },
         .done =
             [this](backend::ProductOut product) {
                 // m_saved has to be filled before accept(), since whoever waits for the dialog
                 // may read saved() as soon as it closes.
                 m_saved = std::move(product);
                 accept();
             },
         .failed =
             [this](const QString& error) {
                 AppMessageBox::warning(
                     this, kMessageTitle,
                     QStringLiteral("Не удалось изменить остаток:\n%1").arg(error));
             },
         .busy = {m_save}});
}

}  // namespace vendello::app
