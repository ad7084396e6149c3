/*
 * Turns a scanned label into a receipt quantity in two steps: parse_scale_barcode checks the code
 * and splits it by the rule of its prefix, then scale_quantity converts the value for the
 * product's unit and price. In between, the product has to be found by the code from the first
 * step. The rules come from a text setting, which from_setting reads leniently over the defaults
 * and to_setting writes out in full, defaults included.
 */
#include "app/terminal/scale_barcode.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace vendello::app {

namespace {

double three_decimals(double value) {
    return std::round(value * 1000) / 1000;
}

// ASCII digits alone pass; QChar::isDigit would also accept digits of other scripts.
bool all_digits(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

ScaleRules ScaleRules::from_setting(const std::string& text) {
    ScaleRules rules;
    std::stringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        // "21=price:5"
        const auto eq = entry.find('=');
        const auto colon = entry.find(':');
        if (eq == std::string::npos || colon == std::string::npos || colon < eq) {
            continue;
        }
        const QString prefix = QString::fromStdString(entry.substr(0, eq)).trimmed();
        const QString kind = QString::fromStdString(entry.substr(eq + 1, colon - eq - 1)).trimmed();
        const QString length = QString::fromStdString(entry.substr(colon + 1)).trimmed();
        bool prefix_ok = false;
        bool length_ok = false;
        const int number = prefix.toInt(&prefix_ok);
        const int digits = length.toInt(&length_ok);
        if (!prefix_ok || number < 20 || number > 29 || !length_ok || digits < 4 || digits > 6 ||
            (kind != QLatin1String("weight") && kind != QLatin1String("price"))) {
            continue;
        }
        // Prefix 21 lands in slot 1. When a prefix is listed twice, the later valid entry wins.
        rules.prefixes[static_cast<std::size_t>(number - 20)] = {
            kind == QLatin1String("price") ? ScalePrefixRule::Carries::price
                                           : ScalePrefixRule::Carries::weight,
            digits};
    }
    return rules;
}

std::string ScaleRules::to_setting() const {
    std::string out;
    for (std::size_t i = 0; i < prefixes.size(); ++i) {
        if (!out.empty()) {
            out += ';';
        }
        out += std::to_string(20 + i) + '=' +
               (prefixes[i].carries == ScalePrefixRule::Carries::price ? "price" : "weight") + ':' +
               std::to_string(prefixes[i].code_length);
    }
    return out;
}

bool ean13_check_ok(const QString& code) {
    if (code.size() != 13 || !all_digits(code)) {
        return false;
    }
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        sum += code[i].digitValue() * (i % 2 == 0 ? 1 : 3);
    }
    // The outer remainder covers a sum that is a multiple of 10, where 10 - 0 would give 10
    // instead of the check digit 0.
    return (10 - sum % 10) % 10 == code[12].digitValue();
}

std::optional<ScaleCode> parse_scale_barcode(const QString& code, const ScaleRules& rules) {
    const QString digits = code.trimmed();
    if (digits.size() != 13 || !all_digits(digits) || digits[0] != u'2' ||
        !ean13_check_ok(digits)) {
        return std::nullopt;
    }
    // The digit checks above keep this index within 0 to 9.
    const ScalePrefixRule& rule = rules.prefixes[static_cast<std::size_t>(digits[1].digitValue())];
    ScaleCode out;
    out.product_code = digits.mid(2, rule.code_length);
    out.carries = rule.carries;
    // With "21=price:5", 2112345015002 gives product code 12345 and value digits 01500, so 1500
    // kopecks or 15 roubles; the final 2 is the check digit.
    const double raw = digits.mid(2 + rule.code_length, 10 - rule.code_length).toDouble();
    // Grams become kilograms, kopecks roubles.
    out.value = rule.carries == ScalePrefixRule::Carries::weight ? raw / 1000 : raw / 100;
    return out;
}

std::optional<double> scale_quantity(const ScaleCode& scale, const QString& unit, double price) {
    if (scale.carries == ScalePrefixRule::Carries::weight) {
        const bool grams = unit.trimmed().toLower() == QStringLiteral("г");
        const double qty = three_decimals(grams ? scale.value * 1000 : scale.value);
        return qty > 0 ? std::optional<double>(qty) : std::nullopt;
    }
    // A 15 rouble label for a product priced at 120 gives 0.125. Testing the price first avoids a
    // division by zero.
    const double qty = price > 0 ? three_decimals(scale.value / price) : 0;
    return qty > 0 ? std::optional<double>(qty) : std::nullopt;
}

}  // namespace vendello::app
