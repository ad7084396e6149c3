#pragma once

// The receipts put aside, each with the time it was put aside, its lines and its total; the
// cashier picks one to bring back to the till.

#include <QDialog>

#include <optional>
#include <vector>

#include "app/terminal/till_store.h"

class QListWidget;

namespace vendello::app {

// "14:05 · 3 поз. · 1 250 ₽" over the lines "Чай × 2, Сыр × 0.25 …".
QString paused_receipt_text(const PausedReceipt& paused);

class PausedReceiptsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PausedReceiptsDialog(const std::vector<PausedReceipt>& paused,
                                  QWidget* parent = nullptr);
    // The chosen receipt's position in the list given; the newest is offered first.
    int chosen() const;
    void choose(int index);
    QListWidget* list() const { return m_list; }

private:
    QListWidget* m_list;
};

// None when cancelled or when there is nothing to bring back.
std::optional<int> ask_paused_receipt(QWidget* parent, const std::vector<PausedReceipt>& paused);

}  // namespace vendello::app
