#include "app/terminal/client_texts.h"

#include "app/ui/count_text.h"
#include "app/ui/money_text.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

// Strictly above the tolerance, so rounding remainders and negative balances do not count as debt.
bool owes(double debt) {
    return debt > backend::kMoneyTolerance;
}

}  // namespace

QString orders_text(std::int64_t count) {
    return count_text(count, QStringLiteral("заказ"), QStringLiteral("заказа"),
                      QStringLiteral("заказов"));
}

QString debt_text(double debt) {
    return owes(debt) ? QStringLiteral("Долг ") + money_text(debt) : QString();
}

QString delete_client_question(const backend::ClientOut& client) {
    QString text = QStringLiteral("Удалить клиента «%1»?").arg(QString::fromStdString(client.name));
    if (owes(client.debt)) {
        // arg() here fills only this new piece, so a "%1" inside the client's name is left
        // untouched.
        text += QStringLiteral(
                    "\nУ клиента долг %1: продажи в долг останутся, но без имени "
                    "клиента.")
                    .arg(money_text(client.debt));
    }
    return text;
}

}  // namespace vendello::app
