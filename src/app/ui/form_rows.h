#pragma once

// The rows of the small forms: a caption beside each field.

#include <QString>

#include <initializer_list>

class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace vendello::app {

struct FormRow {
    QString caption;
    QWidget* field = nullptr;
};

// A one-line text field with its object name and placeholder.
QLineEdit* make_line_field(QWidget* parent, const char* name, const QString& placeholder);

// Adds one row a field: the caption (object `dialogFormLabel`, `caption_width` wide), which
// names the field for screen readers, and the field, at least 36 high, taking the rest of the
// width. A taller field has its caption at its top.
void add_form_rows(QWidget* parent, QVBoxLayout* layout, std::initializer_list<FormRow> rows,
                   int caption_width = 110);

}  // namespace vendello::app
