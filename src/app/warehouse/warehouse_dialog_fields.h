#pragma once

// The pieces the warehouse's product, price and stock dialogs share.

#include <QString>

class QDoubleSpinBox;
class QLabel;
class QSpinBox;
class QWidget;

namespace vendello::app {

// A price: 0 to 10 000 000 ₽ in kopecks, typed without spin arrows.
QDoubleSpinBox* make_price_field(QWidget* parent);
// A whole count from `min` to `max` with the unit after it (" шт").
QSpinBox* make_count_field(int min, int max, const QString& unit, QWidget* parent);
// A field's caption; it names the field for screen readers.
QLabel* make_form_label(const QString& text, QWidget* field, QWidget* parent);

}  // namespace vendello::app
