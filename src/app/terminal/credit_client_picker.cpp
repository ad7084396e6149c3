#include "app/terminal/credit_client_picker.h"

#include "app/terminal/new_credit_client_dialog.h"
#include "app/ui/choice_dialog.h"
#include "app/ui/dialog_runner.h"

namespace vendello::app {

namespace {

std::optional<CreditClientChoice> new_client(QWidget* parent) {
    NewCreditClientDialog dialog(parent);
    if (run_dialog(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    return CreditClientChoice(std::in_place_index<1>, dialog.payload());
}

}  // namespace

QStringList credit_client_entries(const std::vector<backend::ClientOut>& clients) {
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(clients.size()) + 1);
    for (const backend::ClientOut& client : clients) {
        QString entry = QString::fromStdString(client.name);
        // A missing phone and an empty one are treated alike: the entry is the name alone, without
        // a dangling separator.
        if (client.phone && !client.phone->empty()) {
            entry += QStringLiteral(" · ") + QString::fromStdString(*client.phone);
        }
        entries.push_back(entry);
    }
    entries.push_back(QStringLiteral("+ Новый клиент…"));
    return entries;
}

std::optional<CreditClientChoice> pick_credit_client(
    QWidget* parent, const std::vector<backend::ClientOut>& clients) {
    if (clients.empty()) {
        return new_client(parent);
    }
    const std::optional<int> chosen =
        ask_choice(parent, QStringLiteral("Продажа в долг"), QStringLiteral("Выберите клиента:"),
                   credit_client_entries(clients));
    if (!chosen) {
        return std::nullopt;
    }
    if (*chosen >= static_cast<int>(clients.size())) {
        return new_client(parent);
    }
    return CreditClientChoice(std::in_place_index<0>,
                              clients[static_cast<std::size_t>(*chosen)].id);
}

}  // namespace vendello::app
