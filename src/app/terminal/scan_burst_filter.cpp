/*
 * Watches key presses application-wide and lets characters through to their widget while copying
 * them into m_code. Whether they were a scan is decided at Enter, by the pace of the keys and
 * their number. A scan puts the saved text back into the field, swallows the Enter and emits
 * code_scanned; otherwise the Enter goes on as usual.
 */
#include "app/terminal/scan_burst_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace vendello::app {

ScanBurstFilter::ScanBurstFilter(QWidget* window, QLineEdit* scan_field, QObject* parent)
    : QObject(parent), m_window(window), m_scan_field(scan_field) {
    m_timer.start();
    m_clock = [this] { return m_timer.elapsed(); };
    qApp->installEventFilter(this);
}

void ScanBurstFilter::start_burst(QWidget* target, qint64 now) {
    m_target = target;
    m_code.clear();
    m_last_key = now;
    // The filter runs before the widget gets the key, so this is the text without the burst's
    // first character.
    if (auto* field = qobject_cast<QLineEdit*>(target)) {
        m_saved_text = field->text();
        m_saved_cursor = field->cursorPosition();
    } else {
        m_saved_text.clear();
        m_saved_cursor = 0;
    }
}

bool ScanBurstFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_window || (m_active && !m_active())) {
        return false;
    }
    auto* target = qobject_cast<QWidget*>(watched);
    // A key press is delivered to the focus widget and then to its parents; only the first
    // delivery counts.
    if (!target || target != QApplication::focusWidget() || target->window() != m_window ||
        target == m_scan_field) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const qint64 now = m_clock();
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // A null m_target never equals the target, so clearing it is enough to end a burst.
    const bool quick = m_target == target && now - m_last_key <= kMaxGapMs;
    if (enter) {
        const bool scan = quick && m_code.size() >= kMinLength;
        const QString code = m_code;
        if (scan) {
            if (auto* field = qobject_cast<QLineEdit*>(target)) {
                field->setText(m_saved_text);
                field->setCursorPosition(m_saved_cursor);
            }
        }
        // The state is reset before the signal, so a slot that handles further key events starts
        // from a clean burst.
        m_target = nullptr;
        m_code.clear();
        if (scan) {
            emit code_scanned(code);
            // Swallowed, or the Enter would also act on the focused widget.
            return true;
        }
        return false;
    }
    const QString text = key->text();
    if (text.size() != 1 || !text[0].isPrint() ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        m_target = nullptr;
        m_code.clear();
        return false;
    }
    if (!quick) {
        start_burst(target, now);
    }
    m_code += text;
    m_last_key = now;
    return false;
}

}  // namespace vendello::app
