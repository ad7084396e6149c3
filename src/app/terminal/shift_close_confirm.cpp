#include "app/terminal/shift_close_confirm.h"

#include <exception>

#include "app/api/api_client.h"
#include "app/api/shift_api.h"
#include "app/terminal/shift_texts.h"
#include "app/ui/message_box.h"

namespace vendello::app {

bool confirm_close_shift(QWidget* parent) {
    const QString title = QStringLiteral("Смена");
    std::optional<backend::ShiftOut> shift;
    try {
        // The open shift already carries every figure the question shows, without the list of
        // its sales that the shift's details would bring along.
        shift = ShiftApi(*get_api()).current_shift();
    } catch (const std::exception& e) {
        AppMessageBox::warning(parent, title,
                               QStringLiteral("Не удалось загрузить смену:\n%1")
                                   .arg(QString::fromStdString(e.what())));
        return false;
    }
    if (!shift) {
        AppMessageBox::information(parent, title, QStringLiteral("Нет открытой смены."));
        return false;
    }
    return ask_confirm(parent, QStringLiteral("Закрытие смены"), close_shift_message(*shift),
                       QStringLiteral("Закрыть смену"), QStringLiteral("Отмена"));
}

}  // namespace vendello::app
