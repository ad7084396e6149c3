#include "app/ui/accessible_name.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>

namespace vendello::app {

void name_by_text(QAbstractButton* button) {
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text = text.trimmed();
    button->setAccessibleName(text.isEmpty() ? button->toolTip() : text);
}

void name_by_label(QWidget* field, QLabel* label) {
    QString text = label->text();
    text.remove(QRegularExpression(QStringLiteral("\\s*\\*\\s*$")));
    field->setAccessibleName(text.trimmed());
    label->setBuddy(field);
}

}  // namespace vendello::app
