#pragma once

// A keyboard scanner types its code faster than any person and ends it with Enter. Wherever the
// focus is in the window — the search, discount or received field, a button — such a burst is
// taken back from that widget (a field keeps the text it had) and handed over as a scan.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace vendello::app {

class ScanBurstFilter : public QObject {
    Q_OBJECT
public:
    // Keys further apart than this are a person typing.
    static constexpr qint64 kMaxGapMs = 35;
    // Shorter bursts are left alone: a person may hit two keys at once.
    static constexpr int kMinLength = 4;

    // Watches key presses to `window` and its children; keys for `scan_field`, where scans are
    // typed anyway, pass untouched.
    ScanBurstFilter(QWidget* window, QLineEdit* scan_field, QObject* parent = nullptr);

    // Milliseconds from any fixed point; tests step it by hand.
    void set_clock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    void set_scan_field(QLineEdit* field) { m_scan_field = field; }
    // Bursts are taken only while this holds (the till is on screen); other screens keep their
    // own scanning fields.
    void set_active_check(std::function<bool()> active) { m_active = std::move(active); }

signals:
    void code_scanned(const QString& code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start_burst(QWidget* target, qint64 now);

    QPointer<QWidget> m_window;
    QPointer<QLineEdit> m_scan_field;
    std::function<qint64()> m_clock;
    std::function<bool()> m_active;
    QElapsedTimer m_timer;
    // The burst so far: the widget it went to, that widget's text and cursor before it.
    QPointer<QWidget> m_target;
    QString m_saved_text;
    int m_saved_cursor = 0;
    QString m_code;
    qint64 m_last_key = 0;
};

}  // namespace vendello::app
