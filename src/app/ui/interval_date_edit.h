#pragma once

#include <QDate>
#include <QFrame>

class QDateEdit;
class QToolButton;

namespace vendello::app {

// A framed date field with its own calendar button, used by the date-range filters. A left
// press anywhere on it opens the calendar.
class IntervalDateEdit : public QFrame {
    Q_OBJECT
public:
    explicit IntervalDateEdit(QWidget* parent = nullptr);

    QDate date() const;
    void setDate(const QDate& date);
    // Blocks the inner date edit as well, so setDate inside a blocked section emits nothing.
    bool blockSignals(bool block);

    QDateEdit* date_edit() const { return m_edit; }
    QToolButton* calendar_button() const { return m_button; }
    void open_calendar();

signals:
    void dateChanged(const QDate& date);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateEdit* m_edit;
    QToolButton* m_button;
    bool m_opening = false;
};

}  // namespace vendello::app
