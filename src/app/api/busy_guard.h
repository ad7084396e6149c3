#pragma once

// While an API call is out its screen shows that it is busy and its write buttons are
// disabled, so a sale or a payment can never be sent twice.

#include <QList>
#include <QPointer>
#include <QWidget>

namespace vendello::app {

// Disables `widgets` and marks `owner` busy (the "busy" state property and the busy cursor)
// for as long as it lives. Guards nest: a widget held by two calls comes back when the last one
// lets go, and only if it was enabled before the first took it.
class BusyGuard {
public:
    explicit BusyGuard(const QList<QWidget*>& widgets, QWidget* owner = nullptr);
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    QList<QPointer<QWidget>> m_widgets;
    QPointer<QWidget> m_owner;
};

}  // namespace vendello::app
