#include "app/ui/number_field.h"

#include <QToolTip>

#include <cmath>

#include "app/ui/number_text.h"

namespace vendello::app {

namespace {

QLocale shown_locale() {
    QLocale shown = QLocale::c();
    shown.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return shown;
}

// The typed number without the prefix, the suffix and blanks.
QString number_part(const QString& prefix, const QString& suffix, const QString& text) {
    QString body = text;
    if (!prefix.isEmpty() && body.startsWith(prefix)) {
        body.remove(0, prefix.size());
    }
    if (!suffix.isEmpty() && body.endsWith(suffix)) {
        body.chop(suffix.size());
    }
    return body.trimmed();
}

QValidator::State refuse(const QWidget& field) {
    QToolTip::showText(field.mapToGlobal(QPoint(0, field.height())), refused_number_tip(),
                       const_cast<QWidget*>(&field));
    return QValidator::Invalid;
}

QValidator::State check(const QWidget& field, const QString& body, int decimals, double minimum,
                        double maximum) {
    // Half-typed: the field waits for the rest.
    if (body.isEmpty() ||
        (decimals > 0 && (body == QLatin1String(",") || body == QLatin1String("."))) ||
        (minimum < 0 && body == QLatin1String("-"))) {
        return QValidator::Intermediate;
    }
    const std::optional<double> value = parse_number(body);
    if (!value) {
        return refuse(field);
    }
    const qsizetype mark = std::max(body.indexOf(QLatin1Char(',')), body.indexOf(QLatin1Char('.')));
    if (mark >= 0 && decimals == 0) {
        // Dropping the comma would turn "2,5" into 25: the fraction stays unread instead.
        refuse(field);
        return QValidator::Intermediate;
    }
    if (mark >= 0 && body.size() - mark - 1 > decimals) {
        return refuse(field);
    }
    if (*value > maximum) {
        return refuse(field);
    }
    if (*value < minimum) {
        return body.startsWith(QLatin1Char('-')) ? refuse(field) : QValidator::Intermediate;
    }
    return QValidator::Acceptable;
}

}  // namespace

QString refused_number_tip() {
    return QStringLiteral("Введите число, например 12,5");
}

NumberValidator::NumberValidator(QWidget* field, int decimals, double minimum, double maximum)
    : QValidator(field),
      m_field(field),
      m_decimals(decimals),
      m_minimum(minimum),
      m_maximum(maximum) {}

QValidator::State NumberValidator::validate(QString& text, int&) const {
    return check(*m_field, text.trimmed(), m_decimals, m_minimum, m_maximum);
}

void NumberValidator::fixup(QString&) const {}

NumberField::NumberField(QWidget* parent) : QDoubleSpinBox(parent) {
    setLocale(shown_locale());
}

QValidator::State NumberField::validate(QString& text, int&) const {
    return check(*this, number_part(prefix(), suffix(), text), decimals(), minimum(), maximum());
}

double NumberField::valueFromText(const QString& text) const {
    return parse_number(number_part(prefix(), suffix(), text)).value_or(value());
}

void NumberField::fixup(QString&) const {}

CountField::CountField(QWidget* parent) : QSpinBox(parent) {
    setLocale(shown_locale());
}

QValidator::State CountField::validate(QString& text, int&) const {
    return check(*this, number_part(prefix(), suffix(), text), 0, minimum(), maximum());
}

int CountField::valueFromText(const QString& text) const {
    const std::optional<double> typed = parse_number(number_part(prefix(), suffix(), text));
    return typed ? static_cast<int>(std::llround(*typed)) : value();
}

void CountField::fixup(QString&) const {}

}  // namespace vendello::app
