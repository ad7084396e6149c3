#include "app/ui/confirm_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

ConfirmDialog::ConfirmDialog(const QString& title, const QString& message,
                             const QString& confirm_text, const QString& cancel_text, bool danger,
                             QWidget* parent)
    : QDialog(parent) {
    QVBoxLayout* layout = build_dialog_frame(this, title, QStringLiteral("confirmDialog"), 400);
    add_dialog_message(this, layout, message);

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* cancel = new QPushButton(cancel_text, this);
    cancel->setObjectName(QStringLiteral("dialogCancelBtn"));
    set_style_class(cancel, "secondaryBtn");
    name_by_text(cancel);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setDefault(false);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);

    auto* confirm = new QPushButton(confirm_text, this);
    confirm->setObjectName(QStringLiteral("dialogConfirmBtn"));
    set_style_class(confirm, danger ? "dangerBtn" : "primaryBtn");
    name_by_text(confirm);
    confirm->setCursor(Qt::PointingHandCursor);
    confirm->setDefault(true);
    confirm->setFocus();
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(confirm);
    layout->addLayout(row);
}

}  // namespace vendello::app
