#pragma once

// The window's number fields: spin boxes that read a decimal comma as the point and refuse,
// with a tip under the field, a keystroke that would leave no readable number. Shown with a
// point and no thousands marks whatever the machine's locale: a comma taken for a thousands
// mark is what made "99,90" read as 9 990.

#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QValidator>

namespace vendello::app {

// The tip shown when a keystroke is refused.
QString refused_number_tip();

// The same check for a plain line edit: a keystroke that would leave no readable number, more
// decimals than `decimals` or a number out of the range is refused, with the tip under `field`.
class NumberValidator : public QValidator {
    Q_OBJECT
public:
    NumberValidator(QWidget* field, int decimals, double minimum, double maximum);

    State validate(QString& text, int& pos) const override;
    // Nothing to mend: a refused text is never half right.
    void fixup(QString& text) const override;

private:
    QWidget* m_field;
    int m_decimals;
    double m_minimum;
    double m_maximum;
};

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
