/*
 * Checks and gathers what a print needs, then hands finished HTML to print_html_document. A
 * receipt passes its steps in order: it must hold items, its requisites must be complete or their
 * gaps accepted by the user, and a receipt printer is looked up. The slips skip those checks: they
 * load the requisites, build their HTML and go through print_slip.
 */
#include "app/devices/document_printing.h"

#include <QStringList>

#include "app/devices/equipment_settings.h"
#include "app/devices/html_printing.h"
#include "app/devices/printer_choice.h"
#include "app/ui/message_box.h"

namespace vendello::app {

namespace {

const QString kPrintTitle = QStringLiteral("Печать");

// Asks whether to print without the requisites that are missing; true when nothing is missing
// or the user agreed.
bool accept_missing_requisites(QWidget* parent, const OrgRequisites& org) {
    // A value of spaces alone counts as missing. Legal name and cashier are not asked about, since
    // OrgRequisites gives both a default. With no INN and no tax system the question lists "ИНН,
    // СНО".
    QStringList missing;
    if (org.inn.trimmed().isEmpty()) {
        missing << QStringLiteral("ИНН");
    }
    if (org.settlement_address.trimmed().isEmpty()) {
        missing << QStringLiteral("адрес расчётов");
    }
    if (org.tax_system.trimmed().isEmpty()) {
        missing << QStringLiteral("СНО");
    }
    if (missing.isEmpty()) {
        return true;
    }
    const QString text = QStringLiteral(
                             "Не заполнены реквизиты организации: %1.\n"
                             "Заполните их в Настройки → Профиль.\n\n"
                             "Напечатать чек с имеющимися данными?")
                             .arg(missing.join(QStringLiteral(", ")));
    return AppMessageBox::question(parent, kPrintTitle, text) == AppMessageBox::Yes;
}

// Passes no preferred printer and forces the dialog, so the user picks the printer for each slip.
bool print_slip(const QString& html, const QString& title, QWidget* parent) {
    return print_html_document(
        {.html = html, .title = title, .parent = parent, .force_dialog = true});
}

}  // namespace

bool print_receipt_document(QWidget* parent, const PrintedSale& sale,
                            const std::optional<OrgRequisites>& org) {
    if (sale.items.empty()) {
        AppMessageBox::information(parent, kPrintTitle, QStringLiteral("В чеке нет позиций."));
        return false;
    }
    // Requisites given by the caller are used as they are, without reading the settings; they
    // still go through the check below.
    const OrgRequisites requisites = org ? *org : load_org_settings();
    if (!accept_missing_requisites(parent, requisites)) {
        return false;
    }
    std::optional<QString> printer;
    // The settings read and the printer lookup share one try, so an exception from either costs
    // only the automatic choice, not the receipt.
    try {
        printer = preferred_or_auto_printer(PrinterKind::receipt,
                                            load_equipment_settings().receipt_printer);
    } catch (const std::exception&) {
        // No printer: the print dialog asks.
    }
    return print_html_document({.html = build_receipt_html(sale, requisites),
                                .title = QStringLiteral("Печать чека"),
                                .preferred_printer = printer.value_or(QString()),
                                .parent = parent});
}

bool print_task(const PrintedTask& task, QWidget* parent) {
    return print_slip(build_task_html(task, load_org_settings()), QStringLiteral("Печать задачи"),
                      parent);
}

bool print_preorder(const PrintedPreorder& item, QWidget* parent) {
    return print_slip(build_preorder_html(item, load_org_settings()),
                      QStringLiteral("Печать предзаказа"), parent);
}

bool print_kiosk_order(const PrintedKioskOrder& order, QWidget* parent) {
    return print_slip(build_kiosk_order_html(order, load_org_settings()),
                      QStringLiteral("Печать заказа"), parent);
}

}  // namespace vendello::app
