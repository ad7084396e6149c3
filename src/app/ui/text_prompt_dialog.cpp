/*
 * Asks the user for one line of text in a modal dialog built from a TextRequest. The constructor
 * stacks heading, prompt, input field and button row, and the buttons end the dialog through
 * accept or reject. The input isn't checked, so an empty line can be confirmed. The caller reads
 * text() afterwards and has to look at the dialog result itself.
 */
#include "app/ui/text_prompt_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

TextPromptDialog::TextPromptDialog(const TextRequest& request, QWidget* parent) : QDialog(parent) {
    style_app_dialog(this);
    setObjectName(QStringLiteral("textPromptDialog"));
    setWindowTitle(request.title);
    setModal(true);
    setMinimumWidth(380);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(12);

    auto* heading = new QLabel(request.title, this);
    heading->setObjectName(QStringLiteral("dialogHeading"));
    heading->setFont(font_head(16, QFont::Bold));
    heading->setWordWrap(true);
    layout->addWidget(heading);

    auto* label = new QLabel(request.label, this);
    label->setObjectName(QStringLiteral("textPromptLabel"));
    set_style_class(label, "dialogMuted");
    label->setWordWrap(true);
    layout->addWidget(label);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("textPromptField"));
    // Password mode masks only the display; text() still returns the characters as typed.
    m_field->setEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
    name_by_label(m_field, label);
    layout->addWidget(m_field);

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("textPromptCancelBtn"));
    set_style_class(cancel, "secondaryBtn");
    cancel->setCursor(Qt::PointingHandCursor);
    // Buttons in a QDialog are auto-default, so a focused Cancel would otherwise take over the
    // Enter key from the confirm button.
    cancel->setAutoDefault(false);
    name_by_text(cancel);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(cancel);
    auto* confirm = new QPushButton(QStringLiteral("ОК"), this);
    confirm->setObjectName(QStringLiteral("textPromptOkBtn"));
    set_style_class(confirm, "primaryBtn");
    confirm->setCursor(Qt::PointingHandCursor);
    confirm->setDefault(true);
    name_by_text(confirm);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(confirm);
    layout->addLayout(row);
    m_field->setFocus();
}

// Returns the field as it stands, untrimmed, even after a cancel.
QString TextPromptDialog::text() const {
    return m_field->text();
}

}  // namespace vendello::app
