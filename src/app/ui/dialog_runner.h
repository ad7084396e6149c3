#pragma once

// The seam for the program's own modal forms (new client, category name, move, choice lists).
// The default runs the dialog; tests install a handler that fills the form the way a user would
// and says whether it was accepted, so no real modal loop ever waits in a test.

#include <functional>

class QDialog;

namespace vendello::app {

// Returns the dialog's result code: QDialog::Accepted or QDialog::Rejected.
using DialogHandler = std::function<int(QDialog&)>;

int run_dialog(QDialog& dialog);
// An empty handler restores the real modal loop.
void set_dialog_handler(DialogHandler handler);

}  // namespace vendello::app
