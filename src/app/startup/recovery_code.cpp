#include "app/startup/recovery_code.h"

#include "app/api/auth_api.h"
#include "app/ui/prompts.h"

namespace vendello::app {

QString format_recovery_code(const QString& digits) {
    QString out;
    for (int i = 0; i < digits.size(); i += 4) {
        // The blank goes before each group except the first, so none trails; a last group shorter
        // than 4 is kept as it is.
        if (!out.isEmpty()) {
            out += ' ';
        }
        out += digits.mid(i, 4);
    }
    return out;
}

std::optional<QString> make_recovery_code(AuthApi& auth, const std::string& pin) {
    try {
        const backend::RecoveryCodeOut made = auth.create_recovery_code(pin);
        if (made.ok && made.code) {
            return QString::fromStdString(*made.code);
        }
    } catch (const ApiError&) {
        // Refused or unreachable: the PIN stands, and there is simply no code to show.
    }
    return std::nullopt;
}

void show_recovery_code(QWidget* parent, const QString& digits) {
    MessageRequest request;
    request.title = QStringLiteral("Код восстановления");
    request.text = QStringLiteral(
                       "Запишите код и храните его отдельно от компьютера. Если PIN "
                       "забудется, только по этому коду можно будет задать новый.\n\n"
                       "%1\n\nКод показывается один раз.")
                       .arg(format_recovery_code(digits));
    request.confirm_text = QStringLiteral("Я записал код");
    prompts().message(parent, request);
}

}  // namespace vendello::app
