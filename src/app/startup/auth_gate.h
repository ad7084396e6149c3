#pragma once

// The access gate of start-up: first-start role choice, workstation connection, first set-up and
// the PIN. The steps are an interface so the decisions can be exercised without dialogs.

#include <QString>

#include "app/startup/client_connect_dialog.h"

class QWidget;

namespace vendello::app {

class DataSide;

class AuthGateSteps {
public:
    virtual ~AuthGateSteps() = default;
    virtual bool is_setup_complete() = 0;
    virtual bool is_client_mode() = 0;
    // "main", "client", or "" when cancelled.
    virtual QString choose_role() = 0;
    // "Назад" leads to the role choice again.
    virtual ConnectOutcome connect_workstation() = 0;
    // Shuts the data side down and brings it up again as a workstation; throws with the text.
    virtual void restart_as_workstation() = 0;
    virtual bool first_setup() = 0;
    virtual bool unlock() = 0;
    // After unlock(): whether it was a kiosk account's sign-in, which opens the kiosk alone.
    virtual bool kiosk_session() const { return false; }
};

// The real dialogs and the real data side.
class DialogGateSteps : public AuthGateSteps {
public:
    explicit DialogGateSteps(DataSide& data) : m_data(data) {}
    bool is_setup_complete() override;
    bool is_client_mode() override;
    QString choose_role() override;
    ConnectOutcome connect_workstation() override;
    void restart_as_workstation() override;
    bool first_setup() override;
    bool unlock() override;
    bool kiosk_session() const override { return m_kiosk; }

private:
    DataSide& m_data;
    bool m_kiosk = false;
};

// True when the main window may open. `chosen_role` is a role the user already chose on the
// way here (start-up's change of connection); the gate does not ask for it again.
bool run_auth_gate(AuthGateSteps& steps, QWidget* parent = nullptr,
                   const QString& chosen_role = QString());

}  // namespace vendello::app
