#pragma once

// One of the warehouse's five figures: a coloured dot, the value, its label and a caption.

#include <QFrame>

class QLabel;

namespace vendello::app {

// The look of a page's figure cards: the card and label classes, the value's size.
struct WhStatLook {
    const char* card = "whStatCard";
    const char* label = "whStatLabel";
    int value_points = 16;
};

class WhStatCard : public QFrame {
    Q_OBJECT
public:
    // `background` is the dot's tile in the light theme; the dark one is tinted by `accent`.
    WhStatCard(const QString& label, const QColor& accent, const QColor& background,
               const QString& caption, QWidget* parent = nullptr, WhStatLook look = {});

    void set_value(const QString& value);
    QString value() const;

private:
    QLabel* m_value;
};

}  // namespace vendello::app
