#include "app/startup/first_setup_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/api/auth_api.h"
#include "app/api/call_runner.h"
#include "app/startup/pin_lock.h"
#include "app/startup/recovery_code.h"
#include "app/ui/accessible_name.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

FirstSetupDialog::FirstSetupDialog(QWidget* parent)
    : AuthDialog(QStringLiteral("Vendello — настройка"), QStringLiteral("Первоначальная настройка"),
                 QStringLiteral("Задайте 4-значный PIN-код для входа в приложение. Его будут "
                                "спрашивать при каждом запуске, на всех компьютерах организации."),
                 520, parent) {
    setObjectName(QStringLiteral("firstSetupDialog"));
    QGridLayout* form = add_form();
    auto* row = new QHBoxLayout();
    row->setSpacing(10);
    m_pin = make_pin_field(this);
    m_pin->setObjectName(QStringLiteral("pinField"));
    m_repeat = make_pin_field(this);
    m_repeat->setObjectName(QStringLiteral("pinRepeatField"));
    auto* repeat_word = new QLabel(QStringLiteral("повтор"), this);
    repeat_word->setObjectName(QStringLiteral("pinRepeatLabel"));
    set_style_class(repeat_word, "dialogMuted");
    row->addWidget(m_pin);
    row->addWidget(repeat_word);
    row->addWidget(m_repeat);
    row->addStretch(1);
    auto* label = new QLabel(QStringLiteral("PIN-код (4 цифры) *"), this);
    label->setObjectName(QStringLiteral("pinLabel"));
    set_style_class(label, "dialogFormLabel");
    name_by_label(m_pin, label);
    name_by_label(m_repeat, repeat_word);
    add_form_row(form, label, row);
    body()->addWidget(error_label());

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_confirm = new QPushButton(QStringLiteral("Сохранить и войти"), this);
    m_confirm->setObjectName(QStringLiteral("setupSubmitBtn"));
    set_style_class(m_confirm, "primaryBtn");
    m_confirm->setCursor(Qt::PointingHandCursor);
    m_confirm->setAutoDefault(false);
    name_by_text(m_confirm);
    buttons->addWidget(m_confirm);
    body()->addLayout(buttons);

    connect(m_confirm, &QPushButton::clicked, this, &FirstSetupDialog::submit);
    connect(m_repeat, &QLineEdit::returnPressed, this, &FirstSetupDialog::submit);
    m_pin->setFocus();
}

void FirstSetupDialog::submit() {
    const QString key = QStringLiteral("save");
    if (call_runner().busy(this, key)) {
        return;  // Enter pressed again while the PIN is on its way
    }
    const QString pin = normalize_pin(m_pin->text());
    const QString repeat = normalize_pin(m_repeat->text());
    if (pin.size() != PIN_LENGTH) {
        show_error(QStringLiteral("PIN должен состоять из 4 цифр."));
        return;
    }
    if (pin != repeat) {
        show_error(QStringLiteral("PIN и подтверждение не совпадают."));
        return;
    }
    // An earlier refusal no longer holds; it must not stand behind the recovery code.
    hide_error();
    call_runner().run<std::optional<QString>>(
        this, key,
        {.work =
             [pin = pin.toStdString()](ApiClient& api) {
                 AuthApi auth(api);
                 // The first PIN needs no proof; the server refuses this once one is stored.
                 auth.set_pin(pin, std::nullopt, std::nullopt);
                 return make_recovery_code(auth, pin);
             },
         .done =
             [this](const std::optional<QString>& code) {
                 if (code) {
                     show_recovery_code(this, *code);
                 }
                 accept();
             },
         .failed = [this](const QString& error) { show_error(error); },
         .busy = {m_confirm}});
}

bool run_first_setup_dialog() {
    FirstSetupDialog dialog;
    // Closing the window gives false, and the access gate then stops without asking for a PIN.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vendello::app
