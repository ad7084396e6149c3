#include "app/startup/initial_setup_choice_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/accessible_name.h"
#include "app/ui/widget_state.h"
#include "backend/config/network_config.h"

namespace vendello::app {

InitialSetupChoiceDialog::InitialSetupChoiceDialog(QWidget* parent)
    : AuthDialog(QStringLiteral("Vendello — тип установки"),
                 QStringLiteral("Как будет использоваться этот компьютер?"),
                 QStringLiteral("Главный компьютер — первая установка в организации: здесь "
                                "задаётся PIN-код и хранится база данных.\n"
                                "Рабочее место — касса, склад или мастерская: подключение к уже "
                                "настроенному главному ПК."),
                 520, parent) {
    setObjectName(QStringLiteral("initialSetupChoiceDialog"));
    title_label()->setWordWrap(true);

    auto* main_button =
        new QPushButton(QStringLiteral("Главный компьютер (первая установка)"), this);
    main_button->setObjectName(QStringLiteral("mainChoiceBtn"));
    set_style_class(main_button, "primaryBtn");
    main_button->setCursor(Qt::PointingHandCursor);
    name_by_text(main_button);
    connect(main_button, &QPushButton::clicked, this, [this] { choose(QStringLiteral("main")); });
    body()->addWidget(main_button);

    auto* client_button =
        new QPushButton(QStringLiteral("Рабочее место (подключение к главному ПК)"), this);
    client_button->setObjectName(QStringLiteral("clientChoiceBtn"));
    set_style_class(client_button, "outlineBtn");
    client_button->setCursor(Qt::PointingHandCursor);
    name_by_text(client_button);
    connect(client_button, &QPushButton::clicked, this,
            [this] { choose(QStringLiteral("client")); });
    body()->addWidget(client_button);

    // The error label belongs to the AuthDialog base but has to be placed by each dialog; here it
    // sits between the role buttons and the exit link.
    body()->addWidget(error_label());

    auto* exit_button = new QPushButton(QStringLiteral("Выход"), this);
    exit_button->setObjectName(QStringLiteral("exitBtn"));
    set_style_class(exit_button, "linkBtn");
    exit_button->setCursor(Qt::PointingHandCursor);
    // Without this, a push button in a dialog can act as the default one, and Enter could close
    // the set-up.
    exit_button->setAutoDefault(false);
    name_by_text(exit_button);
    connect(exit_button, &QPushButton::clicked, this, &QDialog::reject);
    body()->addWidget(exit_button, 0, Qt::AlignHCenter);
}

// The choice is stored before accept() ends exec(), so the caller reads it as soon as the dialog
// returns.
void InitialSetupChoiceDialog::choose(const QString& choice) {
    m_choice = choice;
    accept();
}

QString run_initial_setup_choice() {
    InitialSetupChoiceDialog dialog;
    if (dialog.exec() != QDialog::Accepted) {
        // Closing the window or pressing Escape also rejects, so it ends here like the exit
        // button.
        return {};
    }
    // A workstation connection tried before this choice must not outlive it: the main
    // computer keeps its own database.
    if (dialog.choice() == QLatin1String("main") && backend::is_client_mode()) {
        // Runs only when client mode is on; a machine that is already standalone keeps its
        // configuration untouched.
        backend::save_network_config(nlohmann::json{{"network_mode", "standalone"}});
    }
    return dialog.choice();
}

}  // namespace vendello::app
