#pragma once

#include <QDialog>

namespace vendello::app {

// A confirmation for destructive actions; accepted means confirmed. Screens ask through
// ask_confirm (message_box.h) so tests can answer it.
class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDialog(const QString& title, const QString& message,
                  const QString& confirm_text = QStringLiteral("Подтвердить"),
                  const QString& cancel_text = QStringLiteral("Отмена"), bool danger = false,
                  QWidget* parent = nullptr);
};

}  // namespace vendello::app
