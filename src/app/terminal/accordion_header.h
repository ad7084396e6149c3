#pragma once

// A flat header button over a collapsible part of a panel: its title, a badge (a count or a
// word) and an arrow that shows whether the part is open. Clicking it only reports the click;
// the owner decides what opens.

#include <QPushButton>
#include <QString>

namespace vendello::app {

// "{title}   {badge}   ▾" when open, "▸" when closed.
QString accordion_text(const QString& title, const QString& badge, bool open);

class AccordionHeader : public QPushButton {
    Q_OBJECT
public:
    AccordionHeader(QString title, QString badge, bool open, QWidget* parent = nullptr);

    void set_badge(const QString& badge);
    void set_open(bool open);
    bool is_open() const { return m_open; }

private:
    void show_state();

    QString m_title;
    QString m_badge;
    bool m_open;
};

}  // namespace vendello::app
