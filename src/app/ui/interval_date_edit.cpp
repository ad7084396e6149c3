/*
 * Turns a left press anywhere on a framed date field into the opening of the date edit's own
 * calendar. Presses on the frame arrive in mousePressEvent, those on the inner edit in
 * eventFilter, and the button reports through its clicked signal; all three end in open_calendar.
 * The flag m_opening is shared by open_calendar and the filter, so a press sent from here is not
 * caught again. The date itself lives in the inner edit, whose change signal is forwarded.
 */
#include "app/ui/interval_date_edit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>

#include "app/ui/icons.h"
#include "app/ui/widget_state.h"

namespace vendello::app {

IntervalDateEdit::IntervalDateEdit(QWidget* parent) : QFrame(parent) {
    set_style_class(this, "statsDateEditFrame");
    setFixedHeight(40);
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 2, 0);
    layout->setSpacing(0);

    m_edit = new QDateEdit(this);
    m_edit->setObjectName(QStringLiteral("statsDateEditInner"));
    set_style_class(m_edit, "statsDateEditInner");
    m_edit->setCalendarPopup(true);
    m_edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_edit->setFrame(false);
    m_edit->setCursor(Qt::PointingHandCursor);
    // The screen that places the field names it after its own label ("С", "по").
    m_edit->setAccessibleName(QStringLiteral("Дата"));
    layout->addWidget(m_edit, 1);

    m_button = new QToolButton(this);
    m_button->setObjectName(QStringLiteral("statsDateBtn"));
    set_style_class(m_button, "statsDateBtn");
    m_button->setIcon(QIcon(icon_calendar()));
    m_button->setIconSize(QSize(16, 16));
    m_button->setAutoRaise(true);
    m_button->setAccessibleName(QStringLiteral("Календарь"));
    m_button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_button);

    // Signal to signal: the frame keeps no date of its own, so changes by the user and by setDate
    // both reach listeners this way.
    connect(m_edit, &QDateEdit::dateChanged, this, &IntervalDateEdit::dateChanged);
    connect(m_button, &QToolButton::clicked, this, &IntervalDateEdit::open_calendar);
    // Presses on the text part reach the date edit and its line edit, not this frame.
    m_edit->installEventFilter(this);
    // A filter sees only the events of the object it is installed on, so the line edit inside
    // needs its own.
    if (QLineEdit* line = m_edit->findChild<QLineEdit*>()) {
        line->installEventFilter(this);
    }
}

QDate IntervalDateEdit::date() const {
    return m_edit->date();
}

void IntervalDateEdit::setDate(const QDate& date) {
    m_edit->setDate(date);
}

// QObject::blockSignals is not virtual, so this version runs only when called on an
// IntervalDateEdit. It returns the frame's previous state, not the inner edit's.
bool IntervalDateEdit::blockSignals(bool block) {
    m_edit->blockSignals(block);
    return QFrame::blockSignals(block);
}

void IntervalDateEdit::open_calendar() {
    if (m_opening) {
        return;
    }
    // The press sent below comes back through eventFilter; while this is set the filter lets it
    // through instead of swallowing it and starting over.
    m_opening = true;
    // Direct children only: the calendar popup, once built, is a child too and has buttons of
    // its own (month navigation).
    if (auto* tool = m_edit->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        tool->click();
    } else if (auto* button =
                   m_edit->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        button->click();
    } else {
        // Qt draws the popup arrow instead of a child button: a press on the arrow's place is
        // how the date edit itself opens its calendar.
        m_edit->setFocus(Qt::MouseFocusReason);
        QStyleOptionComboBox option;
        option.initFrom(m_edit);
        option.editable = true;
        option.frame = m_edit->hasFrame();
        option.subControls = QStyle::SC_All;
        const QRect arrow = m_edit->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxArrow, m_edit);
        // When the style gives no arrow rectangle, the press goes 8 pixels from the right edge at
        // half height: an edit 120 wide and 40 high gives (112, 20).
        const QPointF at = arrow.isEmpty() ? QPointF(m_edit->width() - 8, m_edit->height() / 2.0)
                                           : QPointF(arrow.center());
        QMouseEvent press(QEvent::MouseButtonPress, at, m_edit->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_edit, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, m_edit->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_edit, &release);
    }
    m_opening = false;
}

void IntervalDateEdit::mousePressEvent(QMouseEvent* event) {
    // Both the button's geometry and the event position are in frame coordinates. A press on the
    // button is left to its clicked signal.
    if (event->button() == Qt::LeftButton && !m_button->geometry().contains(event->pos())) {
        open_calendar();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

bool IntervalDateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (!m_opening && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        open_calendar();
        // Ends the press here, so it does not move the text cursor; key events still pass, so a
        // date can be typed.
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace vendello::app
