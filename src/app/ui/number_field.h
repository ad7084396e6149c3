#pragma once

// The window's number fields: spin boxes that read a decimal comma as the point and refuse,
// with a tip under the field, a keystroke that would leave no readable number. Shown with a
// point and no thousands marks whatever the machine's locale: a comma taken for a thousands
// mark is what made "99,90" read as 9 990.

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace vendello::app {

// The tip shown when a keystroke is refused.
QString refused_number_tip();

class NumberField : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit NumberField(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    double valueFromText(const QString& text) const override;
    // Nothing to mend: the base drops the commas, and the comma is the decimal point here.
    void fixup(QString& text) const override;
};

// A whole count: a fraction ("2,5") is refused rather than read as 25.
class CountField : public QSpinBox {
    Q_OBJECT
public:
    explicit CountField(QWidget* parent = nullptr);

    QValidator::State validate(QString& text, int& pos) const override;
    int valueFromText(const QString& text) const override;
    // Nothing to mend: the base would drop the comma of "2,5" and read 25.
    void fixup(QString& text) const override;
};

}  // namespace vendello::app
