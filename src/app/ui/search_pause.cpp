#include "app/ui/search_pause.h"

#include <QLineEdit>
#include <QTimer>

#include <utility>

namespace vendello::app {

QTimer* pause_search(QLineEdit* search, int pause_ms, QObject* receiver,
                     std::function<void()> then) {
    auto* timer = new QTimer(receiver);
    timer->setSingleShot(true);
    timer->setInterval(pause_ms);
    QObject::connect(search, &QLineEdit::textChanged, timer, qOverload<>(&QTimer::start));
    QObject::connect(timer, &QTimer::timeout, receiver, std::move(then));
    return timer;
}

}  // namespace vendello::app
