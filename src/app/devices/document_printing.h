#pragma once

// Printing the receipt and the slips. The receipt goes to the stored (or auto-detected) receipt
// printer, else through the print dialog; the slips always go through the print dialog.

#include <optional>

#include "app/devices/org_requisites.h"
#include "app/devices/print_documents.h"

class QWidget;

namespace vendello::app {

// Refuses an empty receipt and asks before printing without full requisites (read afresh
// unless given). True when the receipt was sent.
bool print_receipt_document(QWidget* parent, const PrintedSale& sale,
                            const std::optional<OrgRequisites>& org = std::nullopt);
// False when the print dialog was cancelled.
bool print_task(const PrintedTask& task, QWidget* parent = nullptr);
bool print_preorder(const PrintedPreorder& item, QWidget* parent = nullptr);
bool print_kiosk_order(const PrintedKioskOrder& order, QWidget* parent = nullptr);

}  // namespace vendello::app
