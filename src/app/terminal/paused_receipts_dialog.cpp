#include "app/terminal/paused_receipts_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/terminal/product_card.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/dialog_runner.h"
#include "app/ui/message_box.h"

namespace vendello::app {

namespace {

constexpr int kIndexRole = Qt::UserRole + 1;

}  // namespace

QString paused_receipt_text(const PausedReceipt& paused) {
    const Receipt& receipt = paused.receipt;
    return QStringLiteral("%1 · %2 поз. · %3\n%4")
        .arg(paused.paused_at.toString(QStringLiteral("dd.MM HH:mm")))
        .arg(receipt.items.size())
        .arg(price_label(receipt.to_pay()), receipt_lines_text(receipt));
}

PausedReceiptsDialog::PausedReceiptsDialog(const std::vector<PausedReceipt>& paused,
                                           QWidget* parent)
    : QDialog(parent) {
    QVBoxLayout* layout = build_dialog_frame(this, QStringLiteral("Приостановленные чеки"),
                                             QStringLiteral("pausedReceiptsDialog"), 440);
    setMinimumHeight(320);
    layout->addWidget(make_muted_label(
        QStringLiteral("Выбранный чек вернётся на кассу; текущий чек, если он не пуст, будет "
                       "приостановлен."),
        this));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pausedReceiptsList"));
    m_list->setAccessibleName(windowTitle());
    m_list->setWordWrap(true);
    m_list->setSpacing(4);
    for (int i = static_cast<int>(paused.size()) - 1; i >= 0; --i) {
        auto* row =
            new QListWidgetItem(paused_receipt_text(paused[static_cast<std::size_t>(i)]), m_list);
        row->setData(kIndexRole, i);
    }
    m_list->setCurrentRow(0);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(m_list, 1);

    auto* restore = add_dialog_buttons(this, layout, QStringLiteral("Вернуть на кассу"), {},
                                       QStringLiteral("pausedRestoreBtn"));
    connect(restore, &QPushButton::clicked, this, &QDialog::accept);
}

// Gives -1 when no row is current, as with an empty list.
int PausedReceiptsDialog::chosen() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(kIndexRole).toInt() : -1;
}

// Looks for the row that stores this position; an unknown position leaves the selection as it was.
void PausedReceiptsDialog::choose(int index) {
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(kIndexRole).toInt() == index) {
            m_list->setCurrentRow(row);
        }
    }
}

std::optional<int> ask_paused_receipt(QWidget* parent, const std::vector<PausedReceipt>& paused) {
    if (paused.empty()) {
        AppMessageBox::information(parent, QStringLiteral("Приостановленные чеки"),
                                   QStringLiteral("Приостановленных чеков нет."));
        return std::nullopt;
    }
    PausedReceiptsDialog dialog(paused, parent);
    // An accepted dialog without a current row counts as cancelled, so a returned position is not
    // negative.
    if (run_dialog(dialog) != QDialog::Accepted || dialog.chosen() < 0) {
        return std::nullopt;
    }
    return dialog.chosen();
}

}  // namespace vendello::app
