/*
 * Builds the new-client form and lets its button close it only when name and phone hold more than
 * blanks. The button leads to try_accept(), which checks the same trimmed values that payload()
 * later sends, so what was checked is what goes out. The getters read the fields at each call, so
 * the dialog has to be alive when payload() is taken.
 */
#include "app/terminal/new_credit_client_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include "app/ui/accessible_name.h"
#include "app/ui/dialog_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

NewCreditClientDialog::NewCreditClientDialog(QWidget* parent) : QDialog(parent) {
    QVBoxLayout* layout = build_dialog_frame(this, QStringLiteral("Новый клиент"),
                                             QStringLiteral("newCreditClientDialog"), 380, false);

    auto* hint =
        new QLabel(QStringLiteral("Для продажи в долг укажите имя и номер телефона."), this);
    hint->setObjectName(QStringLiteral("dialogMuted"));
    set_style_class(hint, "dialogMuted");
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* form = new QFormLayout();
    form->setSpacing(10);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("creditClientName"));
    m_name->setPlaceholderText(QStringLiteral("ФИО или название"));
    m_phone = new QLineEdit(this);
    m_phone->setObjectName(QStringLiteral("creditClientPhone"));
    m_phone->setPlaceholderText(QStringLiteral("+7 …"));
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("creditClientNote"));
    m_note->setPlaceholderText(QStringLiteral("Комментарий (необязательно)"));
    m_note->setFixedHeight(72);
    // Tab moves on to the next field instead of putting a tab into the note, so the form can be
    // filled in from the keyboard.
    m_note->setTabChangesFocus(true);
    // The order here is the order of the rows on the form. One loop gives each field both its
    // visible label and its accessible name, so a field added to this table gets both.
    const std::pair<QString, QWidget*> rows[] = {{QStringLiteral("Имя *"), m_name},
                                                 {QStringLiteral("Телефон *"), m_phone},
                                                 {QStringLiteral("Комментарий"), m_note}};
    for (const auto& [text, field] : rows) {
        auto* label = new QLabel(text, this);
        name_by_label(field, label);
        form->addRow(label, field);
    }
    layout->addLayout(form);

    auto* create = add_dialog_buttons(this, layout, QStringLiteral("Создать"), {},
                                      QStringLiteral("creditClientCreate"));
    connect(create, &QPushButton::clicked, this, &NewCreditClientDialog::try_accept);

    m_name->setFocus();
}

// Trimmed at each reading, so a name of blanks only counts as empty in try_accept(), and stray
// blanks at the ends are not sent.
QString NewCreditClientDialog::name() const {
    return m_name->text().trimmed();
}

QString NewCreditClientDialog::phone() const {
    return m_phone->text().trimmed();
}

QString NewCreditClientDialog::note() const {
    return m_note->toPlainText().trimmed();
}

// Each inner pair starts with a string, so the JSON library makes an object of the list, not an
// array. An empty note is sent as "" and its key is not left out.
nlohmann::json NewCreditClientDialog::payload() const {
    return {{"name", name().toStdString()},
            {"phone", phone().toStdString()},
            {"note", note().toStdString()}};
}

void NewCreditClientDialog::try_accept() {
    // One warning at a time, name first: with both fields empty the user is told about the phone
    // only on the next try.
    if (name().isEmpty()) {
        AppMessageBox::warning(this, QStringLiteral("Новый клиент"),
                               QStringLiteral("Введите имя клиента."));
        m_name->setFocus();
        return;
    }
    if (phone().isEmpty()) {
        AppMessageBox::warning(this, QStringLiteral("Новый клиент"),
                               QStringLiteral("Введите номер телефона."));
        m_phone->setFocus();
        return;
    }
    // Reached with both required fields filled; callers take the payload only after this result.
    accept();
}

}  // namespace vendello::app
