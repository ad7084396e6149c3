#pragma once

class QWidget;

namespace vendello::app {

// The question asked before the terminal's shift button closes the open shift; true when the
// cashier confirmed.
bool confirm_close_shift(QWidget* parent);

}  // namespace vendello::app
