#pragma once

// A search field that asks the server only once typing stops.

#include <functional>

class QLineEdit;
class QObject;
class QTimer;

namespace vendello::app {

// `then` runs on `receiver` `pause_ms` after the last edit of `search`; the timer comes back so
// that a load started otherwise can stop it.
QTimer* pause_search(QLineEdit* search, int pause_ms, QObject* receiver,
                     std::function<void()> then);

}  // namespace vendello::app
