#pragma once

#include <QWidget>

class QToolButton;

namespace vendello::app {

// Two 34 × 34 buttons, "▦" cards and "☰" rows; the current one is marked active.
class ViewModeToggle : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString mode READ mode)
public:
    explicit ViewModeToggle(const QString& mode = QStringLiteral("cards"),
                            QWidget* parent = nullptr);

    QString mode() const { return m_mode; }
    // An invalid mode is ignored; the signal fires only when emit is set and the mode changed.
    void set_mode(const QString& mode, bool emit_change = true);

signals:
    void changed(const QString& mode);

private:
    void update_buttons();

    QString m_mode;
    QToolButton* m_cards;
    QToolButton* m_rows;
};

}  // namespace vendello::app
