#include "app/startup/auth_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "app/ui/dialog_frame.h"
#include "app/ui/fonts.h"
#include "app/ui/message_box.h"

namespace vendello::app {

AuthDialog::AuthDialog(const QString& window_title, const QString& title, const QString& hint,
                       int min_width, QWidget* parent)
    : QDialog(parent) {
    style_app_dialog(this);
    setWindowTitle(window_title);
    setModal(true);
    setMinimumWidth(min_width);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(24, 22, 24, 22);
    m_layout->setSpacing(14);

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("authTitle"));
    m_title->setFont(font_head(20, QFont::Bold));
    m_layout->addWidget(m_title);

    m_hint = make_muted_label(hint, this);
    m_hint->setObjectName(QStringLiteral("authHint"));
    m_layout->addWidget(m_hint);

    m_error = make_muted_label({}, this);
    m_error->setObjectName(QStringLiteral("authError"));
    m_error->setStyleSheet(QStringLiteral("color: #c0392b;"));
    QSizePolicy policy = m_error->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    m_error->setSizePolicy(policy);
    m_error->ensurePolished();
    m_error->setMinimumHeight(m_error->fontMetrics().lineSpacing());
    m_error->hide();
}

QGridLayout* AuthDialog::add_form() {
    auto* form = new QGridLayout();
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    form->setColumnStretch(1, 1);
    m_layout->addLayout(form);
    return form;
}

void AuthDialog::add_form_row(QGridLayout* form, QLabel* label, QWidget* field) {
    // With two rows in place count() is 4, so the next row is 2.
    const int row = form->count() / 2;  // a label and a field per row
    form->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    form->addWidget(field, row, 1);
}

void AuthDialog::add_form_row(QGridLayout* form, QLabel* label, QLayout* field) {
    // A nested layout counts as one grid item however many widgets it holds, so the division still
    // works.
    const int row = form->count() / 2;  // a label and a field per row
    form->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    form->addLayout(field, row, 1);
}

QString AuthDialog::error_text() const {
    return m_error->text();
}

bool AuthDialog::error_visible() const {
    // isHidden() reflects the label's own state, so the answer is right even before the dialog is
    // on screen.
    return !m_error->isHidden();
}

void AuthDialog::show_error(const QString& text) {
    m_error->setText(text);
    m_error->show();
}

void AuthDialog::hide_error() {
    m_error->clear();
    m_error->hide();
}

QLineEdit* AuthDialog::make_pin_field(QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setPlaceholderText(QStringLiteral("••••"));
    field->setMaxLength(4);
    field->setEchoMode(QLineEdit::Password);
    // The pattern also accepts fewer than four digits, so returnPressed still fires on a short PIN
    // and the subclass must check the length itself.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), field));
    field->setAlignment(Qt::AlignCenter);
    field->setFixedWidth(120);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    return field;
}

}  // namespace vendello::app
