#include "app/ui/prompts.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QLineEdit>

#include "app/ui/accessible_name.h"
#include "app/ui/confirm_dialog.h"
#include "app/ui/message_box.h"
#include "app/ui/message_dialog.h"

namespace vendello::app {

namespace {

class DialogResponder : public PromptResponder {
public:
    StandardButton message(QWidget* parent, const MessageRequest& request) override {
        if (request.form == MessageRequest::Form::confirm) {
            ConfirmDialog dialog(request.title, request.text, request.confirm_text,
                                 request.cancel_text, request.danger, parent);
            return dialog.exec() == QDialog::Accepted ? request.ok_result : StandardButton::No;
        }
        MessageDialog dialog(request.title, request.text, request.kind, request.confirm_text,
                             request.cancel_text, request.danger, request.ok_result, parent);
        dialog.exec();
        return dialog.result_button();
    }

    std::optional<QString> text_input(QWidget* parent, const TextRequest& request) override {
        QInputDialog dialog(parent);
        style_app_dialog(&dialog);
        dialog.setWindowTitle(request.title);
        dialog.setLabelText(request.label);
        dialog.setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
        dialog.setOkButtonText(QStringLiteral("ОК"));
        dialog.setCancelButtonText(QStringLiteral("Отмена"));
        dialog.setObjectName(QStringLiteral("textPromptDialog"));
        // The dialog builds its label, field and buttons once the texts above are set.
        if (auto* field = dialog.findChild<QLineEdit*>()) {
            field->setAccessibleName(request.label);
        }
        for (auto* button : dialog.findChildren<QAbstractButton*>()) {
            name_by_text(button);
        }
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.textValue();
    }
};

DialogResponder g_dialogs;
PromptResponder* g_responder = nullptr;

}  // namespace

PromptResponder& prompts() {
    return g_responder ? *g_responder : g_dialogs;
}

void set_prompt_responder(PromptResponder* responder) {
    g_responder = responder;
}

}  // namespace vendello::app
