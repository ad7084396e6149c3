#include "app/terminal/quantity_draft.h"

#include <cmath>
#include <utility>

#include "app/terminal/cash_input.h"
#include "backend/wire/value_text.h"

namespace vendello::app {

bool line_editable(const CartItem& item) {
    return !item.unavailable && !is_task_id(item.product.id);
}

std::optional<double> stepped_quantity(const CartItem& item, int step) {
    if (!line_editable(item)) {
        return std::nullopt;
    }
    const double qty = std::round((item.qty + step) * 1000) / 1000;
    if (qty < backend::kQtyThreshold) {
        return std::nullopt;
    }
    return qty;
}

QuantityDraft::QuantityDraft(double qty, QString unit)
    : m_original(qty), m_unit(std::move(unit)), m_text(quantity_text(qty)) {}

void QuantityDraft::press(const QString& key) {
    const bool edits = key == QLatin1String("C") || key == QStringLiteral("⌫");
    // A typed point becomes a comma; parse_quantity reads both, so text begun as "1.5" stays
    // valid.
    const QString mark = key == QLatin1String(".") ? QStringLiteral(",") : key;
    m_text = apply_keypad_key(m_fresh && !edits ? QString() : m_text, mark);
    m_fresh = false;
}

void QuantityDraft::set_text(const QString& text) {
    m_text = text;
    m_fresh = false;
}

std::optional<double> QuantityDraft::result() const {
    const std::optional<double> qty = parse_quantity(m_text, m_unit);
    // The threshold absorbs floating-point noise: retyping the same quantity is no change.
    if (!qty || std::fabs(*qty - m_original) < backend::kQtyThreshold) {
        return std::nullopt;
    }
    return qty;
}

}  // namespace vendello::app
