/*
 * One process-wide handler, when set, answers for each dialog passed to run_dialog; otherwise
 * exec() blocks until closing.
 */
#include "app/ui/dialog_runner.h"

#include <QDialog>

namespace vendello::app {

namespace {

DialogHandler g_handler;

}  // namespace

int run_dialog(QDialog& dialog) {
    return g_handler ? g_handler(dialog) : dialog.exec();
}

void set_dialog_handler(DialogHandler handler) {
    g_handler = std::move(handler);
}

}  // namespace vendello::app
