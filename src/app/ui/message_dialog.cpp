#include "app/ui/message_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

// Any kind other than "warning" and "error", including "info" and "question", gives an empty
// string, and the constructor then adds no label at all.
QString MessageDialog::eyebrow_for(const QString& kind) {
    if (kind == QLatin1String("warning")) {
        return QStringLiteral("Внимание").toUpper();
    }
    if (kind == QLatin1String("error")) {
        return QStringLiteral("Ошибка").toUpper();
    }
    return {};
}

MessageDialog::MessageDialog(const QString& title, const QString& message, const QString& kind,
                             const QString& confirm_text, const QString& cancel_text, bool danger,
                             StandardButton ok_result, QWidget* parent, const QString& other_text)
    : QDialog(parent), m_ok_result(ok_result) {
    QVBoxLayout* layout =
        build_dialog_frame(this, title, QStringLiteral("messageDialog"), 420, false);
    if (const QString eyebrow = eyebrow_for(kind); !eyebrow.isEmpty()) {
        auto* label = new QLabel(eyebrow, this);
        label->setObjectName(QStringLiteral("dialogEyebrow"));
        set_style_class(label, "pageStatLabel");
        layout->addWidget(label);
    }
    add_dialog_heading(this, layout, title);
    add_dialog_message(this, layout, message)->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    if (!other_text.isEmpty()) {
        auto* other = new QPushButton(other_text, this);
        other->setObjectName(QStringLiteral("dialogOtherBtn"));
        set_style_class(other, "secondaryBtn");
        name_by_text(other);
        other->setCursor(Qt::PointingHandCursor);
        other->setAutoDefault(false);
        connect(other, &QPushButton::clicked, this, [this] {
            m_result = StandardButton::Other;
            accept();
        });
        row->addWidget(other);
    }
    if (!cancel_text.isEmpty()) {
        auto* cancel = new QPushButton(cancel_text, this);
        cancel->setObjectName(QStringLiteral("dialogCancelBtn"));
        set_style_class(cancel, "secondaryBtn");
        name_by_text(cancel);
        cancel->setCursor(Qt::PointingHandCursor);
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, [this] {
            m_result = StandardButton::No;
            reject();
        });
        row->addWidget(cancel);
    }
    auto* confirm = new QPushButton(confirm_text, this);
    confirm->setObjectName(QStringLiteral("dialogConfirmBtn"));
    set_style_class(confirm, danger ? "dangerBtn" : "primaryBtn");
    name_by_text(confirm);
    confirm->setCursor(Qt::PointingHandCursor);
    confirm->setDefault(true);
    confirm->setFocus();
    connect(confirm, &QPushButton::clicked, this, [this] {
        m_result = m_ok_result;
        accept();
    });
    row->addWidget(confirm);
    layout->addLayout(row);
}

}  // namespace vendello::app
