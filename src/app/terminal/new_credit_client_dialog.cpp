#include "app/terminal/new_credit_client_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include "app/ui/dialog_frame.h"

namespace vendello::app {

NewCreditClientDialog::NewCreditClientDialog(QWidget* parent, Opened opened) : QDialog(parent) {
    QVBoxLayout* layout = build_dialog_frame(this, QStringLiteral("Новый клиент"),
                                             QStringLiteral("newCreditClientDialog"), 380, false);

    QLabel* hint =
        make_muted_label(opened == Opened::for_credit_sale
                             ? QStringLiteral("Для продажи в долг укажите имя и номер телефона.")
                             : QStringLiteral("Укажите имя и номер телефона клиента."),
                         this);
    hint->setObjectName(QStringLiteral("dialogMuted"));
    layout->addWidget(hint);

    m_fields = add_client_form(this, layout,
                               {.prefix = QStringLiteral("creditClient"), .phone_required = true});

    auto* create = add_dialog_buttons(this, layout, QStringLiteral("Создать"), {},
                                      QStringLiteral("creditClientCreate"));
    connect(create, &QPushButton::clicked, this, &NewCreditClientDialog::try_accept);
}

nlohmann::json NewCreditClientDialog::payload() const {
    const ClientForm typed = form();
    return {{"name", typed.name.toStdString()},
            {"phone", typed.phone.toStdString()},
            {"note", typed.note.toStdString()}};
}

void NewCreditClientDialog::try_accept() {
    if (m_fields.check(QStringLiteral("Новый клиент"))) {
        accept();
    }
}

}  // namespace vendello::app
