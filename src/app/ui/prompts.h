#pragma once

// The seam between the program and the modal questions it asks the user. Every message box,
// confirmation, text prompt and file choice goes through the current PromptResponder; the default
// one shows the application's own dialogs, tests install one that answers without showing anything.

#include <optional>

#include <QString>

class QWidget;

namespace vendello::app {

// Plain results, like the stock message box's (not flags).
// Other: the request's third button (other_text).
enum class StandardButton { Yes, No, Ok, Cancel, Other };

struct MessageRequest {
    // `message`: MessageDialog; `confirm`: ConfirmDialog.
    enum class Form { message, confirm };
    Form form = Form::message;
    QString title;
    QString text;
    // "info", "question", "warning" or "error".
    QString kind = QStringLiteral("info");
    QString confirm_text = QStringLiteral("ОК");
    // Empty: no cancel button.
    QString cancel_text;
    // A third choice beside the two, shown first; empty: none. Reports Other.
    QString other_text;
    bool danger = false;
    // What confirming reports.
    StandardButton ok_result = StandardButton::Ok;
};

struct TextRequest {
    QString title;
    QString label;
    bool password = false;
};

struct FileRequest {
    QString title;
    // As QFileDialog reads it: "Таблицы (*.xlsx *.csv)".
    QString filter;
    // Where the dialog opens: a folder, or for a file to save, the proposed path.
    QString start;
    // A file to save only: added to a name typed without it ("xlsx"), so the dialog asks
    // before it overwrites the file of that name.
    QString default_suffix;
};

class PromptResponder {
public:
    virtual ~PromptResponder() = default;
    // ok_result when confirmed, No from the cancel button, Cancel when closed any other way.
    virtual StandardButton message(QWidget* parent, const MessageRequest& request) = 0;
    // The text entered, or nothing when cancelled.
    virtual std::optional<QString> text_input(QWidget* parent, const TextRequest& request) = 0;
    // The path of the file chosen to open, or nothing when cancelled.
    virtual std::optional<QString> open_file(QWidget* parent, const FileRequest& request) = 0;
    // The path to save to, or nothing when cancelled; an existing file was confirmed. A
    // responder that does not answer these cancels them.
    virtual std::optional<QString> save_file(QWidget*, const FileRequest&) { return std::nullopt; }
    // The folder chosen (the filter is not used), or nothing when cancelled.
    virtual std::optional<QString> choose_folder(QWidget*, const FileRequest&) {
        return std::nullopt;
    }
};

PromptResponder& prompts();
// Not owned; nullptr restores the real dialogs.
void set_prompt_responder(PromptResponder* responder);

}  // namespace vendello::app
