#pragma once

#include "app/startup/auth_dialog.h"

class QLineEdit;
class QPushButton;

namespace vendello::app {

// First start on the main computer: choose the organisation's PIN; its recovery code is shown
// once it is saved.
class FirstSetupDialog : public AuthDialog {
    Q_OBJECT
public:
    explicit FirstSetupDialog(QWidget* parent = nullptr);

    QLineEdit* pin_field() const { return m_pin; }
    QLineEdit* repeat_field() const { return m_repeat; }
    void submit();

private:
    QLineEdit* m_pin;
    QLineEdit* m_repeat;
    QPushButton* m_confirm;
};

bool run_first_setup_dialog();

}  // namespace vendello::app
