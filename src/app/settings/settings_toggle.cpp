#include "app/settings/settings_toggle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

namespace {

constexpr int kWidth = 46;
constexpr int kHeight = 26;
constexpr int kKnob = 20;
constexpr int kMargin = 3;

}  // namespace

SettingsToggle::SettingsToggle(bool on, QWidget* parent)
    : QFrame(parent), m_knob(new QFrame(this)) {
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    set_style_class(m_knob, "toggleKnob");
    m_knob->setFixedSize(kKnob, kKnob);
    // The knob is painted with the track; it only marks where the knob is.
    m_knob->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    set_on(on);
}

void SettingsToggle::set_on(bool on) {
    m_on = on;
    set_style_class(this, on ? "toggleOn" : "toggleOff");
    m_knob->move(on ? kWidth - kMargin - kKnob : kMargin, kMargin);
    update();
}

void SettingsToggle::flip() {
    set_on(!m_on);
    emit toggled(m_on);
}

void SettingsToggle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        flip();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

void SettingsToggle::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        flip();
        return;
    }
    QFrame::keyPressEvent(event);
}

void SettingsToggle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_on ? themed("#6E4BF8", "#8B72FF") : themed("#D1D5DB", "#3A4154"));
    painter.drawRoundedRect(rect(), kHeight / 2.0, kHeight / 2.0);
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(m_knob->geometry());
    if (hasFocus()) {
        painter.setPen(QPen(themed("#A78BFA", "#C4B5FD"), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), kHeight / 2.0 - 1,
                                kHeight / 2.0 - 1);
    }
}

}  // namespace vendello::app
