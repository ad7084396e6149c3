/*
 * Gives widgets their accessible names from text already at hand: a button's caption or tooltip, a
 * field's label, or a table name extended for its parts.
 */
#include "app/ui/accessible_name.h"

#include <QAbstractButton>
#include <QLabel>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTableView>

namespace vendello::app {

void name_by_text(QAbstractButton* button) {
    QString text = button->text();
    // Removes an "&" not followed by another, so "&Файл" becomes "Файл" and the escaped "A && B"
    // keeps one.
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

void name_table(QTableView* table, const QString& name) {
    table->setAccessibleName(name);
    table->horizontalHeader()->setAccessibleName(name + QStringLiteral(": столбцы"));
    table->verticalHeader()->setAccessibleName(name + QStringLiteral(": строки"));
    for (QAbstractButton* button :
         table->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        // A button that already has a name keeps it.
        if (button->accessibleName().isEmpty()) {
            button->setAccessibleName(name + QStringLiteral(": выбрать все"));
        }
    }
}

}  // namespace vendello::app
