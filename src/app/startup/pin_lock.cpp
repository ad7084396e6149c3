#include "app/startup/pin_lock.h"

#include <QEventLoop>

#include <optional>

#include "app/api/auth_api.h"
#include "app/api/call_runner.h"

namespace vendello::app {

QString normalize_pin(const QString& text) {
    QString out;
    // Iterates over code points, not UTF-16 units, since some scripts have digits that take two
    // units.
    for (const char32_t ucs4 : text.toUcs4()) {
        if (QChar::category(ucs4) == QChar::Number_DecimalDigit) {
            const int value = QChar::digitValue(ucs4);
            if (value >= 0 && value <= 9) {
                // An Arabic-Indic three becomes "3", and "12-3 4" becomes "1234".
                out += QChar('0' + value);
            }
        }
    }
    return out;
}

bool is_app_setup_complete() {
    const QString key = QStringLiteral("status");
    QObject owner;
    QEventLoop wait;
    std::optional<bool> answer;
    const auto settle = [&](bool value) {
        answer = value;
        wait.quit();
    };
    call_runner().run<bool>(&owner, key,
                            {.work = [](ApiClient& api) { return AuthApi(api).status().pin_set; },
                             .done = settle,
                             .failed = [&](const QString&) { settle(false); }});
    // Answered already when the runner works on this thread.
    if (!answer && call_runner().busy(&owner, key)) {
        wait.exec();
    }
    return answer.value_or(false);
}

}  // namespace vendello::app
