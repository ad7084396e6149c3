#include "app/terminal/shift_close_confirm.h"

#include "app/ui/message_box.h"

namespace vendello::app {

bool confirm_close_shift(QWidget* parent) {
    return ask_confirm(parent, QStringLiteral("Закрытие смены"), QStringLiteral("Закрыть смену?"),
                       QStringLiteral("Закрыть смену"), QStringLiteral("Отмена"));
}

}  // namespace vendello::app
