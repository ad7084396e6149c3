#pragma once

#include "app/startup/auth_dialog.h"

class QLineEdit;
class QSpinBox;

namespace vendello::app {

// First start on a workstation: the main computer's address, port and access key. The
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

bool run_client_connect_dialog();

}  // namespace vendello::app
