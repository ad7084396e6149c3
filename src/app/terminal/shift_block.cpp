#include "app/terminal/shift_block.h"

#include "app/api/settings_model.h"

namespace vendello::app {

bool shift_block_on() {
    return settings_model().value(kBlockStaffKey, "1") != "0";
}

QString closed_shift_text() {
    return QStringLiteral(
        "Смена не открыта. Нажмите «Открыть смену» на терминале, чтобы выполнять продажи.");
}

}  // namespace vendello::app
