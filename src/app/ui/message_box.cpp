#include "app/ui/message_box.h"

#include <QDialog>

#include "app/ui/widget_state.h"

namespace vendello::app {

void style_app_dialog(QDialog* dialog) {
    set_style_class(dialog, "appDialog");
    // Opened over the receipt panel, which has the dialog's own colour: the dialog paints all
    // of itself and its border marks where it ends.
    dialog->setAttribute(Qt::WA_StyledBackground, true);
    dialog->setAutoFillBackground(true);
}

namespace {

// Leaves cancel_text empty, so the dialog has one button. The responder's answer is dropped:
// closing the box by Escape also returns Ok.
StandardButton show(QWidget* parent, const QString& title, const QString& text, const char* kind,
                    const QString& confirm_text, bool danger) {
    MessageRequest request;
    request.title = title;
    request.text = text;
    request.kind = QLatin1String(kind);
    request.confirm_text = confirm_text;
    request.danger = danger;
    prompts().message(parent, request);
    return StandardButton::Ok;
}

}  // namespace

StandardButton AppMessageBox::information(QWidget* parent, const QString& title,
                                          const QString& text) {
    return show(parent, title, text, "info", QStringLiteral("ОК"), false);
}

StandardButton AppMessageBox::warning(QWidget* parent, const QString& title, const QString& text) {
    return show(parent, title, text, "warning", QStringLiteral("Понятно"), false);
}

StandardButton AppMessageBox::critical(QWidget* parent, const QString& title, const QString& text) {
    return show(parent, title, text, "error", QStringLiteral("Понятно"), true);
}

StandardButton AppMessageBox::question(QWidget* parent, const QString& title, const QString& text,
                                       int, int) {
    MessageRequest request;
    request.title = title;
    request.text = text;
    request.kind = QStringLiteral("question");
    request.confirm_text = QStringLiteral("Да");
    request.cancel_text = QStringLiteral("Нет");
    request.ok_result = StandardButton::Yes;
    // Closing the dialog without a button gives Cancel; it is folded into No, so callers get just
    // two values.
    return prompts().message(parent, request) == StandardButton::Yes ? StandardButton::Yes
                                                                     : StandardButton::No;
}

bool confirm_action(QWidget* parent, const QString& title, const QString& text,
                    const QString& confirm_text, const QString& cancel_text, bool danger) {
    MessageRequest request;
    request.title = title;
    request.text = text;
    // With danger set, the kind becomes "warning", which adds the eyebrow line in MessageDialog as
    // well as the red button.
    request.kind = danger ? QStringLiteral("warning") : QStringLiteral("question");
    request.confirm_text = confirm_text;
    request.cancel_text = cancel_text;
    request.danger = danger;
    request.ok_result = StandardButton::Yes;
    return prompts().message(parent, request) == StandardButton::Yes;
}

// Differs from confirm_action in the form, which makes the default responder build a
// ConfirmDialog. The kind is left at its default because that dialog is not given one.
bool ask_confirm(QWidget* parent, const QString& title, const QString& text,
                 const QString& confirm_text, const QString& cancel_text, bool danger) {
    MessageRequest request;
    request.form = MessageRequest::Form::confirm;
    request.title = title;
    request.text = text;
    request.confirm_text = confirm_text;
    request.cancel_text = cancel_text;
    request.danger = danger;
    request.ok_result = StandardButton::Yes;
    return prompts().message(parent, request) == StandardButton::Yes;
}

}  // namespace vendello::app
