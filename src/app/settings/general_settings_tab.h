#pragma once

#include <QWidget>

namespace vendello::app {

class SettingsToggle;

// "Общие": the dark theme, marking and the closed-shift block, and leaving the account.
class GeneralSettingsTab : public QWidget {
    Q_OBJECT
public:
    explicit GeneralSettingsTab(QWidget* parent = nullptr);

    // Shows the stored states.
    void refresh();

signals:
    void logout_requested();

private:
    SettingsToggle* m_dark;
    SettingsToggle* m_honest_sign;
    SettingsToggle* m_block_staff;
};

}  // namespace vendello::app
