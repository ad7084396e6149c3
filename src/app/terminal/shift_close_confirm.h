#pragma once

// The question asked before the terminal's shift button closes the open shift: the open shift
// is read from the server through the call runner (it carries every figure the question shows),
// then "Закрыть смену?" is asked with those figures.

#include <QList>

#include <functional>

class QObject;
class QWidget;

namespace vendello::app {

enum class CloseAnswer {
    // The cashier confirmed: the shift may be closed.
    confirmed,
    // The cashier kept the shift open.
    declined,
    // The server has no open shift (another workstation closed it); the cashier was told.
    no_shift,
};

// `answered` follows on the UI thread; a shift that could not be read is shown as a warning
// ("Не удалось загрузить смену:") and answers nothing. `busy` waits meanwhile. The answer is
// dropped when `owner` is gone, or when the owner asked again before it came.
void confirm_close_shift(QObject* owner, QWidget* parent, const QList<QWidget*>& busy,
                         std::function<void(CloseAnswer)> answered);

}  // namespace vendello::app
