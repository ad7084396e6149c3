#pragma once

// The TV tab of the settings: what the board shows (every change is stored at once, so an open
// board follows), and the web board's address for a smart TV with its QR code, which can be
// issued anew so that a lost address stops opening the board.

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QSpinBox;
class QPushButton;

namespace vendello::app {

class TvSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit TvSettingsTab(QWidget* parent = nullptr);

    void refresh();
    void reissue_token();

    QComboBox* mode_list() const { return m_mode; }
    QString board_address() const { return m_address_text; }

signals:
    void settings_changed(const QString& key);

private:
    void show_display_address();
    void store_till(int till);
    struct Address {
        std::string token;
        std::string host;
        int port = 0;
        bool reachable = false;
    };
    void show_mode();
    void store_mode(int index);
    void show_address(const Address& address);

    QComboBox* m_mode = nullptr;
    QLabel* m_address = nullptr;
    QLabel* m_qr = nullptr;
    QLabel* m_reach = nullptr;
    QLabel* m_display_address = nullptr;
    QSpinBox* m_till = nullptr;
    QPushButton* m_reissue = nullptr;
    QString m_address_text;
};

}  // namespace vendello::app
