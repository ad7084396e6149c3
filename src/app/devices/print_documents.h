#pragma once

// The printed documents of the cash desk and the order screens: the sales receipt (a non-fiscal
// "товарный чек" under the organisation's requisites) and the task, preorder and kiosk-order
// slips. Each is a small HTML page in the subset Qt's rich-text engine lays out.

#include <QString>

#include <cstdint>
#include <vector>

#include "app/devices/org_requisites.h"

namespace vendello::backend {
struct SaleOut;
}

namespace vendello::app {

struct PrintedLine {
    QString name{};
    double qty = 0;
    double price = 0;
};

struct PrintedSale {
    std::int64_t id = 0;  // 0 for a draft
    double total = 0;
    double discount = 0;
    QString payment_type = QStringLiteral("cash");
    QString status{};
    QString client_name{};
    QString created_at{};  // empty: now
    std::vector<PrintedLine> items{};
    // Printed under the payment line; a sale without an id but with a note is no draft.
    QString note{};
};

// A saved sale as the receipt prints it.
PrintedSale printed_sale(const backend::SaleOut& sale);

struct PrintedTask {
    QString number{};
    QString title{};
    QString status{};
    QString status_label{};
    QString client_name{};
    QString client_phone{};
    QString cost{};
    QString deadline{};
    QString performer{};
    QString description{};
};

struct PrintedPreorder {
    QString id{};
    QString title{};
    QString status{};
    QString status_label{};
    QString client_name{};
    QString client_phone{};
    QString product_text{};
    double total = 0;
    double prepaid = 0;
    double paid = 0;
    double balance = 0;
    QString issue_date{};
};

struct PrintedKioskOrder {
    QString number{};
    QString status{};
    QString status_label{};
    double total = 0;
    QString created_at{};  // already formatted; empty: now
    QString note{};
    std::vector<PrintedLine> items{};
};

QString build_receipt_html(const PrintedSale& sale, const OrgRequisites& org);
QString build_task_html(const PrintedTask& task, const OrgRequisites& org);
QString build_preorder_html(const PrintedPreorder& item, const OrgRequisites& org);
QString build_kiosk_order_html(const PrintedKioskOrder& order, const OrgRequisites& org);

}  // namespace vendello::app
