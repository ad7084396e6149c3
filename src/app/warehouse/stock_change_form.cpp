#include "app/warehouse/stock_change_form.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/ui/money_text.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

namespace {

constexpr int kMaxBookIn = 1000000;

}  // namespace

int stock_change_limit(StockChangeKind kind, double stock) {
    if (kind == StockChangeKind::book_in) {
        return kMaxBookIn;
    }
    const double whole = std::floor(stock);
    // Written as a negation so that NaN ends up here too, along with 0, 0.4 and negative stock.
    if (!(whole >= 1)) {
        return 1;
    }
    // The cap comes before the cast, because converting a double beyond int's range is undefined.
    return static_cast<int>(std::min(whole, double(std::numeric_limits<int>::max())));
}

double stock_change_cost(double purchase_price, double qty) {
    return backend::round2(purchase_price * qty);
}

QString stock_change_hint(double cost) {
    if (cost <= 0) {
        return QStringLiteral("Себестоимость 0 — списание со счёта не требуется.");
    }
    return QStringLiteral("К списанию: %1").arg(signed_money_text(cost));
}

std::optional<QString> stock_change_problem(StockChangeKind kind, double qty, double cost,
                                            std::optional<std::int64_t> account_id) {
    if (qty <= 0) {
        return QStringLiteral("Укажите количество больше нуля.");
    }
    // A cost within the tolerance counts as nothing to pay, so goods with a purchase price of 0
    // are booked in without an account.
    if (kind == StockChangeKind::book_in && cost > backend::kMoneyTolerance && !account_id) {
        return QStringLiteral("Выберите счёт для списания.");
    }
    return std::nullopt;
}

double stock_change_delta(StockChangeKind kind, double qty) {
    return kind == StockChangeKind::book_in ? qty : -qty;
}

}  // namespace vendello::app
