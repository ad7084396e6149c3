#pragma once

#include "app/startup/auth_dialog.h"

namespace vendello::app {

// First start: is this computer the organisation's main computer or a workstation?
class InitialSetupChoiceDialog : public AuthDialog {
    Q_OBJECT
public:
    explicit InitialSetupChoiceDialog(QWidget* parent = nullptr);
    // "main", "client", or "" while nothing was chosen.
    QString choice() const { return m_choice; }

private:
    void choose(const QString& choice);

    QString m_choice;
};

// "main", "client", or "" when cancelled.
QString run_initial_setup_choice();

}  // namespace vendello::app
