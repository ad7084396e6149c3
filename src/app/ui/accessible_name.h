#pragma once

// Names that screen readers announce (over AT-SPI). Qt gives a line edit or an icon-only button
// no name of its own, so every interactive widget is named here: buttons by their text, icon
// buttons by their tooltip, fields by their label.

#include <QString>

class QAbstractButton;
class QLabel;
class QTableView;
class QWidget;

namespace vendello::app {

// The button's text without "&" mnemonics, or its tooltip when it shows only an icon.
void name_by_text(QAbstractButton* button);
// The label's text without a trailing required-field mark ("IP главного ПК *" reads
// "IP главного ПК"); the label also becomes the field's buddy.
void name_by_label(QWidget* field, QLabel* label);

// The table by `name`, and its parts Qt leaves unnamed: both headers and the corner button.
void name_table(QTableView* table, const QString& name);

}  // namespace vendello::app
