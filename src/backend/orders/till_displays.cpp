#include "backend/orders/till_displays.h"

#include <iterator>

#include "backend/orders/board_feed.h"
#include "backend/wire/errors.h"

namespace vendello::backend {

namespace {

void check_till(std::int64_t till) {
    if (till < 1 || till > kMaxTills) {
        throw RuleError("Номер кассы должен быть от 1 до " + std::to_string(kMaxTills));
    }
}

}  // namespace

void TillDisplays::publish(std::int64_t till, DisplayReceipt receipt) {
    check_till(till);
    if (receipt.state != "idle" && receipt.state != "receipt" && receipt.state != "thanks") {
        throw RuleError("Неизвестное состояние экрана покупателя");
    }
    if (receipt.lines.size() > kMaxDisplayLines) {
        receipt.lines.erase(receipt.lines.begin(),
                            std::prev(receipt.lines.end(), kMaxDisplayLines));
    }
    std::lock_guard lock(m_mutex);
    m_displays[till] = std::move(receipt);
}

DisplayReceipt TillDisplays::current(std::int64_t till) const {
    check_till(till);
    std::lock_guard lock(m_mutex);
    const auto it = m_displays.find(till);
    return it == m_displays.end() ? DisplayReceipt{} : it->second;
}

DisplayOut read_display(ServiceCore& core, const TillDisplays& displays, std::int64_t till) {
    DisplayOut out;
    out.till = till;
    out.display = displays.current(till);
    const BoardBrand brand = read_board_brand(core);
    out.brand = brand.brand;
    out.now = brand.now;
    return out;
}

}  // namespace vendello::backend
