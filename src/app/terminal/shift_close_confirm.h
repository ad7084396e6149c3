#pragma once

class QWidget;

namespace vendello::app {

// The question asked before the terminal's shift button closes the open shift: the shift's
// figures, then "Закрыть смену?". True when the cashier confirmed; false when cancelled, when no
// shift is open any more (another workstation closed it) or when the shift could not be read.
bool confirm_close_shift(QWidget* parent);

}  // namespace vendello::app
