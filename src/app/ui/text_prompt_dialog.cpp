#include "app/ui/text_prompt_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/text_limits.h"

namespace vendello::app {

TextPromptDialog::TextPromptDialog(const TextRequest& request, QWidget* parent) : QDialog(parent) {
    QVBoxLayout* layout =
        build_dialog_frame(this, request.title, QStringLiteral("textPromptDialog"));
    QLabel* label = make_muted_label(request.label, this);
    label->setObjectName(QStringLiteral("textPromptLabel"));
    layout->addWidget(label);

    m_field = new QLineEdit(this);
    limit_to_text(m_field);
    m_field->setObjectName(QStringLiteral("textPromptField"));
    m_field->setEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
    name_by_label(m_field, label);
    layout->addWidget(m_field);

    QPushButton* confirm = add_dialog_buttons(this, layout, QStringLiteral("ОК"),
                                              QStringLiteral("textPromptCancelBtn"),
                                              QStringLiteral("textPromptOkBtn"));
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    m_field->setFocus();
}

// Returns the field as it stands, untrimmed, even after a cancel.
QString TextPromptDialog::text() const {
    return m_field->text();
}

}  // namespace vendello::app
