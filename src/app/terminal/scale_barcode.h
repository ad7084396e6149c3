#pragma once

// In-store scale labels: EAN-13 codes with a prefix from 20 to 29 that carry a product code and
// either the weight in grams or the price in kopecks. What each prefix carries, and how long
// its product code is, the shop sets; by default every prefix carries a weight and a 5-digit
// code.

#include <QString>

#include <array>
#include <optional>
#include <string>

namespace vendello::app {

// The setting that holds the rules, e.g. "21=price:5;22=weight:6"; prefixes it leaves out keep
// the default.
inline constexpr const char* kScalePrefixesKey = "terminal_scale_prefixes";

struct ScalePrefixRule {
    enum class Carries { weight, price };
    Carries carries = Carries::weight;
    // 4 to 6 digits; the value takes the rest of the 10 digits after the prefix.
    int code_length = 5;
};

struct ScaleRules {
    std::array<ScalePrefixRule, 10> prefixes{};  // 20 .. 29

    // Unknown or malformed entries are skipped.
    static ScaleRules from_setting(const std::string& text);
    std::string to_setting() const;
};

struct ScaleCode {
    QString product_code;
    ScalePrefixRule::Carries carries = ScalePrefixRule::Carries::weight;
    // Kilograms for a weight, roubles for a price.
    double value = 0;
};

// True for 13 digits whose last one is the EAN check digit of the first twelve.
bool ean13_check_ok(const QString& code);

// A scale label read with the rules: none for a code that is not 13 digits beginning with 20 to
// 29, or whose check digit is wrong.
std::optional<ScaleCode> parse_scale_barcode(const QString& code, const ScaleRules& rules);

// The receipt quantity a label stands for: the weight in the product's unit ("г" takes grams,
// any other unit kilograms), or the price divided by the product's price; three decimals. None
// when that comes to nothing (a zero weight, a product without a price).
std::optional<double> scale_quantity(const ScaleCode& scale, const QString& unit, double price);

}  // namespace vendello::app
