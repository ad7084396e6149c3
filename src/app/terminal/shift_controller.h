#pragma once

// The cash desk's shift: whether one is open and since when, its running clock, opening it, the
// question before closing it and the closing itself. It holds no widget, as the cash desk does
// not: the window hands it the shift button's clicks and shows what it announces. Every request
// goes through the call runner; while one is out the shift's buttons wait, and a click on them
// does nothing. A shift opened or closed is announced as app_events().shift_changed.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;
class QWidget;

namespace vendello::app {

struct ShiftHooks {
    // Where the questions and errors open.
    QWidget* parent = nullptr;
    // The buttons that act on the shift; disabled while a shift request is out.
    std::function<QList<QWidget*>()> buttons;
};

class ShiftController : public QObject {
    Q_OBJECT
public:
    explicit ShiftController(ShiftHooks hooks, QObject* parent = nullptr);

    bool open() const { return m_open; }
    std::optional<QDateTime> start() const { return m_start; }
    // Hours, minutes and seconds since the opening ("27:03:09"); "00:00:00" while closed.
    QString clock_text() const { return m_clock_text; }
    // A shift request is out.
    bool busy() const;

    // Reads the open shift from the server; a failure leaves the shift as it was.
    void restore();
    // The terminal's shift button: asks before closing an open shift, else opens one.
    void toggle();
    // Before the window closes or the user leaves: with no open shift `then` runs at once;
    // otherwise the cashier is asked to close it first ("Перед тем как {action}, …") and `then`
    // runs once the server has closed it. Nothing runs when the cashier keeps the shift, when
    // the close fails (the error is shown) or while another shift request is out.
    void close_then(const QString& action, std::function<void()> then);
    // Counts the clock on; the controller's own timer calls it every second while open.
    void tick();

signals:
    // The clock text moved on while the shift stayed open.
    void clock_changed(const QString& text);

private:
    void set_state(bool open, std::optional<QDateTime> start);
    // Closes the shift; a failure is shown with `failure` ("…:\n{error}") and the shift is read
    // again, since another workstation may have closed it.
    void close_shift(const QString& failure, std::function<void()> then);
    // After a failure: when the server has no open shift any more, neither has the window.
    void follow_server();
    QList<QWidget*> buttons() const;

    ShiftHooks m_hooks;
    QTimer* m_clock;
    bool m_open = false;
    std::optional<QDateTime> m_start;
    QString m_clock_text;
};

}  // namespace vendello::app
