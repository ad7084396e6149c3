#pragma once

// The card of one journal operation: what it was, on which account, when, and for a sale its
// figures; an open debt can be paid from here.

#include <QDialog>

#include <optional>

#include "backend/wire/money_records.h"
#include "backend/wire/sales_records.h"

namespace vendello::app {

class OperationDetailDialog : public QDialog {
    Q_OBJECT
public:
    // `sale`: the sale the detail names, when it could be read.
    OperationDetailDialog(const backend::OperationOut& op, std::optional<backend::SaleOut> sale,
                          QWidget* parent = nullptr);
    // True when the dialog was closed with "Погасить долг".
    bool pay_requested() const { return m_pay; }
    void request_payment();

private:
    bool m_pay = false;
};

}  // namespace vendello::app
