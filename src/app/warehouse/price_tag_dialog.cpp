/*
 * Lets the user change a product's sale price, print a tag with it, or do both in one step.
 * Printing alone uses the copy of the product taken at construction plus the typed price and
 * leaves the dialog open. Saving checks the price, sends it through the call runner, and on
 * success stores the server's answer, prints if asked and accepts. A caller should therefore read
 * saved() only after acceptance, since printing alone does not set it.
 */
#include "app/warehouse/price_tag_dialog.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/api/call_runner.h"
#include "app/api/catalog_api.h"
#include "app/devices/price_tags.h"
#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/money_text.h"
#include "app/ui/widget_state.h"
#include "app/warehouse/warehouse_dialog_fields.h"

namespace vendello::app {

namespace {

const QString kTitle = QStringLiteral("Ценник");

QPushButton* row_button(const QString& text, const QString& object_name, const char* style,
                        QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(object_name);
    set_style_class(button, style);
    button->setCursor(Qt::PointingHandCursor);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // whichever one has the focus. With this off, Enter goes to the button marked as default.
    button->setAutoDefault(false);
    name_by_text(button);
    return button;
}

}  // namespace

// Goods at 0 are refused and at 0.01 pass; for a service the price isn't looked at.
std::optional<QString> sale_price_problem(double price, bool is_service) {
    if (!is_service && price <= 0) {
        return QStringLiteral("Укажите цену больше нуля.");
    }
    return std::nullopt;
}

PriceTagDialog::PriceTagDialog(const backend::ProductOut& product, QWidget* parent)
    : QDialog(parent), m_product(product) {
    QVBoxLayout* layout =
        build_dialog_frame(this, kTitle, QStringLiteral("priceTagDialog"), 360, false);
    add_dialog_heading(this, layout, QString::fromStdString(product.name));
    auto* current = make_muted_label(
        QStringLiteral("%1 · сейчас %2")
            .arg(QString::fromStdString(product.sku), signed_money_text(product.sale_price)),
        this);
    current->setObjectName(QStringLiteral("priceTagCurrent"));
    layout->addWidget(current);

    m_price = make_price_field(this);
    m_price->setObjectName(QStringLiteral("priceTagPrice"));
    m_price->setValue(product.sale_price);
    layout->addWidget(make_form_label(QStringLiteral("Цена продажи *"), m_price, this));
    layout->addWidget(m_price);

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* cancel = row_button(QStringLiteral("Отмена"), QStringLiteral("priceTagCancelBtn"),
                              "secondaryBtn", this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_print = row_button(QStringLiteral("Печать"), QStringLiteral("priceTagPrintBtn"), "outlineBtn",
                         this);
    connect(m_print, &QPushButton::clicked, this, &PriceTagDialog::print_typed);
    m_save = row_button(QStringLiteral("Сохранить"), QStringLiteral("priceTagSaveBtn"),
                        "outlineBtn", this);
    connect(m_save, &QPushButton::clicked, this, [this] { save(false); });
    m_save_print = row_button(QStringLiteral("Сохранить и печать"),
                              QStringLiteral("priceTagSavePrintBtn"), "primaryBtn", this);
    // Enter in the price field saves and prints.
    m_save_print->setDefault(true);
    connect(m_save_print, &QPushButton::clicked, this, [this] { save(true); });
    for (QPushButton* button : {cancel, m_print, m_save, m_save_print}) {
        row->addWidget(button);
    }
    layout->addLayout(row);

    m_price->setFocus();
    // The old price is selected so that typing replaces it at once.
    m_price->selectAll();
}

void PriceTagDialog::print_typed() {
    // The typed price is passed separately because m_product still holds the old one. The message
    // appears only when the print call returns true.
    if (print_price_tag(price_tag_product(m_product), this, false, m_price->value())) {
        AppMessageBox::information(this, kTitle, QStringLiteral("Ценник отправлен на печать."));
    }
}

void PriceTagDialog::save(bool then_print) {
    const double price = m_price->value();
    if (const auto problem = sale_price_problem(price, m_product.is_service)) {
        AppMessageBox::warning(this, kTitle, *problem);
        return;
    }
    // The id and price are copied into the work function, so it doesn't touch the dialog or its
    // fields.
    const std::int64_t product_id = m_product.id;
    call_runner().run<backend::ProductOut>(
        this, QStringLiteral("save"),
        {.work =
             [product_id, price](ApiClient& api) {
                 // Only the price is sent, so the update names no other field of the product.
                 return CatalogApi(api).update_product(product_id, {{"sale_price", price}});
             },
         .done =
             [this, then_print, price](backend::ProductOut product) {
                 // Stored before accept(), so that whoever reacts to the closing already finds the
                 // saved product.
                 m_saved = std::move(product);
                 if (then_print) {
                     // Uses the price captured at the click, not the field's current value. The
                     // print result is ignored: the price is already saved, so the dialog closes
                     // either way.
                     print_price_tag(price_tag_product(*m_saved), this, false, price);
                 }
                 accept();
             },
         .failed =
             [this](const QString& error) {
                 // The dialog stays open with the typed price, ready for another try.
                 AppMessageBox::warning(this, kTitle,
                                        QStringLiteral("Не удалось сохранить:\n%1").arg(error));
             },
         .busy = {m_print, m_save, m_save_print}});
}

}  // namespace vendello::app
