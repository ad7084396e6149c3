#pragma once

// The program's message boxes. Screens call AppMessageBox exactly as they would call the stock
// box; every call goes through the prompt seam (prompts.h).

#include <QString>

#include "app/ui/prompts.h"

class QDialog;
class QWidget;

namespace vendello::app {

// Style class `appDialog` and styled-background painting, so the dialog rule applies.
void style_app_dialog(QDialog* dialog);

class AppMessageBox {
public:
    using StandardButton = vendello::app::StandardButton;
    static constexpr StandardButton Yes = StandardButton::Yes;
    static constexpr StandardButton No = StandardButton::No;
    static constexpr StandardButton Ok = StandardButton::Ok;
    static constexpr StandardButton Cancel = StandardButton::Cancel;

    // One "ОК" button; always Ok.
    static StandardButton information(QWidget* parent, const QString& title, const QString& text);
    // Eyebrow "ВНИМАНИЕ", one "Понятно" button; always Ok.
    static StandardButton warning(QWidget* parent, const QString& title, const QString& text);
    // Eyebrow "ОШИБКА", one red "Понятно" button; always Ok.
    static StandardButton critical(QWidget* parent, const QString& title, const QString& text);
    // "Нет" / "Да": Yes only when confirmed. The last two arguments exist for call compatibility
    // with the stock box and are ignored.
    static StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                   int buttons = 0, int default_button = 0);
};

// A yes/no confirmation through MessageDialog; true when confirmed.
bool confirm_action(QWidget* parent, const QString& title, const QString& text,
                    const QString& confirm_text = QStringLiteral("Подтвердить"),
                    const QString& cancel_text = QStringLiteral("Отмена"), bool danger = false);

// A ConfirmDialog run modally; true when confirmed.
bool ask_confirm(QWidget* parent, const QString& title, const QString& text,
                 const QString& confirm_text = QStringLiteral("Подтвердить"),
                 const QString& cancel_text = QStringLiteral("Отмена"), bool danger = false);

}  // namespace vendello::app
