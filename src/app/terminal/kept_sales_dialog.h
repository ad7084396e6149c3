#pragma once

// The sales this workstation kept while the main PC was away and that the main PC then refused
// (stock ran out, a product was deleted), each with the main PC's message. A sale can be sent
// again, after stock was booked in for example, or deleted after a question.

#include <QDialog>

#include "app/api/sale_outbox.h"

class QListWidget;
class QPushButton;

namespace vendello::app {

class OutboxSender;

// "03.01 14:05 · 300 ₽ · Молоко × 2" over the main PC's message.
QString kept_sale_text(const OutboxSale& sale);

class KeptSalesDialog : public QDialog {
    Q_OBJECT
public:
    explicit KeptSalesDialog(OutboxSender& sender, QWidget* parent = nullptr);
    QListWidget* list() const { return m_list; }

    void send_again_clicked();
    void delete_clicked();

private:
    void fill();

    OutboxSender& m_sender;
    QListWidget* m_list;
    QPushButton* m_send_again;
    QPushButton* m_delete;
};

}  // namespace vendello::app
