#pragma once

// The list screens' 240 × 330 card: a number and a status on top, a name, captioned figures,
// and small action buttons at the bottom right.

#include <QFrame>
#include <QString>

#include <utility>
#include <vector>

class QHBoxLayout;
class QPushButton;

namespace vendello::app {

class InfoCard : public QFrame {
    Q_OBJECT
public:
    InfoCard(const QString& number, const QString& status, const QString& name,
             const std::vector<std::pair<QString, QString>>& rows, QWidget* parent = nullptr);

protected:
    // A 30 × 30 button appended at the bottom right, named by its tooltip.
    QPushButton* add_button(const QString& text, const char* style, const QString& tooltip);

private:
    QHBoxLayout* m_buttons;
};

}  // namespace vendello::app
