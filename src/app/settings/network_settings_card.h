#pragma once

// "Несколько компьютеров в магазине": this computer's network mode with the main PC's address,
// port and key or this one's key as a main PC, the allowed web sites, saving and the
// connection test. Works on app_config.json directly; the probes go through the call runner.

#include <QFrame>

#include <nlohmann/json.hpp>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vendello::app {

class NetworkKeyField;
class NetworkOriginsEditor;

class NetworkSettingsCard : public QFrame {
    Q_OBJECT
public:
    explicit NetworkSettingsCard(QWidget* parent = nullptr);

    // The fields again from app_config.json.
    void refresh();
    void save();
    void test_connection();
    void create_new_key();

    QComboBox* mode_list() const { return m_mode; }
    QLineEdit* host_field() const { return m_host; }
    QSpinBox* port_field() const { return m_port; }
    NetworkKeyField* client_key() const { return m_client_key; }
    NetworkKeyField* server_key() const { return m_server_key; }
    NetworkOriginsEditor* origins() const { return m_origins; }

private:
    QString chosen_mode() const;
    void show_mode_fields();
    // Writes the update; on success this window's own client takes the saved key at once, so
    // that the running server, which reads the key on every request, keeps answering it.
    void store(const nlohmann::json& update);
    QList<QWidget*> write_buttons() const;

    QComboBox* m_mode;
    QWidget* m_client_fields;
    QLineEdit* m_host;
    QSpinBox* m_port;
    NetworkKeyField* m_client_key;
    QWidget* m_server_fields;
    QLabel* m_server_info;
    NetworkKeyField* m_server_key;
    QPushButton* m_new_key;
    NetworkOriginsEditor* m_origins;
    QPushButton* m_save;
    QPushButton* m_test;
};

// This window's process-wide client sends `token` from now on (same server and time-out).
void use_key_in_this_window(const std::string& token);

}  // namespace vendello::app
