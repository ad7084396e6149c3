#include "backend/sales/return_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "backend/db/service_helpers.h"
#include "backend/money/money_service.h"
#include "backend/sales/sales_service.h"

namespace vendello::backend {

namespace {

bool is_credit_sale(const SaleOut& sale) {
    return sale.payment_type == "credit" || sale.status == "credit";
}

std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        out += parts[i];
    }
    return out;
}

// "Кабель × 2, Зарядка, Чехол × 0.5 и ещё 2": the first four lines of a sale.
std::string goods_label(const std::vector<SaleLineOut>& lines) {
    constexpr double kWhole = 0.000000001;
    std::vector<std::string> parts;
    for (std::size_t i = 0; i < lines.size() && i < 4; ++i) {
        std::string part = trim(lines[i].name);
        if (part.empty()) {
            part = "товар";
        }
        const double qty = lines[i].qty;
        if (std::fabs(qty - 1) > kWhole) {
            const double whole = std::round(qty);
            part += " × " + (std::fabs(qty - whole) <= kWhole
                                 ? std::to_string(static_cast<long long>(whole))
                                 : number_short(qty));
        }
        parts.push_back(std::move(part));
    }
    std::string label = join(parts, ", ");
    if (lines.size() > 4) {
        label += " и ещё " + std::to_string(lines.size() - 4);
    }
    return label;
}

std::string two_decimals(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
}

ReturnOut read_return(Operation& op, std::int64_t return_id) {
    ReturnOut out;
    auto st = op.db().query(
        "SELECT id, sale_id, amount, refund_cash, reduce_debt, account_id, note, created_at "
        "FROM returns WHERE id = ?",
        return_id);
    st.step();
    out.id = st.int64("id");
    out.sale_id = st.int64("sale_id");
    out.amount = st.real("amount");
    out.refund_cash = st.real("refund_cash");
    out.reduce_debt = st.real("reduce_debt");
    out.account_id = st.opt_int64("account_id");
    out.note = st.opt_text("note");
    out.created_at = st.text("created_at");
    auto items = op.db().query(
        "SELECT id, return_id, sale_item_id, product_id, name, qty, price FROM return_items "
        "WHERE return_id = ? ORDER BY id",
        return_id);
    while (items.step()) {
        out.items.push_back({items.int64("id"), items.int64("return_id"),
                             items.int64("sale_item_id"), items.opt_int64("product_id"),
                             items.text("name"), items.real("qty"), items.real("price")});
    }
    return out;
}

}  // namespace

ReturnService::ReturnService(ServiceCore& core, MoneyService& money, SalesService& sales)
    : m_core(core), m_money(money), m_sales(sales) {}

ReturnOut ReturnService::create_return(std::int64_t sale_id, const ReturnCreate& in) {
    Operation op(m_core);
    ReturnOut out = create_return_in(op, sale_id, in);
    op.commit();
    return out;
}

std::optional<ReturnOut> ReturnService::return_rest_in(Operation& op, std::int64_t sale_id,
                                                       const std::string& note) {
    const auto sale = m_sales.get_sale_in(op, sale_id);
    if (!sale || sale->status == "returned") {
        return std::nullopt;
    }
    ReturnCreate in;
    for (const SaleLineOut& line : sale->items) {
        if (line.returnable_qty > kMoneyTolerance) {
            in.items.push_back({.sale_item_id = line.id, .qty = line.returnable_qty});
        }
    }
    if (in.items.empty()) {
        return std::nullopt;
    }
    in.note = note;
    return create_return_in(op, sale_id, in);
}

ReturnOut ReturnService::create_return_in(Operation& op, std::int64_t sale_id,
                                          const ReturnCreate& in) {
    // ---- checks ----
    const auto found = m_sales.get_sale_in(op, sale_id);
    if (!found) {
        throw RuleError("Продажа не найдена");
    }
    const SaleOut& sale = *found;
    if (sale.status == "returned") {
        throw RuleError("Продажа уже полностью возвращена");
    }
    if (in.items.empty()) {
        throw RuleError("Выберите позиции для возврата");
    }
    if (sale.items.empty()) {
        throw RuleError("У продажи нет позиций");
    }

    std::map<std::int64_t, const SaleLineOut*> lines;
    for (const SaleLineOut& line : sale.items) {
        lines[line.id] = &line;
    }
    // What this request takes from each line, on top of the earlier returns.
    std::map<std::int64_t, double> taken_now;
    struct Entry {
        const SaleLineOut* line;
        double qty;
    };
    std::vector<Entry> entries;
    double gross = 0;
    for (const ReturnItemIn& item : in.items) {
        const auto it = lines.find(item.sale_item_id);
        if (it == lines.end()) {
            throw RuleError("Позиция #" + std::to_string(item.sale_item_id) +
                            " не принадлежит этой продаже");
        }
        const SaleLineOut& line = *it->second;
        const double qty = item.qty.value_or(0);
        if (qty <= 0) {
            throw RuleError("Количество возврата должно быть больше нуля");
        }
        const double returnable = std::max(0.0, line.qty - line.returned_qty - taken_now[line.id]);
        if (qty > returnable + kMoneyTolerance) {
            throw RuleError("Нельзя вернуть «" + line.name + "»: доступно " +
                            number_short(returnable) + ", запрошено " + number_short(qty));
        }
        taken_now[line.id] += qty;
        gross += qty * line.price;
        entries.push_back({&line, qty});
    }

    // The sale's discount is shared by the returned goods in proportion.
    double subtotal = 0;
    for (const SaleLineOut& line : sale.items) {
        subtotal += line.qty * line.price;
    }
    double value = subtotal == 0 ? gross : gross * (sale.total / subtotal);
    const double limit = std::max(0.0, sale.total - sale.returned_amount);
    if (value > limit + 0.01) {
        value = limit;
    }
    value = std::max(0.0, round2(value));
    if (value <= 0) {
        throw RuleError("Сумма возврата должна быть больше нуля");
    }

    // Profit falls by the share of what was still unreturned, so that after any series of
    // returns it is the original profit × (total − all returned) ÷ total.
    double profit = sale.profit;
    const double unreturned = sale.total - sale.returned_amount;
    if (sale.total > 0 && unreturned > 0) {
        profit *= std::clamp((unreturned - value) / unreturned, 0.0, 1.0);
    }

    const bool credit = is_credit_sale(sale);
    double reduce_debt = 0;
    double payout = value;
    if (credit) {
        const double unpaid = std::max(0.0, sale.total - sale.paid_amount - sale.returned_amount);
        reduce_debt = std::min(value, unpaid);
        payout = value - reduce_debt;
    }
    const bool pays_out = payout > kMoneyTolerance;
    const std::optional<std::int64_t> account_id = in.account_id ? in.account_id : sale.account_id;
    std::optional<AccountRef> account;
    if (pays_out) {
        if (!account_id) {
            throw RuleError("Выберите счёт для возврата денег");
        }
        account = MoneyService::active_account(op, *account_id);
        if (!account) {
            throw RuleError("Выбранный счёт не найден или неактивен");
        }
    } else if (account_id &&
               !op.db().scalar_int("SELECT 1 FROM accounts WHERE id = ?", *account_id)) {
        // Only recorded, but an unknown id would break the foreign key.
        throw RuleError("Выбранный счёт не найден или неактивен");
    }

    // ---- writes ----
    const std::string now = op.clock().local_now();
    double paid_amount = sale.paid_amount;
    if (pays_out) {
        MoneyService::change_balance(op, account->id, -payout);
        if (credit && paid_amount > 0) {
            paid_amount = std::max(0.0, paid_amount - payout);
        }
        std::vector<std::string> goods;
        for (std::size_t i = 0; i < entries.size() && i < 3; ++i) {
            goods.push_back(entries[i].line->name + " × " + number_short(entries[i].qty));
        }
        std::string goods_text = join(goods, ", ");
        if (entries.size() > 3) {
            goods_text += "…";
        }
        write_journal(op, {account->id, "expense", "Возврат товара",
                           "Возврат · продажа #" + std::to_string(sale.id) + " · " + goods_text +
                               " · " + money_plain(payout),
                           payout, now});
    }

    for (const Entry& entry : entries) {
        if (entry.line->product_id) {
            op.db().run(
                "UPDATE products SET stock = stock + ?, updated_at = ? "
                "WHERE id = ? AND is_service = 0",
                entry.qty, now, *entry.line->product_id);
        }
    }

    const std::string note = trim(in.note.value_or(""));
    op.db().run(
        "INSERT INTO returns (sale_id, account_id, amount, refund_cash, reduce_debt, note, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?)",
        sale.id, account_id, value, pays_out ? payout : 0.0, reduce_debt,
        note.empty() ? std::optional<std::string>() : std::optional<std::string>(note), now);
    const std::int64_t return_id = op.db().last_insert_id();
    for (const Entry& entry : entries) {
        op.db().run(
            "INSERT INTO return_items (return_id, sale_item_id, product_id, name, qty, price) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            return_id, entry.line->id, entry.line->product_id, entry.line->name, entry.qty,
            entry.line->price);
    }

    bool fully_returned = true;
    for (const SaleLineOut& line : sale.items) {
        if (line.qty - line.returned_qty - taken_now[line.id] > kMoneyTolerance) {
            fully_returned = false;
        }
    }
    op.db().run(
        "UPDATE sales SET profit = ?, returned_amount = ?, paid_amount = ?, "
        "status = CASE WHEN ? THEN 'returned' ELSE status END WHERE id = ?",
        profit, sale.returned_amount + value, paid_amount, fully_returned, sale.id);

    ReturnOut out = read_return(op, return_id);
    out.sale = m_sales.get_sale_in(op, sale.id);
    return out;
}

SaleOut ReturnService::pay_credit_sale(std::int64_t sale_id, const DebtPaymentCreate& in) {
    Operation op(m_core);

    // ---- checks ----
    const auto found = m_sales.get_sale_in(op, sale_id);
    if (!found) {
        throw RuleError("Продажа не найдена");
    }
    const SaleOut& sale = *found;
    if (!is_credit_sale(sale)) {
        throw RuleError("Эта продажа не оформлена в долг");
    }
    if (sale.status == "completed") {
        throw RuleError("Долг по этой продаже уже погашен");
    }
    const auto account = MoneyService::active_account(op, in.account_id);
    if (!account) {
        throw RuleError("Выбранный счёт не найден");
    }
    const double remaining = std::max(0.0, sale.total - sale.paid_amount - sale.returned_amount);
    if (remaining == 0) {
        throw RuleError("Долг по этой продаже уже погашен");
    }
    const double payment = in.amount.value_or(remaining);
    if (payment <= 0) {
        throw RuleError("Сумма погашения должна быть больше нуля");
    }
    if (payment > remaining + kMoneyTolerance) {
        throw RuleError("Сумма не может превышать остаток долга (" + two_decimals(remaining) +
                        " ₽)");
    }

    const double paid = sale.paid_amount + payment;
    const double left = std::max(0.0, sale.total - paid - sale.returned_amount);
    const bool paid_off = left <= kMoneyTolerance;

    std::string client = sale.client_name.value_or("");
    if (client.empty()) {
        client = "клиент";
    }
    std::vector<std::string> parts = {"Погашение долга · " + client};
    const std::string goods = goods_label(sale.items);
    if (!goods.empty()) {
        parts.push_back(goods);
    }
    parts.push_back("продажа #" + std::to_string(sale.id));
    parts.push_back(money_plain(payment));
    std::string detail = join(parts, " · ");
    if (!paid_off) {
        detail += " · остаток " + money_plain(left);
    }
    const std::string comment = trim(in.comment.value_or(""));
    if (!comment.empty()) {
        detail += " · " + comment;
    }

    // ---- writes ----
    MoneyService::change_balance(op, account->id, payment);
    if (paid_off) {
        op.db().run(
            "UPDATE sales SET status = 'completed', account_id = ?, payment_type = 'cash', "
            "paid_amount = ? WHERE id = ?",
            account->id, paid, sale.id);
    } else {
        op.db().run("UPDATE sales SET paid_amount = ? WHERE id = ?", paid, sale.id);
    }
    write_journal(
        op, {account->id, "income", paid_off ? "Погашение долга" : "Частичное погашение долга",
             detail, payment, op.clock().local_now()});

    SaleOut out = *m_sales.get_sale_in(op, sale.id);
    op.commit();
    return out;
}

}  // namespace vendello::backend
