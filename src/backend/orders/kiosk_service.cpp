#include "backend/orders/kiosk_service.h"

#include <array>
#include <utility>

#include "backend/db/service_helpers.h"
#include "backend/sales/return_service.h"
#include "backend/sales/sales_service.h"
#include "backend/wire/field_text.h"

namespace vendello::backend {

namespace {

constexpr std::int64_t kFirstOrderNumber = 1000;
constexpr std::size_t kSummaryItems = 4;

constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kOrderStatusLabels = {{
    {"new", "Новый"},
    {"accepted", "Принят"},
    {"ready", "Готов"},
    {"done", "Выдан"},
    {"cancelled", "Отменён"},
}};

bool is_order_status(const std::string& status) {
    for (const auto& [key, label] : kOrderStatusLabels) {
        if (key == status) {
            return true;
        }
    }
    return false;
}

constexpr std::string_view kOrderSelect =
    "SELECT id, number, sale_id, status, total, note, created_at, updated_at, "
    "EXISTS (SELECT 1 FROM sales s WHERE s.id = kiosk_orders.sale_id AND s.status <> 'returned') "
    "AS refundable FROM kiosk_orders ";

constexpr std::string_view kActiveStatuses = "('new', 'accepted', 'ready')";

// "new, accepted" → {"new", "accepted"}; nothing when any of them is "all" or none is given.
std::vector<std::string> status_list(const std::optional<std::string>& status) {
    std::vector<std::string> out;
    if (!status) {
        return out;
    }
    std::size_t start = 0;
    while (start <= status->size()) {
        const std::size_t end = std::min(status->find(',', start), status->size());
        std::string one = trim(std::string_view(*status).substr(start, end - start));
        if (one == "all") {
            return {};
        }
        if (!one.empty()) {
            out.push_back(std::move(one));
        }
        start = end + 1;
    }
    return out;
}

KioskOrderOut order_head(const Statement& row) {
    KioskOrderOut out;
    out.id = row.int64("id");
    out.number = row.int64("number");
    out.sale_id = row.opt_int64("sale_id");
    out.status = row.opt_text("status").value_or("");
    out.status_label = kiosk_order_status_label(out.status);
    out.total = row.opt_real("total").value_or(0);
    out.note = row.opt_text("note");
    out.created_at = row.opt_text("created_at").value_or("");
    out.updated_at = row.opt_text("updated_at");
    out.refundable = row.int64("refundable") != 0;
    return out;
}

std::string items_summary(const std::vector<KioskOrderItemOut>& items) {
    std::string summary;
    for (std::size_t i = 0; i < items.size() && i < kSummaryItems; ++i) {
        if (i > 0) {
            summary += ", ";
        }
        summary += items[i].name + " × " + number_short(items[i].qty);
    }
    if (items.size() > kSummaryItems) {
        summary += "…";
    }
    return summary;
}

void fill_items(Operation& op, KioskOrderOut& order) {
    auto st = op.db().query(
        "SELECT product_id, name, qty, price FROM kiosk_order_items WHERE order_id = ? "
        "ORDER BY id",
        order.id);
    while (st.step()) {
        KioskOrderItemOut item;
        item.product_id = st.opt_int64(0);
        item.name = st.opt_text(1).value_or("");
        item.qty = st.opt_real(2).value_or(0);
        item.price = st.opt_real(3).value_or(0);
        item.line_total = item.qty * item.price;
        order.items.push_back(std::move(item));
    }
    order.items_summary = items_summary(order.items);
}

std::optional<KioskOrderOut> find_order(Operation& op, std::int64_t order_id) {
    std::optional<KioskOrderOut> out;
    {
        auto st = op.db().query(std::string(kOrderSelect) + "WHERE id = ?", order_id);
        if (!st.step()) {
            return std::nullopt;
        }
        out = order_head(st);
    }
    fill_items(op, *out);
    return out;
}

// The largest number + 1: a deleted order frees its number only when it held the largest.
std::int64_t next_order_number(Operation& op) {
    return op.db()
        .scalar_int("SELECT MAX(number) + 1 FROM kiosk_orders")
        .value_or(kFirstOrderNumber);
}

}  // namespace

void fill_kiosk_order_items(Operation& op, KioskOrderOut& order) {
    fill_items(op, order);
}

std::string kiosk_order_status_label(const std::string& status) {
    for (const auto& [key, label] : kOrderStatusLabels) {
        if (key == status) {
            return std::string(label);
        }
    }
    return status;
}

KioskService::KioskService(ServiceCore& core, SalesService& sales, ReturnService& returns)
    : m_core(core), m_sales(sales), m_returns(returns) {}

KioskOrderOut KioskService::create_kiosk_order(const KioskOrderCreate& in) {
    Operation op(m_core);
    if (in.items.empty()) {
        throw RuleError("Добавьте товары в заказ");
    }
    KioskOrderCreate asked = in;
    asked.request_id.reset();
    const auto request = sale_request(in.request_id, "order", write_record_text(asked));
    if (const auto stored = sale_of_request(op, request)) {
        const auto order_id =
            op.db().scalar_int("SELECT id FROM kiosk_orders WHERE sale_id = ?", *stored);
        if (!order_id) {
            throw RuleError("Заказ не найден");
        }
        return *find_order(op, *order_id);
    }
    SaleCreate sale_in;
    for (const KioskOrderItemIn& item : in.items) {
        sale_in.items.push_back({.product_id = item.product_id, .dish_id = {}, .qty = item.qty});
    }
    sale_in.discount = 0;
    sale_in.account_id = in.account_id;
    sale_in.channel = text_or_null(in.channel).value_or("Киоск");
    sale_in.shift_id = in.shift_id;
    sale_in.payment_type = "cash";
    // Inside this operation: the sale and the order commit together or not at all.
    const SaleOut sale = m_sales.create_sale_in(op, sale_in);
    remember_sale_request(op, request, sale.id);

    op.db().run(
        "INSERT INTO kiosk_orders (number, sale_id, status, total, note, created_at, updated_at) "
        "VALUES (?, ?, 'new', ?, ?, ?, ?)",
        next_order_number(op), sale.id, sale.total, text_or_null(in.note), sale.created_at,
        sale.created_at);
    const std::int64_t order_id = op.db().last_insert_id();
    for (const SaleLineOut& line : sale.items) {
        op.db().run(
            "INSERT INTO kiosk_order_items (order_id, product_id, name, qty, price) "
            "VALUES (?, ?, ?, ?, ?)",
            order_id, line.product_id, line.name, line.qty, line.price);
    }
    auto out = find_order(op, order_id);
    if (!out) {
        throw RuleError("Заказ не найден");
    }
    op.commit();
    return *out;
}

std::vector<KioskOrderOut> KioskService::list_kiosk_orders(const KioskOrderQuery& query) {
    Operation op(m_core, Operation::Kind::read);
    const std::vector<std::string> statuses = status_list(query.status);
    const std::string text = trim(query.q.value_or(""));
    const bool paged = query.limit || query.before_id;
    // Only fixed fragments go into the text; every value is bound, in this order.
    std::string sql = std::string(kOrderSelect) + "WHERE 1";
    if (!statuses.empty()) {
        sql += " AND status IN (?";
        for (std::size_t i = 1; i < statuses.size(); ++i) {
            sql += ", ?";
        }
        sql += ")";
    }
    if (!text.empty()) {
        // instr, not LIKE: a typed "%" or "_" is a character like any other.
        sql +=
            " AND (instr(CAST(number AS TEXT), ?1000) > 0"
            " OR instr(casefold(COALESCE(note, '')), casefold(?1000)) > 0"
            " OR EXISTS (SELECT 1 FROM kiosk_order_items i WHERE i.order_id = kiosk_orders.id"
            " AND instr(casefold(i.name), casefold(?1000)) > 0))";
    }
    if (query.before_id) {
        sql += " AND id < ?1001";
    }
    // A page walks the ids down from its start and stops after `limit` rows; ids grow with the
    // orders placed, as their moments do.
    sql += paged ? " ORDER BY id DESC" : " ORDER BY datetime(created_at) DESC, id DESC";
    if (query.limit) {
        sql += " LIMIT ?1002";
    }
    std::vector<KioskOrderOut> out;
    {
        auto st = op.db().prepare(sql);
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            st.bind(static_cast<int>(i) + 1, statuses[i]);
        }
        if (!text.empty()) {
            st.bind(1000, text);
        }
        if (query.before_id) {
            st.bind(1001, *query.before_id);
        }
        if (query.limit) {
            st.bind(1002, *query.limit);
        }
        while (st.step()) {
            out.push_back(order_head(st));
        }
    }
    for (KioskOrderOut& order : out) {
        fill_items(op, order);
    }
    return out;
}

KioskOrderSummaryOut KioskService::summarize_kiosk_orders() {
    Operation op(m_core, Operation::Kind::read);
    const std::string active = std::string(kActiveStatuses);
    auto st = op.db().query("SELECT COUNT(*), TOTAL(status = 'new'), TOTAL(status IN " + active +
                            "), TOTAL(CASE WHEN status IN " + active +
                            " THEN total ELSE 0 END) FROM kiosk_orders");
    st.step();
    return {.count = st.int64(0),
            .new_count = static_cast<std::int64_t>(st.real(1)),
            .active_count = static_cast<std::int64_t>(st.real(2)),
            .active_total = st.real(3)};
}

std::optional<KioskOrderOut> KioskService::get_kiosk_order(std::int64_t order_id) {
    Operation op(m_core, Operation::Kind::read);
    return find_order(op, order_id);
}

KioskOrderOut KioskService::update_kiosk_order_status(std::int64_t order_id,
                                                      const std::string& status, bool refund) {
    Operation op(m_core);
    const std::string key = status_key(status);
    if (!is_order_status(key)) {
        throw RuleError("Некорректный статус заказа");
    }
    if (refund && key != "cancelled") {
        throw RuleError("Вернуть деньги можно только при отмене заказа");
    }
    const auto number =
        op.db().scalar_int("SELECT number FROM kiosk_orders WHERE id = ?", order_id);
    if (!number) {
        throw RuleError("Заказ не найден");
    }
    if (refund) {
        refund_order(op, order_id, "Отмена заказа №" + std::to_string(*number));
    }
    // Any status may follow any other: the screens decide the order of the steps.
    op.db().run("UPDATE kiosk_orders SET status = ?, updated_at = ? WHERE id = ?", key,
                op.clock().local_now(), order_id);
    auto out = find_order(op, order_id);
    op.commit();
    return *out;
}

bool KioskService::delete_kiosk_order(std::int64_t order_id, bool refund) {
    Operation op(m_core);
    if (refund) {
        if (const auto number =
                op.db().scalar_int("SELECT number FROM kiosk_orders WHERE id = ?", order_id)) {
            refund_order(op, order_id, "Удаление заказа №" + std::to_string(*number));
        }
    }
    op.db().run("DELETE FROM kiosk_order_items WHERE order_id = ?", order_id);
    op.db().run("DELETE FROM kiosk_orders WHERE id = ?", order_id);
    const bool removed = op.db().changes() > 0;
    op.commit();
    return removed;
}

void KioskService::refund_order(Operation& op, std::int64_t order_id, const std::string& note) {
    const auto sale_id =
        op.db().scalar_int("SELECT sale_id FROM kiosk_orders WHERE id = ?", order_id);
    if (sale_id) {
        m_returns.return_rest_in(op, *sale_id, note);
    }
}

}  // namespace vendello::backend
