#include "app/ui/prompts.h"

#include <QFileDialog>

#include "app/ui/confirm_dialog.h"
#include "app/ui/message_dialog.h"
#include "app/ui/text_prompt_dialog.h"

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
                             request.cancel_text, request.danger, request.ok_result, parent,
                             request.other_text);
        dialog.exec();
        return dialog.result_button();
    }

    std::optional<QString> text_input(QWidget* parent, const TextRequest& request) override {
        TextPromptDialog dialog(request, parent);
        if (dialog.exec() != QDialog::Accepted) {
            // Cancelling gives no value, which stays distinct from accepting an empty text.
            return std::nullopt;
        }
        return dialog.text();
    }

    std::optional<QString> open_file(QWidget* parent, const FileRequest& request) override {
        return chosen(
            QFileDialog::getOpenFileName(parent, request.title, request.start, request.filter));
    }

    std::optional<QString> save_file(QWidget* parent, const FileRequest& request) override {
        QFileDialog dialog(parent, request.title, request.start, request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.default_suffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return std::nullopt;
        }
        return chosen(dialog.selectedFiles().constFirst());
    }

    std::optional<QString> choose_folder(QWidget* parent, const FileRequest& request) override {
        return chosen(QFileDialog::getExistingDirectory(parent, request.title, request.start));
    }

private:
    static std::optional<QString> chosen(const QString& path) {
        if (path.isEmpty()) {
            return std::nullopt;
        }
        return path;
    }
};

DialogResponder g_dialogs;
PromptResponder* g_responder = nullptr;

}  // namespace

PromptResponder& prompts() {
    return g_responder ? *g_responder : g_dialogs;
}

// Only the pointer is stored, so the responder must stay alive until it is replaced or reset with
// nullptr.
void set_prompt_responder(PromptResponder* responder) {
    g_responder = responder;
}

}  // namespace vendello::app
