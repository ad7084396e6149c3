/*
 * Has the user choose the PIN on first start, typed twice. submit(), reached from the button or by
 * Enter in the repeat field, checks length and equality, stores the PIN, then creates and shows
 * the recovery code before accepting. Whatever fails before that point is shown in the error line
 * and leaves the dialog open.
 */
#include "app/startup/first_setup_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    // The two PIN fields and the word between them form one nested layout, which takes the single
    // field cell of the form row.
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
    // The second field takes its accessible name from the word beside it, so a screen reader can
    // tell the two apart.
    name_by_label(m_repeat, repeat_word);
    add_form_row(form, label, row);
    body()->addWidget(error_label());

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto* confirm = new QPushButton(QStringLiteral("Сохранить и войти"), this);
    confirm->setObjectName(QStringLiteral("setupSubmitBtn"));
    set_style_class(confirm, "primaryBtn");
    confirm->setCursor(Qt::PointingHandCursor);
    // With auto-default on, Enter in the repeat field could press this button as well as emit
    // returnPressed, and submit twice.
    confirm->setAutoDefault(false);
    name_by_text(confirm);
    buttons->addWidget(confirm);
    body()->addLayout(buttons);

    connect(confirm, &QPushButton::clicked, this, &FirstSetupDialog::submit);
    connect(m_repeat, &QLineEdit::returnPressed, this, &FirstSetupDialog::submit);
    m_pin->setFocus();
}

void FirstSetupDialog::submit() {
    const QString pin = normalize_pin(m_pin->text());
    const QString repeat = normalize_pin(m_repeat->text());
    // The fields accept zero to four digits, so "12" typed in both gets this far and is turned
    // down here, before the comparison.
    if (pin.size() != PIN_LENGTH) {
        show_error(QStringLiteral("PIN должен состоять из 4 цифр."));
        return;
    }
    if (pin != repeat) {
        show_error(QStringLiteral("PIN и подтверждение не совпадают."));
        return;
    }
    try {
        // If saving throws, its text is shown and no recovery code is created for a PIN that
        // wasn't stored.
        save_pin(pin);
    } catch (const std::exception& e) {
        show_error(QString::fromStdString(e.what()));
        return;
    }
    // Comes after the PIN is stored and before accept(), while this dialog is still open to serve
    // as parent.
    create_and_show_recovery_code(this);
    accept();
}

bool run_first_setup_dialog() {
    FirstSetupDialog dialog;
    // Closing the window gives false, and the access gate then stops without asking for a PIN.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace vendello::app
