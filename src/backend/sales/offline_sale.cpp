#include "backend/sales/offline_sale.h"

#include <algorithm>

#include "backend/db/clock.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

std::string offline_sale_moment(Operation& op, const std::string& made_at) {
    std::string text = made_at;
    std::replace(text.begin(), text.end(), 'T', ' ');
    const std::optional<std::time_t> moment = text.size() == 19 ? parse_local(text) : std::nullopt;
    if (!moment) {
        throw RuleError("made_at: укажите время продажи как ГГГГ-ММ-ДД ЧЧ:ММ:СС");
    }
    const std::time_t now = op.clock().now();
    if (*moment < now - static_cast<std::time_t>(kOfflineSaleMaxDays) * 24 * 60 * 60) {
        throw RuleError("Продажа от " + text + " сделана больше " +
                        std::to_string(kOfflineSaleMaxDays) + " дней назад: проведите её заново");
    }
    return format_local(std::min(*moment, now));
}

std::optional<std::int64_t> offline_sale_shift(Operation& op,
                                               std::optional<std::int64_t> named_shift) {
    if (named_shift &&
        op.db().scalar_int("SELECT 1 FROM shifts WHERE id = ? AND status = 'open'", *named_shift)) {
        return named_shift;
    }
    return op.db().scalar_int(
        "SELECT id FROM shifts WHERE status = 'open' ORDER BY id DESC LIMIT 1");
}

}  // namespace vendello::backend
