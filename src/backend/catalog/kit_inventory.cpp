// The inventory count part of KitService: counted quantities become stock.

#include <cmath>

#include "backend/catalog/catalog_service.h"
#include "backend/catalog/kit_service.h"
#include "backend/catalog/purchase_account.h"
#include "backend/db/service_helpers.h"
#include "backend/wire/errors.h"
#include "backend/wire/value_text.h"

namespace vendello::backend {

namespace {

// A line whose count differs from the books.
struct Difference {
    ProductOut product;
    double counted = 0;
    double difference = 0;
    // What the surplus costs; 0 for a shortage or a surplus at no purchase price.
    double cost = 0;
};

}  // namespace

InventoryApplyOut KitService::apply_inventory(const InventoryApplyIn& data) {
    Operation op(m_core);
    if (data.lines.empty()) {
        throw RuleError("Нет позиций для применения");
    }
    const std::string now = op.clock().local_now();

    InventoryApplyOut out;
    std::vector<Difference> differences;
    double total_cost = 0;
    for (const InventoryLineIn& line : data.lines) {
        auto product = m_catalog.get_product_in(op, line.product_id);
        if (!product || !product->is_active) {
            throw RuleError("Товар #" + std::to_string(line.product_id) + " не найден");
        }
        if (product->is_service) {
            continue;
        }
        if (line.counted_qty < -kMoneyTolerance) {
            throw RuleError("Факт по «" + product->name + "» не может быть отрицательным");
        }
        const double difference = line.counted_qty - product->stock;
        if (std::fabs(difference) < kQtyThreshold) {
            ++out.unchanged;
            continue;
        }
        double cost = difference > 0 ? round2(product->purchase_price * difference) : 0.0;
        if (cost <= kMoneyTolerance) {
            cost = 0;
        }
        total_cost += cost;
        differences.push_back({std::move(*product), line.counted_qty, difference, cost});
    }

    if (differences.empty()) {
        out.message = "Расхождений нет — остатки не менялись";
        return out;
    }
    if (total_cost > kMoneyTolerance) {
        require_purchase_account(op, data.account_id, total_cost,
                                 "Есть излишки с себестоимостью — выберите счёт списания");
    }

    std::string note = trim(data.note.value_or(""));
    const std::string note_tail = note.empty() ? std::string() : " · " + note;
    for (const Difference& d : differences) {
        const ProductOut& p = d.product;
        op.db().run("UPDATE products SET stock = ?, updated_at = ? WHERE id = ?",
                    std::max(0.0, d.counted), op.clock().local_now(), p.id);
        const std::string qty = number_short(std::fabs(d.difference));
        if (d.difference > 0) {
            out.total_surplus += d.difference;
        } else {
            out.total_shortage += -d.difference;
        }
        if (d.cost > 0) {
            charge_purchase(op, *data.account_id, d.cost, "Инвентаризация · излишек",
                            "Инвентаризация · " + p.name + " · " + p.sku + " · +" + qty + " " +
                                p.unit + " × " + money_plain(p.purchase_price) + note_tail,
                            now);
            out.cost += d.cost;
        } else if (d.difference < -kQtyThreshold) {
            write_journal(op, JournalEntry{std::nullopt, "expense", "Инвентаризация · недостача",
                                           "Инвентаризация · " + p.name + " · " + p.sku +
                                               " · \u2212" + qty + " " + p.unit + note_tail,
                                           0.0, now});
        }
        ++out.adjusted;
    }
    op.commit();
    out.message = "Обновлено позиций: " + std::to_string(out.adjusted) +
                  ". Излишек: " + number_general(out.total_surplus) +
                  ", недостача: " + number_general(out.total_shortage) + ".";
    return out;
}

}  // namespace vendello::backend
