#pragma once

#include "app/startup/auth_dialog.h"

class QLineEdit;
class QSpinBox;

namespace vendello::app {

// How the connection dialog ended: a main PC answered, "Назад" to the role choice, or closed.
enum class ConnectOutcome { connected, back, cancelled };

// First start on a workstation, or a new connection after its main PC stopped answering (the
// saved one is filled in): the main computer's address, port and access key. The
// configuration is saved before the connection is tried and stays saved whatever the outcome.
class ClientConnectDialog : public AuthDialog {
    Q_OBJECT
public:
    explicit ClientConnectDialog(QWidget* parent = nullptr);

    QLineEdit* host_field() const { return m_host; }
    QSpinBox* port_field() const { return m_port; }
    QLineEdit* key_field() const { return m_key; }
    void submit();

private:
    QLineEdit* m_host;
    QSpinBox* m_port;
    QLineEdit* m_key;
};

ConnectOutcome run_client_connect_dialog();

}  // namespace vendello::app
