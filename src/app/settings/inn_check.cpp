#include "app/settings/inn_check.h"

#include <array>

namespace vendello::app {

namespace {

// The check digit over the digits before it, with the weights of its position.
template <std::size_t N>
int check_digit(const QString& digits, const std::array<int, N>& weights) {
    int sum = 0;
    for (std::size_t i = 0; i < N; ++i) {
        sum += digits[static_cast<int>(i)].digitValue() * weights[i];
    }
    return sum % 11 % 10;
}

bool check_digits_match(const QString& digits) {
    constexpr std::array<int, 9> kTen{2, 4, 10, 3, 5, 9, 4, 6, 8};
    constexpr std::array<int, 10> kEleventh{7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    constexpr std::array<int, 11> kTwelfth{3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    if (digits.size() == 10) {
        return check_digit(digits, kTen) == digits[9].digitValue();
    }
    return check_digit(digits, kEleventh) == digits[10].digitValue() &&
           check_digit(digits, kTwelfth) == digits[11].digitValue();
}

}  // namespace

InnCheck check_inn(const QString& typed) {
    InnCheck out;
    for (const QChar c : typed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            out.digits += c;
        } else if (!c.isSpace() && c != QLatin1Char('-')) {
            out.problem = QStringLiteral("ИНН может содержать только цифры.");
            return out;
        }
    }
    if (out.digits.isEmpty()) {
        return out;
    }
    if (out.digits.size() != 10 && out.digits.size() != 12) {
        out.problem = QStringLiteral("ИНН должен содержать 10 или 12 цифр.");
    } else if (!check_digits_match(out.digits)) {
        out.problem = QStringLiteral("ИНН введён с ошибкой: контрольная цифра не сходится.");
    }
    return out;
}

}  // namespace vendello::app
