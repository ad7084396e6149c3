#include "app/terminal/shift_close_confirm.h"

#include <optional>

#include "app/api/call_runner.h"
#include "app/api/shift_api.h"
#include "app/terminal/shift_texts.h"
#include "app/ui/message_box.h"

namespace vendello::app {

void confirm_close_shift(QObject* owner, QWidget* parent, const QList<QWidget*>& busy,
                         std::function<void(CloseAnswer)> answered) {
    const QString title = QStringLiteral("Смена");
    call_runner().run<std::optional<backend::ShiftOut>>(
        owner, QStringLiteral("close question"),
        {.work = [](ApiClient& api) { return ShiftApi(api).current_shift(); },
         .done =
             [parent, title, answered](std::optional<backend::ShiftOut> shift) {
                 if (!shift) {
                     AppMessageBox::information(parent, title,
                                                QStringLiteral("Нет открытой смены."));
                     answered(CloseAnswer::no_shift);
                     return;
                 }
                 const bool confirmed = ask_confirm(
                     parent, QStringLiteral("Закрытие смены"), close_shift_message(*shift),
                     QStringLiteral("Закрыть смену"), QStringLiteral("Отмена"));
                 answered(confirmed ? CloseAnswer::confirmed : CloseAnswer::declined);
             },
         .failed =
             [parent, title](const QString& error) {
                 AppMessageBox::warning(
                     parent, title, QStringLiteral("Не удалось загрузить смену:\n%1").arg(error));
             },
         .busy = busy});
}

}  // namespace vendello::app
