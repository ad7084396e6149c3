#pragma once

// One of the warehouse's five figures: a coloured dot, the value, its label and a caption.

#include <QFrame>

class QLabel;

namespace vendello::app {

class WhStatCard : public QFrame {
    Q_OBJECT
public:
    WhStatCard(const QString& label, const QColor& accent, const QColor& background,
               const QString& caption, QWidget* parent = nullptr);

    void set_value(const QString& value);
    QString value() const;

private:
    QLabel* m_value;
};

}  // namespace vendello::app
